// The authored station (assets/scenes/GameScene.json) brought into a running
// engine: the game's component kinds registered, the scene file built. The
// headless runner, the desktop and the tests load the station through here.
#pragma once

#include <string_view>
#include <vector>

namespace engine {
class ComponentRegistry;
class Engine;
class SceneObject;
}  // namespace engine

namespace PassengerOrvellan {

inline constexpr std::string_view kStationScene = "GameScene";

// Every kind the game's scenes use beyond the engine's own: the traffic's,
// the camera's and the station's.
void registerGameComponents(engine::ComponentRegistry& kinds);

// Registers the game's kinds (once per engine), builds the scene and adds the
// agent manager, which turns its nodes into the logic graph, and the guide
// manager with its markers (station/GuidePoints.h); throws
// engine::SceneError naming the file, the place (a JSON Pointer) and the object when it is damaged.
std::vector<engine::SceneObject*> loadStationScene(engine::Engine& engine, std::string_view scene = kStationScene);

// Sets the player's record to a station with everything built: every facility
// unlocked at the middle stage of its price track and the middle of its other
// tracks, the park at half its levels, and six machines in each hall at half
// the machines' top level. Call before the scene is loaded (or announce it).
void unlockWholeStation();

}  // namespace PassengerOrvellan
