/*
 * Fits the camera rig to the floor rectangle that encloses the built station. start records the
 * rig's own zoom range before the first UpdateMap, because UpdateMap overwrites furthestZoom and
 * maxZoom and later calls still need the scene's values. UpdateMap then runs again when the
 * facility signal fires or update sees a new window size, but only start applies the resulting
 * framing to the camera.
 */
#include "station/StationView.h"

#include <algorithm>

#include "camera/CameraRig.h"
#include "camera/InputController.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "progress/GameDataManager.h"
#include "station/BuildingCom.h"
#include "station/FacilityCom.h"
#include "station/OfficeCom.h"

namespace PassengerOrvellan {

namespace {
// What stands for the player now: a facility once unlocked, every hall and the office.
bool built(const BaseCom& com) {
    if (dynamic_cast<const FacilityCom*>(&com)) return !GameDataManager::instance().IsLockFacilityById(com.ConfigID);
    return dynamic_cast<const BuildingCom*>(&com) || dynamic_cast<const OfficeCom*>(&com);
}
}  // namespace

bool StationView::BuiltArea(FloorRect& area) const {
    glm::vec2 lo(0.0f), hi(0.0f);
    bool any = false;
    for (engine::SceneObject* root : engine::Engine::current().scene().roots()) {
        for (const BaseCom* com : root->getComponentsInChildren<BaseCom>(true)) {
            const auto* box = com->sceneObject().getComponent<engine::BoxCollider>();
            if (!box || !built(*com)) continue;
            const engine::Bounds b = box->worldBounds();
            // The floor is the x-z plane, so y in these vectors and in FloorRect holds world z.
            const glm::vec2 min(b.min().x, b.min().z), max(b.max().x, b.max().z);
            // The first box replaces the zero start values; merging with them would stretch the
            // area to the world origin. Boxes spanning x 10 to 20 and 30 to 45 give lo.x 10 and a
            // width of 35.
            lo = any ? glm::min(lo, min) : min;
            hi = any ? glm::max(hi, max) : max;
            any = true;
        }
    }
    if (!any) return false;
    area = FloorRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

void StationView::UpdateMap() {
    auto* rig = sceneObject().getComponent<CameraRig>();
    FloorRect built;
    if (!rig || !BuiltArea(built)) return;
    screenWidth_ = engine::Screen::width();
    screenHeight_ = engine::Screen::height();
    constexpr float kClear = 0.02f;  // of the window, at the other edges
    const float bottom = std::max(kClear, coveredBottom), top = std::max(kClear, coveredTop);
    // The lower bound keeps the height positive when the covers nearly fill the window: 0.5 above
    // and 0.45 below leave 0.05, which becomes 0.1.
    const FloorRect safe{kClear, bottom, 1.0f - 2.0f * kClear, std::max(1.0f - top - bottom, 0.1f)};
    rig->mapSize =
        FloorRect{built.x - margin, built.y - margin, built.width + 2.0f * margin, built.height + 2.0f * margin};
    framing_ = rig->FrameArea(built, safe, std::max(furthestLimit, sceneFurthest_));
    if (furthestLimit > sceneFurthest_) {
        // Clamped against the recorded scene value, not the current furthestZoom, so repeated
        // calls don't build on each other. With a scene value of 20 and a limit of 50, a framing
        // zoom of 12 gives 20, 35 stays 35 and 60 gives 50.
        rig->furthestZoom = std::clamp(framing_.zoom, sceneFurthest_, furthestLimit);
        rig->maxZoom = rig->furthestZoom + sceneOvershoot_;
    }
    InputController* input = InputController::instance();
    if (input && wheelNotchesAcrossZoom > 0.0f)
        input->mouseWheelSensitivity =
            (rig->furthestZoom - rig->nearestZoom) / wheelNotchesAcrossZoom / engine::InputState::kScrollAxisPerNotch;
}

void StationView::start() {
    auto* rig = sceneObject().getComponent<CameraRig>();
    if (!rig) {
        engine::Log::error("StationView on \"" + sceneObject().name() + "\" has no CameraRig beside it");
        return;
    }
    rig->Prepare();
    sceneFurthest_ = rig->furthestZoom;
    sceneOvershoot_ = rig->maxZoom - rig->furthestZoom;
    UpdateMap();
    rig->ApplyFraming(framing_);
    if (facilityToken_ == 0)
        facilityToken_ = GameDataManager::instance().facilityChanged.add([this](int) { UpdateMap(); });
}

void StationView::update() {
    // Until start has recorded a positive furthest zoom, UpdateMap would clamp from 0, so window
    // changes are ignored.
    if (sceneFurthest_ > 0.0f && (engine::Screen::width() != screenWidth_ || engine::Screen::height() != screenHeight_))
        UpdateMap();
}

void StationView::onDestroy() {
    if (GameDataManager::created() && facilityToken_ != 0)
        GameDataManager::instance().facilityChanged.remove(facilityToken_);
    facilityToken_ = 0;
}

}  // namespace PassengerOrvellan
