// The station's component kinds for scene files (docs/scenes.md): spawn
// points, counters, parking bays, node monitors, the route balancer and the
// facility, building and office components, each with the fields a level
// designer sets. Called by whoever sets up the game's registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace PassengerOrvellan {

void registerStationComponents(engine::ComponentRegistry& kinds);

}  // namespace PassengerOrvellan
