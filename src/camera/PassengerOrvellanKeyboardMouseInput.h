// The station's input scheme: a one-finger (or left-button) drag pans with
// the floor point under the pointer staying under it, and flicks on after the
// release; two fingers pinch-zoom about the point between them; the wheel
// zooms towards the point under the mouse; arrow keys and WASD pan; + and
// PageUp zoom in, - and PageDown out (about the look point, never into the
// elastic overshoot: a press steps keyZoomStep of the zoom range at once,
// holding goes on across the whole range in keyZoomSeconds). With an
// orthographic camera pinch and wheel change the camera's size (and the
// interface camera's) within the configured limits, except while the
// tutorial guide runs.
//
// Always wants to be active. Handles the controller's dragged, released,
// pinched and spunWheel events while enabled; presses over the interface
// never move the camera.
#pragma once

#include <functional>
#include <string_view>
#include <variant>

#include "camera/KeyboardMouseInput.h"
#include "camera/PointerInfo.h"
#include "engine/SceneObject.h"
#include "ui/Signal.h"

namespace PassengerOrvellan {

class InputController;

class PassengerOrvellanKeyboardMouseInput : public KeyboardMouseInput {
public:
    static constexpr float k_FlickFactor = 0.8f;
    static constexpr float kFlickStopSpeed = 0.1f;  // pixels per frame

    float keyZoomStep = 0.15f;    // of the zoom range, at each press of a zoom key
    float keyZoomSeconds = 1.2f;  // for a held zoom key to cross the whole range

    // Whether the tutorial guide runs (it keeps the orthographic zoom still). Unset: it does not.
    std::function<bool()> isGuideRunning;

    bool shouldActivate() const override { return true; }

    void OnDrag(const PointerActionInfo& pointer);
    void OnRelease(const PointerActionInfo& pointer);
    void OnPinch(const PinchInfo& pinch);
    void OnWheel(const WheelInfo& wheel);

    bool isFlicking() const { return m_Flick; }

    std::string_view typeName() const override { return "PassengerOrvellanKeyboardMouseInput"; }
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    using RememberedPointer = std::variant<std::monostate, MouseButtonInfo, TouchInfo>;

    // The drag pan; false when the pointer may not pan or a ray misses the floor.
    bool DragPan(const PointerActionInfo& pointer);
    bool MayPan(const PointerActionInfo& pointer) const;
    void ZoomOrthographic(float newSize);
    // After a perspective zoom from z0: pulls the look point towards `toward` so it stays on screen.
    void PanForZoom(const glm::vec3& toward, float z0);
    void FlickStep();
    void DoKeyboardZoom();
    bool guideRunning() const { return isGuideRunning && isGuideRunning(); }

    RememberedPointer m_Pointer;
    engine::ComponentRef<InputController> controller_;  // the one subscribed to
    bool m_Flick = false;
    ui::Connection wheelToken_ = 0, dragToken_ = 0, releaseToken_ = 0, pinchToken_ = 0;
};

}  // namespace PassengerOrvellan
