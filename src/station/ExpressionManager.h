// ExpressionManager: the overflow places of the station's queues, where a
// passenger who reaches one shows an angry face over the head, with the
// picture the node's name gives (AngryManager). Every arrival shows it, the
// same passenger again too.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "simulation/NodeGraphClient.h"
#include "simulation/VirtualNode.h"

namespace PassengerOrvellan::Nodes {
class Node;
}

namespace PassengerOrvellan {

class ExpressionManager : public engine::Cloneable<ExpressionManager>, public NodeGraphClient {
public:
    using VirtualAgentBase = VirtualNodes::VirtualNode::VirtualAgentBase;

    std::vector<engine::ComponentRef<Nodes::Node>> angryNodesList;
    std::vector<VirtualNodes::VirtualNode*> m_angryNodesList;

    // Faces shown this run (spawned on screen or not).
    int FacesShown() const { return faces_; }

    void OnAgentReached(VirtualAgentBase& agent);

    Role GraphRole() const override { return Role::Watcher; }
    void InitWithGraph(AgentManager& manager) override;
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "ExpressionManager"; }

private:
    bool registered_ = false;
    int faces_ = 0;
};

}  // namespace PassengerOrvellan
