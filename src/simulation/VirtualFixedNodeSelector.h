// The available links in turn, after an optional fixed wait: with timeToWait
// set, a request starts the wait and answers nothing until the wait is over;
// then one answer, and the next request starts a new wait. The rotating index
// survives between requests while the list it indexes is rebuilt each time,
// so with three links the first answer is the second link.
#pragma once

#include "simulation/VirtualNodeSelectorBase.h"

namespace PassengerOrvellan::VirtualNodeSelectors {

class VirtualFixedNodeSelector : public VirtualNodes::VirtualNode::VirtualNodeSelectorBase {
public:
    VirtualFixedNodeSelector(Entities::NodeEntity* entity, bool enable) : VirtualNodeSelectorBase(entity, enable) {}

    float timeToWait = 0.0f;
    double m_StartTime = 0.0;  // end of the running wait, 0 when none
    int m_NodeIndex = 0;

    VirtualNodes::VirtualNode* GetNextNode(VirtualNodes::VirtualNode::VirtualAgentBase& agent) override;
};

}  // namespace PassengerOrvellan::VirtualNodeSelectors
