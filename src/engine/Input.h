// The raw input of one frame: mouse, wheel, keys, touches and the screen they
// happen on. The front end (desktop window, headless runner, a test) reports
// what the platform told it; the game reads the result during the frame
// through Engine::current().input() or InputState::current().
//
// Positions are screen pixels with the origin at the bottom-left corner and
// y pointing up, the convention of the camera's screen points. A front end
// whose platform counts from the top flips y before reporting.
//
// Per frame: the input phase calls beginFrame() (which ages last frame's
// edges), then reports events; everything read afterwards in the frame is
// stable. Every press is seen for at least one frame: a button, key or finger
// that goes down and up between two frames reads as pressed this frame and as
// released on the next one, so a quick tap is never lost.
//
// Depends on GLM only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Named keys of our own; front ends map their platform's codes onto these.
// clang-format off
enum class KeyCode : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    Space, Return, Escape, Tab, Backspace, Delete, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Plus, KeypadPlus, KeypadMinus,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on
// "A", "LeftArrow", "F1", ...; parse gives None for a name it does not know.
std::string_view toString(KeyCode key);
KeyCode parseKeyCode(std::string_view name);

// Mouse buttons by the numbers the game uses: 0 left, 1 right, 2 middle.
enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2, Back = 3, Forward = 4 };
inline constexpr int kMouseButtonCount = 5;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger as the platform reports it this frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // position change since the last frame
};

class InputState {
public:
    // One notch of the wheel moves the scroll axis by this much.
    static constexpr float kScrollAxisPerNotch = 0.1f;

    // The running engine's input (Engine::current().input()).
    static InputState& current();

    // ---- Filled by the front end -------------------------------------------

    // Starts a frame: pressed/released edges and the wheel are cleared, a
    // release held back from the last frame is applied, ended fingers are
    // dropped and fingers that were not reported become stationary.
    void beginFrame();

    void setMousePresent(bool present) { mousePresent_ = present; }
    void setMousePosition(glm::vec2 position);
    void setMouseButton(MouseButton button, bool down);
    // Wheel movement in notches (y away from the user positive); sums within a frame.
    void addWheel(glm::vec2 notches);
    void setKey(KeyCode key, bool down);
    // Finger events; positions that are not finite are ignored. A move or end of an unknown finger starts it first; a
    // second begin of a known finger is taken as a move.
    void touchBegan(int fingerId, glm::vec2 position);
    void touchMoved(int fingerId, glm::vec2 position);
    void touchEnded(int fingerId, glm::vec2 position, bool canceled = false);
    // Drops every key, button and finger (the window lost focus): held ones
    // are released this frame, fingers are cancelled.
    void releaseAll();
    // Screen size in pixels and the pixels per logical point (1 on a normal
    // screen, 2 on a high-density one). Sizes below 1 are taken as 1.
    void setScreen(int widthPixels, int heightPixels, float dpiScale = 1.0f);

    // ---- Read by the game ---------------------------------------------------

    bool mousePresent() const { return mousePresent_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    // Held now / went down this frame / went up this frame. Out-of-range
    // buttons read as up.
    bool mouseButton(int button) const;
    bool mouseButtonPressed(int button) const;
    bool mouseButtonReleased(int button) const;
    glm::vec2 wheelNotches() const { return wheel_; }
    // The vertical scroll axis as the game reads it: notches x kScrollAxisPerNotch.
    float scrollAxis() const { return wheel_.y * kScrollAxisPerNotch; }

    bool key(KeyCode key) const { return keyFlag(key, kHeld); }
    bool keyPressed(KeyCode key) const { return keyFlag(key, kPressed); }
    bool keyReleased(KeyCode key) const { return keyFlag(key, kReleased); }

    // Fingers reported this frame, in the order they first touched.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float dpiScale() const { return dpiScale_; }

private:
    static constexpr std::uint8_t kHeld = 1, kPressed = 2, kReleased = 4, kReleaseLater = 8;
    using Flags = std::uint8_t;
    static void press(Flags& f, bool down);
    static void age(Flags& f);
    bool keyFlag(KeyCode key, Flags bit) const;
    Touch* findTouch(int fingerId);

    bool mousePresent_ = true;
    glm::vec2 mousePosition_{0.0f};
    std::array<Flags, kMouseButtonCount> buttons_{};
    glm::vec2 wheel_{0.0f};
    std::array<Flags, static_cast<std::size_t>(KeyCode::Count)> keys_{};
    std::vector<Touch> touches_;
    struct PendingEnd {
        int fingerId;
        bool canceled;
    };
    std::vector<PendingEnd> endLater_;  // fingers that began and ended within one frame
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    float dpiScale_ = 1.0f;
};

}  // namespace engine
