/*
 * Ranks the candidates by the agent list of their terminal, so a line of several nodes is compared
 * as a whole.
 */
#include "simulation/VirtualMinimunTargetedAgentsNodeSelector.h"

namespace PassengerOrvellan::VirtualNodeSelectors {

VirtualNodes::VirtualNode* VirtualMinimunTargetedAgentsNodeSelectorBase::GetNextNode(
    VirtualNodes::VirtualNode::VirtualAgentBase&) {
    const auto* candidates = GetLinkedNodeData();
    if (!candidates) return nullptr;
    VirtualNodes::VirtualNode* best = nullptr;
    std::size_t fewest = 0;
    for (const auto& candidate : *candidates) {
        const VirtualNodes::VirtualNode* terminal = candidate.node->m_TerminalNode;
        if (!terminal || !terminal->activeInHierarchy) continue;
        const std::size_t count = terminal->m_TargetedAgents.size();
        // `fewest` starts at 0, so `best` being null is what admits the first candidate; counts 3,
        // 1, 1 pick the second link.
        if (!best || count < fewest) {
            best = candidate.node;
            fewest = count;
        }
    }
    return best;
}

}  // namespace PassengerOrvellan::VirtualNodeSelectors
