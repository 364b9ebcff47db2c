// The input controller: turns each frame's raw mouse and touch state
// (engine::InputState) into gesture events: press, release, tap, drag start,
// drag, hold start, pinch, wheel and mouse movement. Station components
// subscribe to taps; the station's input scheme to drags, releases, pinches
// and the wheel. One per scene (a singleton component); disabling it stops
// all event processing, as the tutorial guide does while it moves the camera.
//
// Timing uses real time since start-up, never the scaled game time, so taps
// and holds work the same at any time scale.
//
// Whether a press began over the interface comes from the interface
// (ui::isOverInterface at the press's screen point). isPointerOverUI replaces
// that question when set; it gets the pointer id (-1, -2, -3 for the mouse
// buttons, the finger id for touches) and the screen point.
//
// Depends on the engine (input state, time), ui (the interface's hit test,
// signals) and util (singleton).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "camera/PointerInfo.h"
#include "ui/Signal.h"
#include "util/Singleton.h"

namespace PassengerOrvellan {

class InputController : public Core::Utilities::Singleton<InputController> {
public:
    static constexpr float k_FlickAccumulationFactor = 0.8f;

    float dragThresholdTouch = 5.0f;  // set at creation to the screen height / 50
    float dragThresholdMouse = 0.0f;
    float tapTime = 0.2f;
    float holdTime = 0.8f;
    float mouseWheelSensitivity = 1.0f;
    int trackMouseButtons = 2;
    float flickThreshold = 2.0f;  // pixels per frame

    std::function<bool(int pointerId, glm::vec2 screenPosition)> isPointerOverUI;

    ui::Signal<const PointerActionInfo&> pressed;
    ui::Signal<const PointerActionInfo&> released;
    ui::Signal<const PointerActionInfo&> tapped;
    ui::Signal<const PointerActionInfo&> startedDrag;
    ui::Signal<const PointerActionInfo&> dragged;
    ui::Signal<const PointerActionInfo&> startedHold;
    ui::Signal<const WheelInfo&> spunWheel;
    ui::Signal<const PinchInfo&> pinched;
    ui::Signal<const PointerInfo&> mouseMoved;

    // The fingers down, in the order they first appeared.
    const std::vector<TouchInfo>& touches() const { return m_Touches; }
    int activeTouchCount() const { return static_cast<int>(m_Touches.size()); }
    const std::vector<MouseButtonInfo>& mouseButtons() const { return m_MouseInfo; }
    const MouseCursorInfo& cursor() const { return basicMouseInfo; }
    bool mouseButtonPressedThisFrame() const { return mouseButtonPressedThisFrame_; }
    bool mouseMovedOnThisFrame() const { return mouseMovedOnThisFrame_; }
    bool touchPressedThisFrame() const { return touchPressedThisFrame_; }
    // Whether the mouse was present when the controller was created.
    bool hasMouse() const { return hasMouse_; }

    std::string_view typeName() const override { return "InputController"; }
    void onCreate() override;
    void update() override;

private:
    void UpdateMouse(float now);
    void UpdateTouches(float now);
    bool overUI(int pointerId, glm::vec2 position) const;
    void moveFinger(TouchInfo& record, glm::vec2 position, glm::vec2 delta);
    void checkHold(PointerActionInfo& pointer, float now);
    void accumulateFlick(PointerActionInfo& pointer, bool fast);

    std::vector<TouchInfo> m_Touches;
    std::vector<MouseButtonInfo> m_MouseInfo;
    MouseCursorInfo basicMouseInfo;
    bool mouseButtonPressedThisFrame_ = false;
    bool mouseMovedOnThisFrame_ = false;
    bool touchPressedThisFrame_ = false;
    bool hasMouse_ = false;
};

}  // namespace PassengerOrvellan
