/*
 * Turns SDL's events into calls on the engine's input state. Queued events wait in pending_ until
 * poll, which reports the screen first, then passes them to handle in arrival order and empties
 * the queue. Mouse positions come in window points and finger positions as fractions of the
 * window; both become picture pixels with y up, using the sizes last given to setSizes, so that
 * call has to come before poll.
 */
#include "SdlInput.h"

#include <algorithm>

#include "engine/Input.h"

namespace desktop {

using engine::KeyCode;

namespace {

// Goes by the key's symbol in the current layout, not by its place on the keyboard. Keys without a
// counterpart here come to None, which handle drops.
KeyCode keyOf(SDL_Keycode k) {
    // Letters, digits and function keys are mapped by their distance from the first of their run
    // (SDLK_c is 2 past SDLK_a, so A + 2), which needs the engine's KeyCode values to be
    // consecutive in the same order.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_PLUS:
            return KeyCode::Plus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        default:
            return KeyCode::None;
    }
}

// On false, out is left unset, so the caller must not read it.
bool buttonOf(Uint8 sdl, engine::MouseButton& out) {
    switch (sdl) {
        case SDL_BUTTON_LEFT:
            out = engine::MouseButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            out = engine::MouseButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = engine::MouseButton::Middle;
            return true;
        case SDL_BUTTON_X1:
            out = engine::MouseButton::Back;
            return true;
        case SDL_BUTTON_X2:
            out = engine::MouseButton::Forward;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Sizes are held to at least 1 because the window's are divided by, in poll and in the mouse
// conversions.
void SdlInput::setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    windowWidth_ = static_cast<float>(std::max(1, windowWidth));
    windowHeight_ = static_cast<float>(std::max(1, windowHeight));
    pixelWidth_ = static_cast<float>(std::max(1, pixelWidth));
    pixelHeight_ = static_cast<float>(std::max(1, pixelHeight));
}

void SdlInput::poll(engine::InputState& input) {
    // The last argument is pixels per window point: 2560 pixels across 1280 points gives 2.
    input.setScreen(static_cast<int>(pixelWidth_), static_cast<int>(pixelHeight_), pixelWidth_ / windowWidth_);
    for (const SDL_Event& e : pending_) handle(e, input);
    // Clearing keeps the vector's capacity, so later frames queue without allocating until a burst
    // outgrows it.
    pending_.clear();
}

void SdlInput::handle(const SDL_Event& e, engine::InputState& input) const {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
            // With a window 720 points high and a picture of 1440 pixels, y = 180 becomes 1440 -
            // 360 = 1080.
            input.setMousePosition(
                {toPixelsX(static_cast<float>(e.motion.x)), toPixelsYUp(static_cast<float>(e.motion.y))});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            engine::MouseButton b;
            if (!buttonOf(e.button.button, b)) break;
            // The position goes in before the button, so a click counts at its own place even if
            // no motion event came first.
            input.setMousePosition(
                {toPixelsX(static_cast<float>(e.button.x)), toPixelsYUp(static_cast<float>(e.button.y))});
            input.setMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports its amounts with the opposite sign; multiplying by -1 turns
            // them back, so both settings give the same direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.addWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat of a held key is dropped: the input state hears one press and, later,
            // one release.
            if (e.key.repeat) break;
            const KeyCode k = keyOf(e.key.keysym.sym);
            if (k != KeyCode::None) input.setKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const glm::vec2 p(e.tfinger.x * pixelWidth_, pixelHeight_ - e.tfinger.y * pixelHeight_);
            // All three finger events convert the id alike, so a finger's moves and end carry the
            // id it began with.
            const int id = static_cast<int>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                input.touchBegan(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input.touchMoved(id, p);
            else
                input.touchEnded(id, p);
            break;
        }
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus do not arrive here, so
            // without this a held key would stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) input.setMousePresent(false);
            if (e.window.event == SDL_WINDOWEVENT_ENTER) input.setMousePresent(true);
            break;
        default:
            break;
    }
}

}  // namespace desktop
