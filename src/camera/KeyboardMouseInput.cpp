/*
 * Camera helpers for keyboard and mouse schemes, which pass their moves to the rig and do nothing
 * when there is none.
 */
#include "camera/KeyboardMouseInput.h"

#include <array>

#include "camera/InputController.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace PassengerOrvellan {

namespace {
struct KeyPan {
    engine::KeyCode arrow, letter;
    glm::vec3 direction;
};
// Directions lie in the floor plane, so y stays 0.
constexpr std::array<KeyPan, 4> kKeyPans{{
    {engine::KeyCode::LeftArrow, engine::KeyCode::A, {-1, 0, 0}},
    {engine::KeyCode::RightArrow, engine::KeyCode::D, {1, 0, 0}},
    {engine::KeyCode::DownArrow, engine::KeyCode::S, {0, 0, -1}},
    {engine::KeyCode::UpArrow, engine::KeyCode::W, {0, 0, 1}},
}};
}  // namespace

void KeyboardMouseInput::DoKeyboardPan() {
    CameraRig* rig = cameraRig.get();
    if (!rig) return;
    const engine::InputState& input = engine::InputState::current();
    for (const KeyPan& pan : kKeyPans) {
        // An arrow and its letter held together count once, while different directions each make
        // their own pan. At speed 30, a zoom factor of 1 and a 0.02 second frame, each pan is 0.6
        // units.
        if (!input.key(pan.arrow) && !input.key(pan.letter)) continue;
        rig->PanCamera(pan.direction * engine::Time::deltaTime() * mouseEdgePanSpeed * GetPanSpeedForZoomLevel());
        rig->StopTracking();
    }
}

void KeyboardMouseInput::DecayZoom() {
    if (CameraRig* rig = cameraRig.get()) rig->ZoomDecay();
}

bool KeyboardMouseInput::RequireController() const {
    if (InputController::instanceExists()) return true;
    engine::Log::error("[UI] Keyboard and Mouse UI requires InputController");
    return false;
}

}  // namespace PassengerOrvellan
