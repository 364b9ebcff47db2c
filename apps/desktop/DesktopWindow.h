// The desktop game's window: an SDL2 window with SDL's renderer. Without a
// display (no DISPLAY or WAYLAND_DISPLAY) it opens on SDL's offscreen driver,
// so screenshots work on machines with no screen at all. Screenshots use the
// software renderer, whose pictures are the same from run to run.
//
// With the software renderer the station is filled on our side
// (SoftwareRaster.h), the interface over it (UiRaster.h), and shown through
// one streaming texture that the window keeps while its size holds.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool offscreen = false;  // force SDL's offscreen driver
    bool software = false;   // force the software renderer
    const char* title = "Station";
};

class DesktopWindow {
public:
    // Throws std::runtime_error with SDL's message when the window cannot open.
    explicit DesktopWindow(const WindowSettings& settings);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The size of what is drawn, in pixels (larger than the window's size on high-DPI screens).
    void pixelSize(int& width, int& height) const;
    bool offscreen() const { return offscreen_; }
    // The renderer is SDL's software one (offscreen, or a display without acceleration).
    bool softwareRenderer() const { return software_; }

    // The station's picture, width by height 0xAARRGGBB pixels in a
    // streaming texture (opaque: where the window's pixels ignore the top
    // byte, so does the texture): lockPicture lends its pixels (pitch bytes a
    // row) to be filled, showPicture copies them over the whole output,
    // unblended.
    // Null or false, with a message in error, when SDL cannot.
    std::uint32_t* lockPicture(int width, int height, int& pitch, std::string& error);
    bool showPicture(std::string& error);

    // Writes what has been drawn this frame (before present) as a PNG.
    // Returns false, with a message in error, when it cannot.
    bool writePng(const std::string& path, std::string& error) const;

    static bool displayPresent();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;  // lockPicture's, at pictureWidth_ by pictureHeight_
    int pictureWidth_ = 0, pictureHeight_ = 0;
    bool pictureLocked_ = false;
    bool offscreen_ = false;
    bool software_ = false;
};

}  // namespace desktop
