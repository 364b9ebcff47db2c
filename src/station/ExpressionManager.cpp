/*
 * Shows an expression effect over agents arriving at the listed nodes. InitWithGraph resolves the
 * nodes, start subscribes to their arrivals, and OnAgentReached picks the picture from the name of
 * the node reached.
 */
#include "station/ExpressionManager.h"

#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "simulation/AgentManager.h"
#include "simulation/Entities.h"
#include "simulation/Node.h"
#include "simulation/VirtualAgentBase.h"
#include "station/AngryManager.h"

namespace PassengerOrvellan {

// Unresolved nodes are dropped, so the result can be shorter than angryNodesList and its entries
// are never null.
void ExpressionManager::InitWithGraph(AgentManager& manager) {
    m_angryNodesList.clear();
    for (const auto& node : angryNodesList)
        if (node)
            if (VirtualNodes::VirtualNode* logic = manager.GetVirtualNode(*node.get()))
                m_angryNodesList.push_back(logic);
}

void ExpressionManager::start() {
    if (m_angryNodesList.empty() && !angryNodesList.empty())
        if (AgentManager* manager = AgentManager::instance()) InitWithGraph(*manager);
    for (VirtualNodes::VirtualNode* node : m_angryNodesList)
        node->agentReached.Add<&ExpressionManager::OnAgentReached>(this);
    registered_ = true;
}

void ExpressionManager::onDestroy() {
    // The handlers are removed only while the agent manager, which owns the nodes, still exists.
    if (!registered_ || !AgentManager::instance()) return;
    for (VirtualNodes::VirtualNode* node : m_angryNodesList)
        node->agentReached.Remove<&ExpressionManager::OnAgentReached>(this);
}

void ExpressionManager::OnAgentReached(VirtualAgentBase& agent) {
    if (!agent.currentNode) return;
    engine::SceneObject* body = agent.entity ? agent.entity->sceneObject.get() : nullptr;
    if (!body) return;
    // Counted only for an agent that has a node and a body.
    ++faces_;
    const std::string picture = AngryManager::GetPicNameByNodeName(agent.currentNode->name);
    EffectsManager::instance().SpawnParticleExpressionEffect(*body, ParticleName::Angry, picture);
}

}  // namespace PassengerOrvellan
