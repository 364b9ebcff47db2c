// The traffic simulation's component kinds for scene files: the agent
// manager, nodes and their selectors, agents, areas, paths and path movers,
// with the fields each reads (docs/scenes.md shows them in use).
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace PassengerOrvellan {

void registerSimulationComponents(engine::ComponentRegistry& kinds);

}  // namespace PassengerOrvellan
