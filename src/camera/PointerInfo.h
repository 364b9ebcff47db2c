// The pointer records the input controller hands to its subscribers: a mouse
// button or a finger, with where it is, where it started, how far it went and
// whether it became a drag or a hold. Positions are screen pixels (origin at
// the bottom-left, see engine/Input.h); a tap subscriber casts its ray through
// currentPosition.
#pragma once

#include <glm/vec2.hpp>

namespace PassengerOrvellan {

struct PointerInfo {
    virtual ~PointerInfo() = default;
    glm::vec2 currentPosition{0.0f};
    glm::vec2 previousPosition{0.0f};
    glm::vec2 delta{0.0f};
    bool startedOverUI = false;  // the press began over an interface element
};

// A pointer that can be pressed.
struct PointerActionInfo : PointerInfo {
    glm::vec2 startPosition{0.0f};
    glm::vec2 flickVelocity{0.0f};  // pixels per frame
    float totalMovement = 0.0f;     // pixels moved since the press
    float startTime = 0.0f;         // real seconds since start-up at the press
    bool isDrag = false;
    bool isHold = false;
    bool wasHold = false;
};

struct TouchInfo : PointerActionInfo {
    int touchId = 0;  // the platform's finger id
};

struct MouseButtonInfo : PointerActionInfo {
    bool isDown = false;
    int mouseButtonId = 0;  // 0 left, 1 right, 2 middle
};

// The cursor itself, no buttons.
struct MouseCursorInfo : PointerInfo {};

struct PinchInfo {
    TouchInfo touch1;
    TouchInfo touch2;
};

struct WheelInfo {
    float zoomAmount = 0.0f;
};

}  // namespace PassengerOrvellan
