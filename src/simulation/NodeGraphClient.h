// A component that refers to logic nodes: a spawn point, a service counter, a
// parking space. When the agent manager builds the graph it initialises every
// client under "Environment" (each resolves the logic nodes it refers to
// through the authored nodes' VirtualNodeID) and, when a client lives on or
// below an authored node's object, moves it under the node's parent object
// and hands spawn points their start node.
#pragma once

namespace PassengerOrvellan {
class AgentManager;
}
namespace PassengerOrvellan::VirtualNodes {
class VirtualNode;
}

namespace PassengerOrvellan {

class NodeGraphClient {
public:
    // Visitor: the VIP visitors' paths. Watcher: a component that only
    // listens to its nodes' events (a courier's stops, a garage, the crowd's mood).
    enum class Role { SpawnPoint, Counter, ParkingSpace, Visitor, Watcher };

    virtual ~NodeGraphClient() = default;
    virtual Role GraphRole() const = 0;
    // The graph's nodes exist (not yet copied): resolve the nodes referred to.
    virtual void InitWithGraph(AgentManager& manager) = 0;
    // Spawn points: the logic node of the authored node they live on.
    virtual void SetStartVirtualNode(VirtualNodes::VirtualNode& node) { (void)node; }
};

}  // namespace PassengerOrvellan
