/*
 * Moves the station camera from pointer gestures, the wheel and the keyboard. While the component
 * is enabled, four controller signals call its handlers, which act on the rig at once, and
 * update() runs the keyboard pan and zoom, the zoom decay and a running flick. Drag, release and
 * flick share m_Pointer and m_Flick: a drag that pans leaves its pointer record, the release
 * refreshes that record and starts the flick, and a flick step feeds a moved copy back through
 * OnDrag. Pinch, wheel and zoom keys branch on the camera, changing the size of an orthographic
 * one and the rig's zoom distance otherwise.
 */
#include "camera/PassengerOrvellanKeyboardMouseInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "camera/InputController.h"
#include "economy/Config.h"
#include "engine/Input.h"
#include "engine/Time.h"

namespace PassengerOrvellan {

namespace {
// Two fingers closer than this are taken as one point: no zoom ratio to read from them.
constexpr float kSmallestPinch = 1e-3f;

// The zoom keys: in on the top row's and the keypad's plus (and the = key the
// plus shares), and PageUp; out on minus and PageDown.
constexpr std::array kZoomInKeys{engine::KeyCode::Plus, engine::KeyCode::Equals, engine::KeyCode::KeypadPlus,
                                 engine::KeyCode::PageUp};
constexpr std::array kZoomOutKeys{engine::KeyCode::Minus, engine::KeyCode::KeypadMinus, engine::KeyCode::PageDown};

// Whether a key of the list went down this frame; whether one is held.
template <std::size_t N>
bool anyPressed(const engine::InputState& in, const std::array<engine::KeyCode, N>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](engine::KeyCode k) { return in.keyPressed(k); });
}
template <std::size_t N>
bool anyHeld(const engine::InputState& in, const std::array<engine::KeyCode, N>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](engine::KeyCode k) { return in.key(k); });
}

// From `from` by `by` (positive: nearer), but never further past a limit than it already is.
float keyZoomTarget(float from, float by, float nearest, float furthest) {
    // The inner min keeps a value already past the limit where it is instead of snapping it back.
    // With nearest 10 and by 5, from 12 gives 10, and from 8 stays 8.
    if (by > 0.0f) return std::max(from - by, std::min(from, nearest));
    return std::min(from - by, std::max(from, furthest));
}
}  // namespace

void PassengerOrvellanKeyboardMouseInput::onEnable() {
    if (!RequireController()) return;
    InputController* controller = InputController::instance();
    // The reference is kept so that onDisable takes the handlers off this same controller. The
    // handlers capture this, so they must not outlive the component.
    controller_ = controller;
    wheelToken_ = controller->spunWheel.add([this](const WheelInfo& w) { OnWheel(w); });
    dragToken_ = controller->dragged.add([this](const PointerActionInfo& p) { OnDrag(p); });
    releaseToken_ = controller->released.add([this](const PointerActionInfo& p) { OnRelease(p); });
    pinchToken_ = controller->pinched.add([this](const PinchInfo& p) { OnPinch(p); });
}

void PassengerOrvellanKeyboardMouseInput::onDisable() {
    // A controller that is already gone leaves nothing to unsubscribe from, but the reference and
    // tokens are still cleared for the next onEnable.
    if (InputController* controller = controller_.get()) {
        controller->spunWheel.remove(wheelToken_);
        controller->dragged.remove(dragToken_);
        controller->released.remove(releaseToken_);
        controller->pinched.remove(pinchToken_);
    }
    controller_ = {};
    wheelToken_ = dragToken_ = releaseToken_ = pinchToken_ = 0;
}

bool PassengerOrvellanKeyboardMouseInput::MayPan(const PointerActionInfo& pointer) const {
    if (pointer.startedOverUI) return false;
    if (auto* mouse = dynamic_cast<const MouseButtonInfo*>(&pointer)) return mouse->mouseButtonId == 0;
    auto* touch = dynamic_cast<const TouchInfo*>(&pointer);
    // Only finger 0 may pan, and below it must be the only one down, so a two-finger gesture zooms
    // without also dragging.
    if (!touch || touch->touchId != 0) return false;
    const InputController* controller = controller_.get();
    if (!controller) return true;
    const auto& fingers = controller->touches();
    // An empty list passes as well, which lets a flick go on once the finger has been lifted.
    return std::all_of(fingers.begin(), fingers.end(), [](const TouchInfo& t) { return t.touchId == 0; });
}

bool PassengerOrvellanKeyboardMouseInput::DragPan(const PointerActionInfo& pointer) {
    CameraRig* rig = cameraRig.get();
    if (!rig || !MayPan(pointer)) return false;
    glm::vec3 now(0.0f), before(0.0f);
    if (!rig->FloorPointUnder(pointer.currentPosition, now) || !rig->FloorPointUnder(pointer.previousPosition, before))
        return false;
    // Both floor points are read from the same camera position, and the look point moves against
    // their difference: if the pointer went from floor x 4 to x 6, the look point shifts by -2.
    rig->PanTo(rig->lookPosition() - (now - before));
    return true;
}

void PassengerOrvellanKeyboardMouseInput::OnDrag(const PointerActionInfo& pointer) {
    // A new drag ends a running flick. FlickStep also comes through here, so it sets the flag
    // again afterwards.
    m_Flick = false;
    if (!DragPan(pointer)) {
        // Forgetting the pointer after a drag that could not pan keeps OnRelease from starting a
        // flick out of it.
        m_Pointer = std::monostate{};
    } else if (auto* mouse = dynamic_cast<const MouseButtonInfo*>(&pointer)) {
        m_Pointer = *mouse;
    } else if (auto* touch = dynamic_cast<const TouchInfo*>(&pointer)) {
        m_Pointer = *touch;
    }
}

void PassengerOrvellanKeyboardMouseInput::OnRelease(const PointerActionInfo& pointer) {
    if (std::holds_alternative<std::monostate>(m_Pointer)) return;
    // The controller sets a drag's flick velocity after telling of the drag: the
    // released record has the last one.
    auto* mouse = dynamic_cast<const MouseButtonInfo*>(&pointer);
    auto* touch = dynamic_cast<const TouchInfo*>(&pointer);
    // The record is replaced only by one of the same kind and id, so another button's or finger's
    // velocity is not taken over.
    if (auto* kept = std::get_if<MouseButtonInfo>(&m_Pointer);
        kept && mouse && mouse->mouseButtonId == kept->mouseButtonId)
        *kept = *mouse;
    if (auto* kept = std::get_if<TouchInfo>(&m_Pointer); kept && touch && touch->touchId == kept->touchId)
        *kept = *touch;
    m_Flick = true;
}

void PassengerOrvellanKeyboardMouseInput::ZoomOrthographic(float newSize) {
    CameraRig* rig = cameraRig.get();
    engine::Camera* camera = rig ? rig->cachedCamera() : nullptr;
    // The finite check comes first because a NaN would pass through clamp unchanged.
    if (!camera || !std::isfinite(newSize)) return;
    const float size =
        std::clamp(newSize, static_cast<float>(Config::Min_Camera_Size), static_cast<float>(Config::Max_Camera_Size));
    camera->orthographicSize = size;
    if (engine::Camera* ui = rig->UICamera.get()) ui->orthographicSize = size;
}

void PassengerOrvellanKeyboardMouseInput::PanForZoom(const glm::vec3& toward, float z0) {
    CameraRig* rig = cameraRig.get();
    if (!rig || !(z0 > 0.0f)) return;
    // Moves by the share of the distance that the zoom took off: from z0 20 to 15 the look point
    // goes a quarter of the way to the target, and zooming out gives a negative share, moving it
    // away.
    rig->PanCamera((toward - rig->lookPosition()) * (1.0f - rig->zoomDist() / z0));
}

void PassengerOrvellanKeyboardMouseInput::OnPinch(const PinchInfo& pinch) {
    CameraRig* rig = cameraRig.get();
    if (!rig || !rig->cachedCamera() || pinch.touch1.startedOverUI || pinch.touch2.startedOverUI) return;
    const float d1 = glm::distance(pinch.touch1.previousPosition, pinch.touch2.previousPosition);
    const float d2 = glm::distance(pinch.touch1.currentPosition, pinch.touch2.currentPosition);
    // d2 is a divisor below, so this also keeps the ratio finite.
    if (d1 < kSmallestPinch || d2 < kSmallestPinch) return;
    if (rig->cachedCamera()->orthographic) {
        if (!guideRunning()) ZoomOrthographic(rig->cachedCamera()->orthographicSize * d1 / d2);
        return;
    }
    // Read before SetZoom, because PanForZoom compares the old distance with the new one.
    const float z0 = rig->zoomDist();
    // Spreading the fingers from 100 to 200 pixels halves the distance.
    rig->SetZoom(rig->rawZoomDist() * d1 / d2);
    glm::vec3 between(0.0f);
    if (!rig->FloorPointUnder((pinch.touch1.currentPosition + pinch.touch2.currentPosition) * 0.5f, between))
        between = glm::vec3(0.0f);
    rig->StopTracking();
    PanForZoom(between, z0);
}

void PassengerOrvellanKeyboardMouseInput::OnWheel(const WheelInfo& wheel) {
    CameraRig* rig = cameraRig.get();
    if (!rig || !rig->cachedCamera()) return;
    if (rig->cachedCamera()->orthographic) {
        if (!guideRunning()) ZoomOrthographic(rig->cachedCamera()->orthographicSize - 10.0f * wheel.zoomAmount);
        return;
    }
    const float z0 = rig->zoomDist();
    rig->SetZoom(rig->rawZoomDist() - wheel.zoomAmount);
    glm::vec3 under(0.0f);
    if (!rig->FloorPointUnder(engine::InputState::current().mousePosition(), under)) under = glm::vec3(0.0f);
    PanForZoom(under, z0);
}

void PassengerOrvellanKeyboardMouseInput::DoKeyboardZoom() {
    CameraRig* rig = cameraRig.get();
    engine::Camera* camera = rig ? rig->cachedCamera() : nullptr;
    if (!camera) return;
    const engine::InputState& in = engine::InputState::current();
    // In a fraction of the range: a step at the press, then on while held.
    const auto amount = [&](const auto& keys) {
        // The press is tested first, so the frame of the press gives the step alone and not the
        // held share on top.
        if (anyPressed(in, keys)) return keyZoomStep;
        if (anyHeld(in, keys) && keyZoomSeconds > 0.0f) return engine::Time::deltaTime() / keyZoomSeconds;
        return 0.0f;
    };
    // Keys of both directions cancel out when their amounts are equal. With a range of 40, a press
    // moves 6 and a held frame of 1/60 s about 0.56.
    const float towards = amount(kZoomInKeys) - amount(kZoomOutKeys);
    if (towards == 0.0f || !std::isfinite(towards)) return;
    if (camera->orthographic) {
        if (guideRunning()) return;
        const float smallest = static_cast<float>(Config::Min_Camera_Size);
        const float largest = static_cast<float>(Config::Max_Camera_Size);
        ZoomOrthographic(keyZoomTarget(camera->orthographicSize, towards * (largest - smallest), smallest, largest));
        return;
    }
    rig->SetZoom(keyZoomTarget(rig->rawZoomDist(), towards * (rig->furthestZoom - rig->nearestZoom), rig->nearestZoom,
                               rig->furthestZoom));
}

void PassengerOrvellanKeyboardMouseInput::FlickStep() {
    PointerActionInfo* remembered = std::visit(
        [](auto& p) -> PointerActionInfo* {
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, std::monostate>)
                return nullptr;
            else
                return &p;
        },
        m_Pointer);
    if (!remembered) {
        m_Flick = false;
        return;
    }
    remembered->previousPosition = remembered->currentPosition;
    remembered->currentPosition += remembered->flickVelocity;
    // Velocity is per frame, so 10 pixels runs 10, 8, 6.4 and so on, nearing 50 pixels in all and
    // stopping after 21 steps.
    remembered->flickVelocity *= k_FlickFactor;
    const float speed = glm::length(remembered->flickVelocity);
    RememberedPointer step = m_Pointer;  // OnDrag replaces m_Pointer
    std::visit(
        [this](const auto& p) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(p)>, std::monostate>) OnDrag(p);
        },
        step);
    // OnDrag has just cleared the flag. It is set again only if the pan worked, which left a
    // pointer in m_Pointer, and the damped speed is still above the stop limit.
    m_Flick = !std::holds_alternative<std::monostate>(m_Pointer) && speed > kFlickStopSpeed;
}

void PassengerOrvellanKeyboardMouseInput::update() {
    if (!cameraRig) return;
    DoKeyboardPan();
    DoKeyboardZoom();
    DecayZoom();
    if (m_Flick) FlickStep();
}

}  // namespace PassengerOrvellan
