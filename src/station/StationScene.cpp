#include "station/StationScene.h"

#include <algorithm>

#include "camera/CameraComponents.h"
#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "effects/EffectsManager.h"
#include "engine/AudioSource.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SceneObject.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "simulation/SimulationComponents.h"
#include "station/GuideManager.h"
#include "station/GuidePoints.h"
#include "station/PurchaseEffects.h"
#include "station/StationComponents.h"

namespace PassengerOrvellan {

void registerGameComponents(engine::ComponentRegistry& kinds) {
    registerSimulationComponents(kinds);
    registerCameraComponents(kinds);
    registerStationComponents(kinds);
}

std::vector<engine::SceneObject*> loadStationScene(engine::Engine& engine, std::string_view scene) {
    if (!engine.components().find("Counter")) registerGameComponents(engine.components());
    auto roots = engine.scenes().load(scene);
    // The graph is built from "Environment" as the agent manager is created:
    // once every object of the file is in the scene.
    roots.push_back(&engine::createObject("AgentManager"));
    roots.back()->addComponent<AgentManager>();
    // The tutorial's stage hand, its markers over the station and its camera targets.
    roots.push_back(&AddGuideToStation().sceneObject());
    // The effects and sounds of the station, and the game manager's music.
    engine::SceneObject* game = engine::findObject("GameManager");
    ConfigureEffects(engine::Resources::root(), game ? game->getComponent<engine::AudioSource>() : nullptr);
    // The sound and the diamonds of a shop grant.
    roots.push_back(&engine::createObject(PurchaseEffects::kObjectName));
    roots.back()->addComponent<PurchaseEffects>();
    return roots;
}

void unlockWholeStation() {
    auto& progress = GameDataManager::instance();
    for (const auto& data : GameConfigManager::instance().Config().FacilityConfig) {
        auto* f = progress.GetFacilityById(data.id);
        if (!f) continue;
        f->isLock = false;
        if (data.id == 0) {
            f->level_1 = Config::Park_Max_Level1 / 2;
        } else {
            // Five stages give index 2, and so do four. The empty stage covers a facility without
            // any, and the level is never below 1.
            const auto& middle = data.children.empty() ? FacilityChild{} : data.children[data.children.size() / 2];
            f->level_1 = std::max(1, middle.minLv);
        }
        // Track 1 caps level_2 and track 2 caps level_3. A cap of 7 gives 3; a cap of 1 would
        // halve to 0 and is raised to 1.
        f->level_2 = std::max(1, GameDataManager::FacilityLevelCap(data.id, 1) / 2);
        f->level_3 = std::max(1, GameDataManager::FacilityLevelCap(data.id, 2) / 2);
    }
    for (int b = 0; b < 3; ++b)
        if (auto* building = progress.GetBuildingDomainById(b))
            building->childrenlevels.assign(Config::Building_Machine_Max, Config::Building_Max_Level / 2);
}

}  // namespace PassengerOrvellan
