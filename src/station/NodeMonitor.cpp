/*
 * Lowers the refuelling count by one for each arrival at a single logic node. The node is resolved
 * from the graph or, failing that, at start, and the handler stays registered until destruction.
 */
#include "station/NodeMonitor.h"

#include "engine/Log.h"
#include "flow/GameManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Node.h"

namespace PassengerOrvellan {

void NodeMonitor::InitWithGraph(AgentManager& manager) {
    m_TargetNode = TargetNode ? manager.GetVirtualNode(*TargetNode.get()) : nullptr;
}

void NodeMonitor::start() {
    // A monitor made after the graph was built resolves its node now.
    if (!m_TargetNode)
        if (AgentManager* manager = AgentManager::instance()) InitWithGraph(*manager);
    if (!m_TargetNode) {
        engine::Log::error("NodeMonitor " + sceneObject().name() +
                           ": no target node; refuelling cars are not counted out");
        return;
    }
    m_TargetNode->agentReached.Add<&NodeMonitor::OnReached>(this);
    registered_ = true;
}

void NodeMonitor::onDestroy() {
    // The flag is set only once a handler was added, so a monitor that found no node never
    // dereferences the null pointer here.
    if (registered_ && AgentManager::instance()) m_TargetNode->agentReached.Remove<&NodeMonitor::OnReached>(this);
    registered_ = false;
}

void NodeMonitor::OnReached(VirtualNodes::VirtualNode::VirtualAgentBase&) {
    if (GameManager* gm = GameManager::instance()) --gm->CarJiaYouCount;
}

}  // namespace PassengerOrvellan
