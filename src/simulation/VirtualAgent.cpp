#include "simulation/VirtualAgent.h"

#include "simulation/AgentAnimation.h"
#include "simulation/Entities.h"

namespace PassengerOrvellan::VirtualAgents {

VirtualAgent::VirtualAgent(Entities::SceneObjectEntity& entity) : VirtualAgentBase(entity) {
    m_NodesReached.reserve(kNodesReachedLimit + 1);
    if (engine::SceneObject* object = entity.sceneObject.get()) m_Animator = FindAnimator(*object);
}

float VirtualAgent::GetWeight(const VirtualNodes::VirtualNodeData& nodeData) const {
    const float w = nodeData.weightOverride != 0.0f ? nodeData.weightOverride : nodeData.node->weight;
    int occurrences = 0;
    int last = -1;
    for (std::size_t i = 0; i < m_NodesReached.size(); ++i) {
        if (m_NodesReached[i] != nodeData.node) continue;
        ++occurrences;
        last = static_cast<int>(i);
    }
    float scale = 1.0f;
    for (int i = 0; i < occurrences; ++i) scale *= nodeWeightScale;
    return w * scale * static_cast<float>(static_cast<int>(m_NodesReached.size()) - last);
}

void VirtualAgent::Tick(const VirtualNodes::AgentTick& tick) {
    // m_Run tells whether the agent moved during its last processed tick; an
    // off-screen tick it skips keeps the flag, or those queued behind it,
    // ticking on other ticks, would never see their head walk on.
    const bool ran = m_Run;
    m_Run = false;
    VirtualAgentBase::Tick(tick);
    if (m_SlowFrameCoefficient != 1) m_Run = ran;  // skipped
    if (m_Animator && !isAnimatorControlMove && !removed()) SetRunFlag(*m_Animator, m_Run);
}

void VirtualAgent::OnMove() {
    if (!isAnimatorControlMove) m_Run = true;
}

void VirtualAgent::HandleDestinationReached() {
    VirtualAgentBase::HandleDestinationReached();
    m_NodesReached.push_back(currentNode);
    if (m_NodesReached.size() > kNodesReachedLimit) m_NodesReached.clear();
}

}  // namespace PassengerOrvellan::VirtualAgents
