// NodeMonitor: counts refuelling cars out of the station. Every agent that
// reaches its target node leaves the game manager's CarJiaYouCount (the
// refuelling spawn point's limit) one lower.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "simulation/VirtualNode.h"

namespace PassengerOrvellan::Nodes {
class Node;
}

namespace PassengerOrvellan {

class NodeMonitor : public engine::Cloneable<NodeMonitor> {
public:
    engine::ComponentRef<Nodes::Node> TargetNode;
    VirtualNodes::VirtualNode* m_TargetNode = nullptr;

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "NodeMonitor"; }
    void OnReached(VirtualNodes::VirtualNode::VirtualAgentBase& agent);
};

}  // namespace PassengerOrvellan
