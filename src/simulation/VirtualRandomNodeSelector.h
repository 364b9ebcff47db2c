// Weighted random choice over the available links, after an optional random
// wait of up to maxTimeToWait. Each candidate's weight is the requesting
// agent's (VirtualAgent::GetWeight: the node's weight or override, favouring
// places the agent has not visited lately).
#pragma once

#include <vector>

#include "simulation/VirtualNodeSelectorBase.h"

namespace PassengerOrvellan::VirtualNodeSelectors {

class VirtualRandomNodeSelector : public VirtualNodes::VirtualNode::VirtualNodeSelectorBase {
public:
    VirtualRandomNodeSelector(Entities::NodeEntity* entity, bool enable) : VirtualNodeSelectorBase(entity, enable) {}

    float maxTimeToWait = 0.0f;
    double m_StartTime = 0.0;  // end of the running wait, 0 when none

    VirtualNodes::VirtualNode* GetNextNode(VirtualNodes::VirtualNode::VirtualAgentBase& agent) override;

private:
    std::vector<float> m_Weights;
};

}  // namespace PassengerOrvellan::VirtualNodeSelectors
