/*
 * Hands out linked nodes in rotation, keeping the wait and the index on the selector, so all
 * agents asking it share both.
 */
#include "simulation/VirtualFixedNodeSelector.h"

#include "engine/Time.h"
#include "util/IListExtensions.h"

namespace PassengerOrvellan::VirtualNodeSelectors {

VirtualNodes::VirtualNode* VirtualFixedNodeSelector::GetNextNode(VirtualNodes::VirtualNode::VirtualAgentBase&) {
    if (timeToWait != 0.0f) {
        const double now = engine::Time::time();
        if (m_StartTime == 0.0) {
            m_StartTime = now + timeToWait;
            return nullptr;
        }
        if (!(now > m_StartTime)) return nullptr;
        // Cleared before the lookup, so a null candidate list still uses up the wait and the next
        // request starts another.
        m_StartTime = 0.0;
    }
    const auto* candidates = GetLinkedNodeData();
    if (!candidates) return nullptr;
    Core::Extensions::IListExtensions::Next(*candidates, m_NodeIndex);
    return (*candidates)[static_cast<std::size_t>(m_NodeIndex)].node;
}

}  // namespace PassengerOrvellan::VirtualNodeSelectors
