/*
 * Turns raw device events into input state that stays steady for a frame: held, pressed and
 * released flags for buttons and keys, and a list of touches with phases. The setters and touch
 * calls record events as they arrive, and beginFrame() moves everything on by one frame. It must
 * run before a frame's new events are fed in, since it clears the previous frame's edges. A press
 * and its release within one frame are spread over two, so that code polling once a frame sees
 * both.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

namespace {
// Indexed by the value of KeyCode, so the order must match the enum exactly. The assertion below
// catches a list that is too short, because the last name would then be empty, but not two names
// that are swapped.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames{
    "None",       "A",           "B",          "C",           "D",
    "E",          "F",           "G",          "H",           "I",
    "J",          "K",           "L",          "M",           "N",
    "O",          "P",           "Q",          "R",           "S",
    "T",          "U",           "V",          "W",           "X",
    "Y",          "Z",           "Digit0",     "Digit1",      "Digit2",
    "Digit3",     "Digit4",      "Digit5",     "Digit6",      "Digit7",
    "Digit8",     "Digit9",      "LeftArrow",  "RightArrow",  "UpArrow",
    "DownArrow",  "Space",       "Return",     "Escape",      "Tab",
    "Backspace",  "Delete",      "Home",       "End",         "PageUp",
    "PageDown",   "LeftShift",   "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "Minus",      "Equals",      "Plus",
    "KeypadPlus", "KeypadMinus", "F1",         "F2",          "F3",
    "F4",         "F5",          "F6",         "F7",          "F8",
    "F9",         "F10",         "F11",        "F12",
};
static_assert(kKeyNames.back() == "F12", "every key has a name");

// Guards the position and wheel setters: a NaN added to a running sum would spoil the whole sum.
bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

std::string_view toString(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

// The match is exact, including case. An unknown name and "None" give the same result.
KeyCode parseKeyCode(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

InputState& InputState::current() { return Engine::current().input(); }

// A repeated down while held sets no new press, so key repeat does not count as pressing again.
// Down, up, down within one frame cancels the postponed release and leaves the key held with a
// single press.
void InputState::press(Flags& f, bool down) {
    if (down) {
        if (!(f & kHeld)) f |= kHeld | kPressed;
        f &= ~kReleaseLater;
    } else if (f & kHeld) {
        if (f & kPressed) {
            f |= kReleaseLater;  // seen as held for this frame, released on the next
        } else {
            f &= ~kHeld;
            f |= kReleased;
        }
    }
}

// Edges last one frame. For a quick tap, frame 1 shows held and pressed, and this call makes frame
// 2 show released and no longer held.
void InputState::age(Flags& f) {
    f &= ~(kPressed | kReleased);
    if (f & kReleaseLater) {
        f &= ~(kHeld | kReleaseLater);
        f |= kReleased;
    }
}

void InputState::beginFrame() {
    for (Flags& f : buttons_) age(f);
    for (Flags& f : keys_) age(f);
    wheel_ = glm::vec2(0.0f);

    // The order matters: touches that ended last frame go first, the rest are reset to Stationary,
    // and only then are postponed ends applied. Applied earlier, those ends would be erased or
    // overwritten before anyone saw them.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (const PendingEnd& end : endLater_)
        if (Touch* t = findTouch(end.fingerId)) t->phase = end.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    endLater_.clear();
}

void InputState::setMouseButton(MouseButton button, bool down) {
    const auto i = static_cast<std::size_t>(button);
    if (i < buttons_.size()) press(buttons_[i], down);
}

void InputState::setKey(KeyCode key, bool down) {
    const auto i = static_cast<std::size_t>(key);
    if (key != KeyCode::None && i < keys_.size()) press(keys_[i], down);
}

bool InputState::mouseButton(int button) const {
    // The range is tested before the cast, since a negative number would become a huge index.
    return button >= 0 && button < kMouseButtonCount && (buttons_[static_cast<std::size_t>(button)] & kHeld);
}
bool InputState::mouseButtonPressed(int button) const {
    return button >= 0 && button < kMouseButtonCount && (buttons_[static_cast<std::size_t>(button)] & kPressed);
}
bool InputState::mouseButtonReleased(int button) const {
    return button >= 0 && button < kMouseButtonCount && (buttons_[static_cast<std::size_t>(button)] & kReleased);
}

bool InputState::keyFlag(KeyCode key, Flags bit) const {
    const auto i = static_cast<std::size_t>(key);
    return i < keys_.size() && (keys_[i] & bit);
}

void InputState::setMousePosition(glm::vec2 position) {
    if (finite(position)) mousePosition_ = position;
}

void InputState::addWheel(glm::vec2 notches) {
    if (finite(notches)) wheel_ += notches;
}

Touch* InputState::findTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

void InputState::touchBegan(int fingerId, glm::vec2 position) {
    if (!finite(position)) return;
    // A second begin for a finger still down counts as a move. The two methods cannot call each
    // other endlessly: touchMoved() comes here only when the finger has no record.
    if (Touch* t = findTouch(fingerId); t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
        touchMoved(fingerId, position);
        return;
    }
    // A finger lifted earlier this frame and put down again keeps its record
    // until the next frame; the new touch starts then.
    if (findTouch(fingerId)) return;
    touches_.push_back(Touch{fingerId, TouchPhase::Began, position, glm::vec2(0.0f)});
}

void InputState::touchMoved(int fingerId, glm::vec2 position) {
    if (!finite(position)) return;
    Touch* t = findTouch(fingerId);
    if (!t) {
        touchBegan(fingerId, position);
        return;
    }
    switch (t->phase) {
        case TouchPhase::Began:
            t->position = position;  // the touch starts where it is at the end of the frame
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Moves add up over the frame: from x = 10 to 14 and then to 20 gives a delta of 4 + 6
            // = 10.
            t->deltaPosition += position - t->position;
            t->position = position;
            t->phase = TouchPhase::Moved;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            break;
    }
}

void InputState::touchEnded(int fingerId, glm::vec2 position, bool canceled) {
    if (!finite(position)) return;
    Touch* t = findTouch(fingerId);
    // An end for an unknown finger still yields a whole touch: it begins now and ends next frame.
    // The position is finite, so touchBegan() adds the record and t is not null afterwards.
    if (!t) {
        touchBegan(fingerId, position);
        t = findTouch(fingerId);
    }
    if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    if (t->phase == TouchPhase::Began) {
        t->position = position;
        // One postponed end per finger is enough, and the first one decides between ended and
        // canceled.
        if (std::none_of(endLater_.begin(), endLater_.end(),
                         [&](const PendingEnd& e) { return e.fingerId == fingerId; }))
            endLater_.push_back(PendingEnd{fingerId, canceled});
        return;
    }
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

// Goes through the normal release paths, so whatever was pressed or begun this frame is still seen
// before it ends on the next.
void InputState::releaseAll() {
    for (Flags& f : buttons_) press(f, false);
    for (Flags& f : keys_) press(f, false);
    for (std::size_t i = 0; i < touches_.size(); ++i) touchEnded(touches_[i].fingerId, touches_[i].position, true);
}

void InputState::setScreen(int widthPixels, int heightPixels, float dpiScale) {
    // The size is at least 1 x 1, even for a window reported as 0 x 0, so dividing by it is
    // defined. A scale that is zero, negative or not finite becomes 1.
    screenWidth_ = std::max(widthPixels, 1);
    screenHeight_ = std::max(heightPixels, 1);
    dpiScale_ = std::isfinite(dpiScale) && dpiScale > 0.0f ? dpiScale : 1.0f;
}

}  // namespace engine
