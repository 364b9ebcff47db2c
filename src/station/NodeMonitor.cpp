/*
 * Subscribes to a logic node's agentReached and lowers CarJiaYouCount by one per arrival,
 * balancing the increment InitialSpawnPoint makes for each refuelling car.
 */
#include "station/NodeMonitor.h"

#include "engine/Log.h"
#include "flow/GameManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Node.h"

namespace PassengerOrvellan {

void NodeMonitor::start() {
    AgentManager* manager = AgentManager::instance();
    m_TargetNode = manager && TargetNode ? manager->GetVirtualNode(*TargetNode.get()) : nullptr;
    if (!m_TargetNode) {
        engine::Log::error("NodeMonitor " + sceneObject().name() +
                           ": no target node; refuelling cars are not counted out");
        return;
    }
    m_TargetNode->agentReached.Add<&NodeMonitor::OnReached>(this);
}

// m_TargetNode is a raw pointer, so it is left alone once the agent manager has gone.
void NodeMonitor::onDestroy() {
    if (m_TargetNode && AgentManager::instance()) m_TargetNode->agentReached.Remove<&NodeMonitor::OnReached>(this);
}

void NodeMonitor::OnReached(VirtualNodes::VirtualNode::VirtualAgentBase&) {
    if (GameManager* gm = GameManager::instance()) --gm->CarJiaYouCount;
}

}  // namespace PassengerOrvellan
