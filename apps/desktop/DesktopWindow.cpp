#include "DesktopWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "PngFile.h"

namespace desktop {

// A variable that is set but empty counts as no display.
bool DesktopWindow::displayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

DesktopWindow::DesktopWindow(const WindowSettings& settings) {
    offscreen_ = settings.offscreen || !displayPresent();
    // SDL picks its video driver inside SDL_Init, so the hint has to be set before it.
    if (offscreen_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (offscreen_ ? SDL_WINDOW_HIDDEN : 0);
    window_ = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) {
        // The message is copied before the clean-up calls, which may change SDL's error. The
        // clean-up is done by hand because a constructor that throws never reaches its destructor.
        std::string why = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot open the window: " + why);
    }
    const bool software = settings.software || offscreen_;
    // SDL would keep a software renderer's window surface in a texture of a
    // GL renderer it makes for the purpose; where it comes to software, that
    // GL is Mesa's CPU renderer at best (and offscreen it shows nothing), which
    // only adds a copy and a draw a frame: use the window's plain framebuffer.
    auto softwareRenderer = [this] {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    };
    renderer_ = software ? softwareRenderer()
                         : SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Where no accelerated renderer can be made, a software one is tried before giving up.
    if (!renderer_ && !software) renderer_ = softwareRenderer();
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw std::runtime_error("cannot create the renderer: " + why);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Read from the renderer itself, not from the request, since the fallback above may have
    // changed the kind.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Goes from the dependent to what it depends on: the texture belongs to the renderer, and the
// renderer draws to the window.
DesktopWindow::~DesktopWindow() {
    if (picture_) SDL_DestroyTexture(picture_);  // unlocked with it
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void DesktopWindow::pixelSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
}

std::uint32_t* DesktopWindow::lockPicture(int width, int height, int& pitch, std::string& error) {
    if (pictureLocked_) SDL_UnlockTexture(picture_);
    pictureLocked_ = false;
    if (!picture_ || width != pictureWidth_ || height != pictureHeight_) {
        if (picture_) SDL_DestroyTexture(picture_);
        // Our pixels are 0xFFRRGGBB words: where the window's own pixels are
        // laid out alike with the top byte unused (as SDL's offscreen and most
        // X servers' are), the texture takes that format, so showing it is a
        // copy of rows rather than a conversion of every pixel.
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(window_);
        const Uint32 format =
            windowFormat == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        picture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        pictureWidth_ = picture_ ? width : 0;
        pictureHeight_ = picture_ ? height : 0;
        if (!picture_) {
            error = std::string("cannot make the station's texture: ") + SDL_GetError();
            return nullptr;
        }
        // The picture is opaque: copied as it stands, never blended.
        SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) != 0) {
        error = std::string("cannot fill the station's texture: ") + SDL_GetError();
        return nullptr;
    }
    pictureLocked_ = true;
    return static_cast<std::uint32_t*>(pixels);
}

bool DesktopWindow::showPicture(std::string& error) {
    if (!pictureLocked_) {
        error = "no station's picture to show";
        return false;
    }
    // Unlocking hands the written pixels to the texture, so it must precede the copy; the pointer
    // from lockPicture is not to be used after this.
    SDL_UnlockTexture(picture_);
    pictureLocked_ = false;
    if (SDL_RenderCopy(renderer_, picture_, nullptr, nullptr) != 0) {
        error = std::string("cannot show the station's picture: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool DesktopWindow::writePng(const std::string& path, std::string& error) const {
    int w = 0, h = 0;
    pixelSize(w, h);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0) {
        error = std::string("cannot read the picture back: ") + SDL_GetError();
        return false;
    }
    // The picture is opaque whatever the renderer left in the alpha channel.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return writePngFile(path, pixels.data(), w, h, error);
}

}  // namespace desktop
