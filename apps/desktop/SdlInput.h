// SDL's events into the engine's input state: the mouse (in picture pixels,
// y up), the wheel, keys by the engine's own names, fingers, and the screen's
// size. A window that loses focus releases everything held.
#pragma once

#include <SDL.h>

namespace engine {
class InputState;
}

namespace desktop {

class SdlInput {
public:
    // The window's size in points and the picture's in pixels, for the
    // coordinates of this frame's events.
    void setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Reports one event; events the input state has no use for are ignored.
    void handle(const SDL_Event& event, engine::InputState& input) const;

private:
    float toPixelsX(float x) const { return x * pixelWidth_ / windowWidth_; }
    float toPixelsYUp(float y) const { return pixelHeight_ - y * pixelHeight_ / windowHeight_; }
    float windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
};

}  // namespace desktop
