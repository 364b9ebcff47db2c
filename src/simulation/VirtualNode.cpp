/*
 * Resolves the line a node belongs to, judges whether that line can take more agents and keeps its
 * queue ordered. Init has to run before the rest is useful: it sets `m_TerminalNode` and
 * `m_NodeSelector`, which GetNextNode, MayReach and GetTerminalAgentsCount read. Tick then
 * reorders the agents heading for the node by their remaining distance.
 */
#include "simulation/VirtualNode.h"

#include <algorithm>

#include "engine/Log.h"
#include "simulation/AreaMeshCreator.h"
#include "simulation/Entities.h"
#include "simulation/VirtualAgentBase.h"
#include "simulation/VirtualNodeSelectorBase.h"

namespace PassengerOrvellan::VirtualNodes {

namespace {
constexpr int kTerminalSearchLimit = 1000;
constexpr std::size_t kAgentListCapacity = 32;
}  // namespace

VirtualNode::VirtualNode(Entities::NodeEntity* entity, const glm::vec3& position, engine::SceneObject* parent)
    : position(position), parentGo(parent), m_Entity(entity) {}

VirtualNode::~VirtualNode() = default;

VirtualNode* VirtualNode::GetNextNode(VirtualAgentBase& agent) {
    return m_NodeSelector ? m_NodeSelector->GetNextNode(agent) : nullptr;
}

glm::vec3 VirtualNode::GetRandomPointInNodeArea() const {
    if (const auto* area = areaMesh.get()) return area->GetRandomPoint();
    return position;
}

int VirtualNode::GetTerminalAgentsCount() const {
    return m_TerminalNode ? static_cast<int>(m_TerminalNode->m_TargetedAgents.size()) : 0;
}

// Compares the free places beyond this terminal with the agents already in its own line. Links
// with capacities 5 and 3 holding 4 and 1 agents give 3 free places: with 2 agents here one is
// left and the answer is true, with 3 it falls back to `mayReach`.
bool VirtualNode::MayReach() {
    if (!breakLine || !m_NodeSelector) return true;
    const auto* links = m_NodeSelector->GetLinkedNodes();
    if (!links) return mayReach;
    int freePlaces = 0;
    for (VirtualNode* link : *links) {
        const VirtualNode* terminal = link->m_TerminalNode;
        if (!terminal || !terminal->activeInHierarchy) continue;
        if (terminal->agentCount == 0) return true;
        freePlaces += terminal->agentCount - static_cast<int>(terminal->m_TargetedAgents.size());
    }
    if (freePlaces - static_cast<int>(m_TargetedAgents.size()) > 0) return true;
    return mayReach;
}

void VirtualNode::Init() {
    m_TerminalNode = this;
    if (!breakLine) {
        int steps = 0;
        VirtualNode* node = this;
        while (!node->breakLine) {
            if (++steps > kTerminalSearchLimit) {
                engine::Log::error("循环了1000次还是没找到中断点,name:" + name);
                break;
            }
            // A chain that ends, or leads back to the start, without a `breakLine` node makes the
            // last node reached the terminal. A loop that bypasses the start is only ended by the
            // step limit.
            if (node->linkedNodes.empty() || node->linkedNodes.front() == this || !node->linkedNodes.front()) break;
            node = node->linkedNodes.front();
            m_TerminalNode = node;
        }
    }
    // A plain pointer into the unique_ptr: replacing the owned selector after Init would leave it
    // dangling.
    m_NodeSelector = virtualNodeSelectorBase.get();
    // Room for a busy queue, so that warm ticks do not grow the lists.
    m_CurrentTargetedAgents.reserve(kAgentListCapacity);
    if (IsTerminal()) m_TargetedAgents.reserve(kAgentListCapacity);
}

void VirtualNode::Tick() {
    if (!activeInHierarchy || m_CurrentTargetedAgents.empty()) return;
    // All distances are refreshed before sorting, because the comparisons below read them.
    for (VirtualAgentBase* agent : m_CurrentTargetedAgents) agent->CalculateDistance();
    // Insertion sort: the queue is short and nearly in order from the last
    // tick, and this keeps equal distances where they were, without allocating.
    auto& q = m_CurrentTargetedAgents;
    for (std::size_t i = 1; i < q.size(); ++i) {
        VirtualAgentBase* agent = q[i];
        const float d = agent->distanceToCurrentNode();
        std::size_t j = i;
        for (; j > 0 && q[j - 1]->distanceToCurrentNode() > d; --j) q[j] = q[j - 1];
        q[j] = agent;
    }
    for (std::size_t i = 0; i < q.size(); ++i) q[i]->SetQueueIndexHint(static_cast<int>(i));
}

}  // namespace PassengerOrvellan::VirtualNodes
