/*
 * Gives the tappable station components their shared steps: subscribing to taps, checking what
 * blocks one, casting the ray and sending the resulting event. The deciding is left to each
 * subclass in OnTapped.
 */
#include "station/BaseCom.h"

#include "content/UiNames.h"

#include "camera/InputController.h"
#include "economy/Global.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "station/GuideManager.h"
#include "ui/PopupQueue.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan {

bool BaseCom::GuideRunning() { return Global::isGuideRuning(true); }

// The camera stands still unless the guide flies it somewhere (no guide: never).
bool BaseCom::CameraStandsStill() {
    const GuideManager* guide = GuideManager::instance();
    return !guide || guide->cameraState == CameraState::Stop;
}

bool BaseCom::AnyPopupVisible() { return ui::PopupQueue::canvas(UiNames::Popup::Canvas).isAnyPopupVisible(); }

std::vector<engine::RaycastHit> BaseCom::TapHits(const glm::vec2& screenPosition) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    return engine::Engine::current().scene().physics().raycastAll(camera->screenPointToRay(screenPosition));
}

engine::SceneObject& BaseCom::HitObject(const engine::RaycastHit& hit) { return hit.collider->sceneObject(); }

bool BaseCom::TakesOwnTaps(const engine::SceneObject& object) {
    if (object.name().starts_with("Car_vip") || object.name().starts_with("Courier_")) return true;
    // The component is recognised by its typeName() string, so changing that string would let taps
    // through to what stands behind.
    for (const auto& component : object.components())
        if (component->typeName() == "VendingMachine") return true;
    return false;
}

void BaseCom::Announce(std::string_view eventName, const engine::SceneObject& logged) {
    engine::Log::info("点击了：：" + logged.name());
    // The source is this component's own object; the logged object affects the log line alone.
    ui::UserInterface::get().events().send(eventName, &sceneObject());
}

void BaseCom::SubscribeTaps() {
    // A token of zero means not subscribed. A second call keeps the first subscription, so a tap
    // is not handled twice.
    if (tapToken_ != 0) return;
    if (auto* input = InputController::instance())
        tapToken_ = input->tapped.add([this](const PointerActionInfo& pointer) { OnTapped(pointer); });
}

void BaseCom::UnsubscribeTaps() {
    // The handler captures this, so it must be gone before the component is. The token is cleared
    // even when the input controller no longer exists.
    if (auto* input = InputController::instance(); input && tapToken_ != 0) input->tapped.remove(tapToken_);
    tapToken_ = 0;
}

}  // namespace PassengerOrvellan
