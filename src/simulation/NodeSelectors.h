// The authored selectors, placed on a node's object. The agent manager turns
// each kind into its logic selector (fixed, random, least occupied); a node
// object without one becomes a sink.
//
// Scene-side rules: the same choices as the logic selectors, over the node
// components, with the component's own enabled flag as the switch.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "simulation/Node.h"

namespace PassengerOrvellan::Nodes {

// One candidate of a scene-side choice.
struct NodeData {
    Node* node = nullptr;
    float weightOverride = 0.0f;
    NodeData() = default;
    NodeData(Node* node, float value) : node(node), weightOverride(value < 0.0f ? 0.0f : value) {}
};

class Node::NodeSelectorBase : public engine::Component {
public:
    using Predicate = bool (*)(Node& linked);

    virtual Node* GetNextNode(AgentBase& agent) {
        (void)agent;
        return nullptr;
    }
    const std::vector<NodeData>* GetLinkedNodeData(Predicate mayReach);
    const std::vector<NodeData>* GetLinkedNodeData() { return GetLinkedNodeData(&StandardMayReach); }
    const std::vector<Node*>* GetLinkedNodes();
    static bool StandardMayReach(Node& linked) { return linked.m_TerminalNode && linked.m_TerminalNode->MayReach(); }

    std::string_view typeName() const override { return "NodeSelectorBase"; }

private:
    bool Fill(Predicate mayReach, std::vector<NodeData>& out);
    std::vector<NodeData> m_Candidates, m_LinkScratch;
    std::vector<Node*> m_Links;
};

}  // namespace PassengerOrvellan::Nodes

namespace PassengerOrvellan::NodeSelectors {

class FixedNodeSelector : public engine::Cloneable<FixedNodeSelector, Nodes::Node::NodeSelectorBase> {
public:
    float timeToWait = 0.0f;
    double m_StartTime = 0.0;
    int m_NodeIndex = 0;
    Nodes::Node* GetNextNode(Nodes::Node::AgentBase& agent) override;
    std::string_view typeName() const override { return "FixedNodeSelector"; }
};

class RandomNodeSelector : public engine::Cloneable<RandomNodeSelector, Nodes::Node::NodeSelectorBase> {
public:
    float maxTimeToWait = 0.0f;
    double m_StartTime = 0.0;
    Nodes::Node* GetNextNode(Nodes::Node::AgentBase& agent) override;
    std::string_view typeName() const override { return "RandomNodeSelector"; }

private:
    std::vector<float> m_Weights;
};

class MinimunTargetedAgentsNodeSelectorBase : public Nodes::Node::NodeSelectorBase {
public:
    // Also logs "linkedNodeData.Count:" with the number of candidates.
    Nodes::Node* GetNextNode(Nodes::Node::AgentBase& agent) override;
    std::string_view typeName() const override { return "MinimunTargetedAgentsNodeSelectorBase"; }
};

class MinimunTargetedAgentsNodeSelector
    : public engine::Cloneable<MinimunTargetedAgentsNodeSelector, MinimunTargetedAgentsNodeSelectorBase> {
public:
    std::string_view typeName() const override { return "MinimunTargetedAgentsNodeSelector"; }
};

}  // namespace PassengerOrvellan::NodeSelectors
