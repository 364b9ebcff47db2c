// Scene-side rules of the authored nodes and selectors (see Node.h).
#include "simulation/Node.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "simulation/AgentManager.h"
#include "simulation/Agents.h"
#include "simulation/AreaMeshCreator.h"
#include "simulation/NodeSelectors.h"
#include "util/IListExtensions.h"

namespace PassengerOrvellan::Nodes {

namespace {
constexpr int kTerminalSearchLimit = 1000;

// The wait shared by the fixed and random selectors: true while it runs.
bool waiting(double& startTime, float length) {
    const double now = engine::Time::time();
    // Zero marks that no wait is running, so length matters only to the call that starts one. With
    // length 2 at time 10 the end is 12: calls return true up to and including 12, and the first
    // later call clears the mark and returns false.
    if (startTime == 0.0) {
        startTime = now + length;
        return true;
    }
    if (!(now > startTime)) return true;
    startTime = 0.0;
    return false;
}
}  // namespace

void Node::start() {
    ResolveTerminal();
    m_NodeSelector = sceneObject().getComponent<NodeSelectorBase>();
}

// The terminal is the first breakLine node along the first links: in A -> B -> C with C marked, A
// resolves to C. Without a marked node the last one reached counts, either at a missing link or
// just before the chain returns to this node.
void Node::ResolveTerminal() {
    m_TerminalNode = this;
    Node* node = this;
    for (int steps = 0; !node->breakLine; ++steps) {
        if (steps >= kTerminalSearchLimit) {
            engine::Log::error("循环了1000次还是没找到中断点,name:" + sceneObject().name());
            break;
        }
        Node* first = node->linkedNodes.empty() ? nullptr : node->linkedNodes.front().get();
        if (!first || first == this) break;
        node = first;
        m_TerminalNode = node;
    }
}

void Node::fixedUpdate() {
    if (AgentManager::instanceExists()) return;
    auto& q = m_CurrentTargetedAgents;
    // Insertion sort by ascending distance: cheap when the order has barely changed since the last
    // step, and agents at equal distances keep their order. Index 0 ends up nearest.
    for (std::size_t i = 1; i < q.size(); ++i) {
        AgentBase* agent = q[i];
        const float d = agent->distanceToCurrentNode();
        std::size_t j = i;
        for (; j > 0 && q[j - 1]->distanceToCurrentNode() > d; --j) q[j] = q[j - 1];
        q[j] = agent;
    }
}

Node* Node::GetNextNode(AgentBase& agent) {
    if (!m_NodeSelector || !m_NodeSelector->enabled()) return nullptr;
    return m_NodeSelector->GetNextNode(agent);
}

glm::vec3 Node::GetRandomPointInNodeArea() const {
    if (const auto* area = areaMesh.get()) return area->GetRandomPoint();
    return sceneObject().transform().position();
}

int Node::GetAgentsCount() const {
    return m_TerminalNode ? static_cast<int>(m_TerminalNode->m_TargetedAgents.size()) : 0;
}

// A line's end stays open while the lines ahead have more free places than agents already targeted
// here. With capacities 5 and 4 holding 3 each, 2 + 1 = 3 places are free: two agents here leave
// 1, so true; three leave 0, and the mayReach flag decides. An agentCount of 0 means no limit and
// settles it at once.
bool Node::MayReach() {
    if (!breakLine || !m_NodeSelector) return true;
    // GetLinkedNodes() hands Fill() no reach test, so the question stops one step ahead instead of
    // recursing through the graph.
    const auto* links = m_NodeSelector->GetLinkedNodes();
    if (!links) return mayReach;
    int freePlaces = 0;
    for (Node* link : *links) {
        const Node* terminal = link->m_TerminalNode;
        if (!terminal || !terminal->sceneObject().activeInHierarchy()) continue;
        if (terminal->agentCount == 0) return true;
        freePlaces += terminal->agentCount - static_cast<int>(terminal->m_TargetedAgents.size());
    }
    if (freePlaces - static_cast<int>(m_TargetedAgents.size()) > 0) return true;
    return mayReach;
}

// ---- selectors ----

bool Node::NodeSelectorBase::Fill(Predicate mayReach, std::vector<NodeData>& out) {
    out.clear();
    if (!enabled()) return false;
    Node* node = sceneObject().getComponent<Node>();
    if (!node) return false;
    const auto& overrides = node->linkedNodeWeightOverrides;
    for (std::size_t i = 0; i < node->linkedNodes.size(); ++i) {
        Node* linked = node->linkedNodes[i].get();
        if (!linked || !linked->sceneObject().activeInHierarchy()) continue;
        if (node->breakLine) {
            const Node* terminal = linked->m_TerminalNode;
            if (!terminal) {
                engine::Log::error("点损坏:" + linked->sceneObject().name());
                continue;
            }
            if (terminal->IsFull(terminal->m_TargetedAgents)) continue;
            if (mayReach && !mayReach(*linked)) continue;
        }
        // A node inside a line has its own limit on the agents heading to it right now; terminals
        // skip this test.
        if (linked->m_TerminalNode != linked && linked->IsFull(linked->m_CurrentTargetedAgents)) continue;
        out.emplace_back(linked, i < overrides.size() ? overrides[i] : 0.0f);
    }
    return !out.empty();
}

const std::vector<NodeData>* Node::NodeSelectorBase::GetLinkedNodeData(Predicate mayReach) {
    return Fill(mayReach, m_Candidates) ? &m_Candidates : nullptr;
}

const std::vector<Node*>* Node::NodeSelectorBase::GetLinkedNodes() {
    // A separate buffer is needed because the reach test that runs while m_Candidates is being
    // filled can come back to this same selector, when a breakLine node links into its own line.
    if (!Fill(nullptr, m_LinkScratch)) return nullptr;
    m_Links.clear();
    for (const auto& data : m_LinkScratch) m_Links.push_back(data.node);
    return &m_Links;
}

}  // namespace PassengerOrvellan::Nodes

namespace PassengerOrvellan::NodeSelectors {

Nodes::Node* FixedNodeSelector::GetNextNode(Nodes::Node::AgentBase&) {
    // The timer belongs to the selector, not to the agent, so agents asking here share one wait.
    if (timeToWait != 0.0f && Nodes::waiting(m_StartTime, timeToWait)) return nullptr;
    const auto* candidates = GetLinkedNodeData();
    if (!candidates) return nullptr;
    // m_NodeIndex survives between calls but indexes the filtered list, so the same index can mean
    // another link once lines fill or empty.
    Core::Extensions::IListExtensions::Next(*candidates, m_NodeIndex);
    return (*candidates)[static_cast<std::size_t>(m_NodeIndex)].node;
}

Nodes::Node* RandomNodeSelector::GetNextNode(Nodes::Node::AgentBase& agent) {
    if (maxTimeToWait != 0.0f) {
        // The length is drawn once per wait; while one runs, waiting() ignores the 0 passed here.
        const float wait = m_StartTime == 0.0 ? engine::Random::shared().range(0.0f, maxTimeToWait) : 0.0f;
        if (Nodes::waiting(m_StartTime, wait)) return nullptr;
    }
    const auto* candidates = GetLinkedNodeData();
    if (!candidates) return nullptr;
    m_Weights.clear();
    float sum = 0.0f;
    for (const auto& candidate : *candidates) {
        m_Weights.push_back(agent.GetWeight(candidate));
        sum += m_Weights.back();
    }
    if (!(sum > 0.0f)) {
        engine::Log::error("WeightSum should be a positive value: " + sceneObject().name());
        return nullptr;
    }
    const int index =
        Core::Extensions::IListExtensions::WeightedSelectionIndex(m_Weights, sum, [](float w) { return w; });
    return (*candidates)[static_cast<std::size_t>(index)].node;
}

Nodes::Node* MinimunTargetedAgentsNodeSelectorBase::GetNextNode(Nodes::Node::AgentBase&) {
    const auto* candidates = GetLinkedNodeData();
    engine::Log::info("linkedNodeData.Count:" + std::to_string(candidates ? candidates->size() : 0));
    if (!candidates) return nullptr;
    Nodes::Node* best = nullptr;
    std::size_t fewest = 0;
    for (const auto& candidate : *candidates) {
        const Nodes::Node* terminal = candidate.node->m_TerminalNode;
        if (!terminal || !terminal->sceneObject().activeInHierarchy()) continue;
        const std::size_t count = terminal->m_TargetedAgents.size();
        // The strict comparison keeps the earliest link on a tie: counts 3, 2, 2 pick the second.
        if (!best || count < fewest) {
            best = candidate.node;
            fewest = count;
        }
    }
    return best;
}

}  // namespace PassengerOrvellan::NodeSelectors
