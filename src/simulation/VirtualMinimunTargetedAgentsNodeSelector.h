// The available link whose line holds the fewest agents, no wait; on equal
// counts the earlier link wins.
#pragma once

#include "simulation/VirtualNodeSelectorBase.h"

namespace PassengerOrvellan::VirtualNodeSelectors {

class VirtualMinimunTargetedAgentsNodeSelectorBase : public VirtualNodes::VirtualNode::VirtualNodeSelectorBase {
public:
    VirtualMinimunTargetedAgentsNodeSelectorBase(Entities::NodeEntity* entity, bool enable)
        : VirtualNodeSelectorBase(entity, enable) {}

    VirtualNodes::VirtualNode* GetNextNode(VirtualNodes::VirtualNode::VirtualAgentBase& agent) override;
};

class VirtualMinimunTargetedAgentsNodeSelector : public VirtualMinimunTargetedAgentsNodeSelectorBase {
public:
    using VirtualMinimunTargetedAgentsNodeSelectorBase::VirtualMinimunTargetedAgentsNodeSelectorBase;
};

}  // namespace PassengerOrvellan::VirtualNodeSelectors
