/*
 * Compares each frame's raw input with records kept per mouse button and per finger, and emits
 * gesture signals from the differences. A press moves on to a hold when it stays still long
 * enough, or to a drag once its summed movement reaches the threshold; a drag ends a hold and
 * rules out a tap. The mouse is handled before the touches, and a pinch is checked last, when
 * lifted fingers are gone from the list. Listeners receive references to the live records.
 */
#include "camera/InputController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/Input.h"
#include "engine/Time.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan {

namespace {
// The smallest positive float, so comparing against it amounts to asking whether a value is above
// zero.
constexpr float kSmallestFloat = std::numeric_limits<float>::denorm_min();
// Space reserved up front, not a limit; the list grows if more fingers appear.
constexpr std::size_t kTypicalFingers = 10;
float lengthSquared(glm::vec2 v) { return glm::dot(v, v); }
}  // namespace

void InputController::onCreate() {
    Singleton::onCreate();
    // An instance that is not the singleton stops here and keeps its default settings, with
    // hasMouse_ false.
    if (!isInstance()) return;
    const engine::InputState& input = engine::InputState::current();
    // The rules' threshold is whole pixels: a fiftieth of the height, rounded down.
    // NOLINTNEXTLINE(bugprone-integer-division)
    dragThresholdTouch = static_cast<float>(input.screenHeight() / 50);
    hasMouse_ = input.mousePresent();
    m_Touches.reserve(kTypicalFingers);
}

void InputController::update() {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // hasMouse_ is read once at creation, so a mouse connected later is not polled.
    if (hasMouse_) UpdateMouse(now);
    UpdateTouches(now);
}

bool InputController::overUI(int pointerId, glm::vec2 position) const {
    return isPointerOverUI ? isPointerOverUI(pointerId, position) : ui::isOverInterface(position);
}

void InputController::accumulateFlick(PointerActionInfo& pointer, bool fast) {
    // A running average weighted towards the newest frame. Starting from zero, two frames of 10
    // pixels give 8 and then 9.6. One slow frame clears it, so a pause before release leaves no
    // flick.
    pointer.flickVelocity =
        fast ? pointer.flickVelocity * (1.0f - k_FlickAccumulationFactor) + pointer.delta * k_FlickAccumulationFactor
             : glm::vec2(0.0f);
}

void InputController::checkHold(PointerActionInfo& pointer, float now) {
    // isHold keeps the signal from firing again during the same press, and a press that became a
    // drag cannot turn into a hold.
    if (!pointer.isHold && !pointer.isDrag && now - pointer.startTime >= holdTime) {
        pointer.isHold = true;
        startedHold.emit(pointer);
    }
}

void InputController::UpdateMouse(float now) {
    const engine::InputState& input = engine::InputState::current();
    const glm::vec2 mouse = input.mousePosition();

    basicMouseInfo.previousPosition = basicMouseInfo.currentPosition;
    basicMouseInfo.currentPosition = mouse;
    basicMouseInfo.delta = basicMouseInfo.currentPosition - basicMouseInfo.previousPosition;
    mouseButtonPressedThisFrame_ = false;
    mouseMovedOnThisFrame_ = lengthSquared(basicMouseInfo.delta) >= kSmallestFloat;
    if (glm::length(basicMouseInfo.delta) > kSmallestFloat) mouseMoved.emit(basicMouseInfo);

    const auto tracked = static_cast<std::size_t>(std::clamp(trackMouseButtons, 0, engine::kMouseButtonCount));
    // Records are rebuilt in number only when the setting changes, because isDown and the start
    // values must survive from frame to frame.
    if (m_MouseInfo.size() != tracked) {
        m_MouseInfo.resize(tracked);
        for (std::size_t i = 0; i < tracked; ++i) m_MouseInfo[i].mouseButtonId = static_cast<int>(i);
    }

    for (std::size_t i = 0; i < m_MouseInfo.size(); ++i) {
        MouseButtonInfo& button = m_MouseInfo[i];
        button.currentPosition = basicMouseInfo.currentPosition;
        button.previousPosition = basicMouseInfo.previousPosition;
        button.delta = basicMouseInfo.delta;
        const bool down = input.mouseButton(static_cast<int>(i));

        // A press is the change from a record that is up to a button that is down. The record is
        // filled in before the signal, so listeners see the new start values.
        if (down && !button.isDown) {
            mouseButtonPressedThisFrame_ = true;
            button.isDown = true;
            button.startPosition = mouse;
            button.startTime = now;
            // Maps button 0 to -1, button 1 to -2 and so on, apart from finger ids. The answer is
            // taken at the press and kept for the whole gesture.
            button.startedOverUI = overUI(-(static_cast<int>(i) + 1), mouse);
            button.totalMovement = 0.0f;
            button.isDrag = button.isHold = button.wasHold = false;
            button.flickVelocity = glm::vec2(0.0f);
            pressed.emit(button);
        } else if (down) {
            button.totalMovement += glm::length(button.delta);
            // totalMovement sums path length, not distance from the start, and does not shrink
            // during a press. Once past the threshold, `dragged` therefore fires every frame the
            // button is down, even with a zero delta. With the default threshold of 0, any
            // movement starts a drag.
            if (button.totalMovement > dragThresholdMouse) {
                const bool wasDrag = button.isDrag;
                button.isDrag = true;
                if (button.isHold) {
                    button.isHold = false;
                    button.wasHold = true;
                }
                if (!wasDrag) startedDrag.emit(button);
                dragged.emit(button);
                // Updated after `dragged` is emitted, so listeners to that signal read the value
                // from the frame before.
                accumulateFlick(button, glm::length(button.delta) > flickThreshold);
            } else {
                checkHold(button, now);
            }
        } else if (button.isDown) {
            button.isDown = false;
            // The tap is emitted before the release, and a press of exactly tapTime no longer
            // counts as one.
            if (!button.isDrag && now - button.startTime < tapTime) tapped.emit(button);
            released.emit(button);
        }
    }

    const float axis = input.scrollAxis();
    if (std::abs(axis) > kSmallestFloat) spunWheel.emit(WheelInfo{axis * mouseWheelSensitivity});
}

void InputController::moveFinger(TouchInfo& record, glm::vec2 position, glm::vec2 delta) {
    // The previous position comes from the record, while the delta is the one reported with the
    // touch.
    record.previousPosition = record.currentPosition;
    record.currentPosition = position;
    record.delta = delta;
    record.totalMovement += glm::length(delta);
}

void InputController::UpdateTouches(float now) {
    touchPressedThisFrame_ = false;
    for (const engine::Touch& touch : engine::InputState::current().touches()) {
        auto it = std::find_if(m_Touches.begin(), m_Touches.end(),
                               [&](const TouchInfo& t) { return t.touchId == touch.fingerId; });
        // A finger without a record gets one whatever its phase, starting at its present position.
        // `pressed` is still tied to the Began phase, so a finger first seen while moving emits no
        // press.
        if (it == m_Touches.end()) {
            TouchInfo record;
            record.touchId = touch.fingerId;
            record.startPosition = record.currentPosition = record.previousPosition = touch.position;
            record.startTime = now;
            record.startedOverUI = overUI(touch.fingerId, touch.position);
            m_Touches.push_back(record);
            it = m_Touches.end() - 1;
        }
        TouchInfo& record = *it;

        switch (touch.phase) {
            case engine::TouchPhase::Began:
                touchPressedThisFrame_ = true;
                pressed.emit(record);
                break;
            case engine::TouchPhase::Moved: {
                const bool wasDrag = record.isDrag;
                moveFinger(record, touch.position, touch.deltaPosition);
                // Touch counts as a drag on reaching the threshold, whereas the mouse has to
                // exceed it.
                record.isDrag = record.totalMovement >= dragThresholdTouch;
                if (record.isDrag) {
                    if (record.isHold) {
                        record.isHold = false;
                        record.wasHold = true;
                    }
                    if (!wasDrag) startedDrag.emit(record);
                    dragged.emit(record);
                    accumulateFlick(record, lengthSquared(record.delta) > flickThreshold * flickThreshold);
                } else {
                    checkHold(record, now);
                }
                break;
            }
            case engine::TouchPhase::Stationary:
                moveFinger(record, touch.position, touch.deltaPosition);
                checkHold(record, now);
                // A finger that rests before lifting ends with no flick.
                record.flickVelocity = glm::vec2(0.0f);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                moveFinger(record, touch.position, touch.deltaPosition);
                if (!record.isDrag && now - record.startTime < tapTime) tapped.emit(record);
                released.emit(record);
                // Erased after the signals, because `record` refers to this element and is not
                // valid afterwards.
                m_Touches.erase(it);
                break;
        }
    }
    // Uses the two fingers that have been down longest; further ones are ignored. One dragging
    // finger is enough, so a pinch works with the other held still.
    if (activeTouchCount() > 1 && (m_Touches[0].isDrag || m_Touches[1].isDrag))
        pinched.emit(PinchInfo{m_Touches[0], m_Touches[1]});
}

}  // namespace PassengerOrvellan
