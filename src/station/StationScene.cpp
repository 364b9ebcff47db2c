#include "station/StationScene.h"

#include "camera/CameraComponents.h"
#include "engine/ComponentRegistry.h"
#include "simulation/SimulationComponents.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "station/StationComponents.h"

namespace PassengerOrvellan {

void registerGameComponents(engine::ComponentRegistry& kinds) {
    registerSimulationComponents(kinds);
    registerCameraComponents(kinds);
    registerStationComponents(kinds);
}

std::vector<engine::SceneObject*> loadStationScene(engine::Engine& engine, std::string_view scene) {
    if (!engine.components().find("Counter")) registerGameComponents(engine.components());
    return engine.scenes().load(scene);
}

}  // namespace PassengerOrvellan
