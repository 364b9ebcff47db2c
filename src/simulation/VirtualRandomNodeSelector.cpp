/*
 * Holds back requests until a random wait has run out, then draws one candidate by weight. The
 * wait belongs to the selector, so all agents asking it share one clock.
 */
#include "simulation/VirtualRandomNodeSelector.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "simulation/VirtualAgentBase.h"
#include "util/IListExtensions.h"

namespace PassengerOrvellan::VirtualNodeSelectors {

VirtualNodes::VirtualNode* VirtualRandomNodeSelector::GetNextNode(VirtualNodes::VirtualNode::VirtualAgentBase& agent) {
    if (maxTimeToWait != 0.0f) {
        const double now = engine::Time::time();
        // The first request only starts the wait. It is cleared before candidates are looked up,
        // so a request that then finds no link leads to a fresh wait.
        if (m_StartTime == 0.0) {
            m_StartTime = now + engine::Random::shared().range(0.0f, maxTimeToWait);
            return nullptr;
        }
        if (!(now > m_StartTime)) return nullptr;
        m_StartTime = 0.0;
    }
    const auto* candidates = GetLinkedNodeData();
    if (!candidates) return nullptr;
    m_Weights.clear();
    float sum = 0.0f;
    for (const auto& candidate : *candidates) {
        m_Weights.push_back(agent.GetWeight(candidate));
        sum += m_Weights.back();
    }
    // Written as a negation so that a NaN sum is refused too.
    if (!(sum > 0.0f)) {
        // Authored weights of 0 everywhere: a content fault. The agent waits
        // rather than the game stopping.
        engine::Log::error("WeightSum should be a positive value: " + Node().name);
        return nullptr;
    }
    const int index =
        Core::Extensions::IListExtensions::WeightedSelectionIndex(m_Weights, sum, [](float w) { return w; });
    // Weights were pushed in candidate order, so the index fits both lists.
    return (*candidates)[static_cast<std::size_t>(index)].node;
}

}  // namespace PassengerOrvellan::VirtualNodeSelectors
