// NodeMonitor: counts refuelling cars out of the station. Every agent that
// reaches its target node leaves the game manager's CarJiaYouCount (the
// refuelling spawn point's limit) one lower.
//
// The target's logic node is resolved when the agent manager builds the graph
// (the authored node's object is gone after the first frame), so a monitor
// inside a facility that opens later in the game still finds it when it starts.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "simulation/NodeGraphClient.h"
#include "simulation/VirtualNode.h"

namespace PassengerOrvellan::Nodes {
class Node;
}

namespace PassengerOrvellan {

class NodeMonitor : public engine::Cloneable<NodeMonitor>, public NodeGraphClient {
public:
    engine::ComponentRef<Nodes::Node> TargetNode;
    VirtualNodes::VirtualNode* m_TargetNode = nullptr;

    Role GraphRole() const override { return Role::Watcher; }
    void InitWithGraph(AgentManager& manager) override;

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "NodeMonitor"; }
    void OnReached(VirtualNodes::VirtualNode::VirtualAgentBase& agent);

private:
    bool registered_ = false;
};

}  // namespace PassengerOrvellan
