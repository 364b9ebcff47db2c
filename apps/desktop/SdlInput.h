// The desktop game's input source: SDL's events of a frame, gathered by the
// window's event pump, go into the engine's input state in the frame's input
// phase: the mouse (in picture pixels, y up), the wheel, keys by the engine's
// own names, fingers, and the screen's size. A window that loses focus
// releases everything held.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/InputSource.h"

namespace engine {
class InputState;
}

namespace desktop {

class SdlInput final : public engine::InputSource {
public:
    SdlInput() { pending_.reserve(256); }
    // The window's size in points and the picture's in pixels, for the
    // coordinates of this frame's events.
    void setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Keeps an event for the next input phase.
    void queue(const SDL_Event& event) { pending_.push_back(event); }
    // The input phase: the screen, then every queued event in order.
    void poll(engine::InputState& input) override;
    // Reports one event; events the input state has no use for are ignored.
    void handle(const SDL_Event& event, engine::InputState& input) const;

private:
    std::vector<SDL_Event> pending_;
    float toPixelsX(float x) const { return x * pixelWidth_ / windowWidth_; }
    float toPixelsYUp(float y) const { return pixelHeight_ - y * pixelHeight_ / windowHeight_; }
    float windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
};

}  // namespace desktop
