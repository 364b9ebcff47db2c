// Node: the authored form of a logic node, a component designers place under
// the "Environment" object. At start the agent manager copies every node into
// the logic graph (VirtualNode) and removes the node objects; see
// AgentManager. Nested, in their own files: NodeSelectorBase (the authored
// selectors, NodeSelectors.h) and AgentBase (the authored agents, Agents.h).
//
// Left running in a scene without the agent manager, nodes, selectors and
// agents also move agents on their own, every physics step (the scene-side
// rules, NodeRules.cpp): authoring tools and test scenes then behave like the
// station, with the differences listed there.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "simulation/AgentEvent.h"

namespace PassengerOrvellan::MeshCreator {
class AreaMeshCreator;
}

namespace PassengerOrvellan::Nodes {

class Node : public engine::Cloneable<Node> {
public:
    class NodeSelectorBase;
    class AgentBase;

    engine::ComponentRef<MeshCreator::AreaMeshCreator> areaMesh;
    float weight = 1.0f;
    int agentCount = 0;
    bool breakLine = false;
    std::vector<engine::ComponentRef<Node>> linkedNodes;
    std::vector<float> linkedNodeWeightOverrides;
    bool mayReach = true;
    bool inverseAgentForward = false;

    // Id of the logic node, written when the graph is built; -1 before.
    int VirtualNodeID() const { return m_VirtualNodeID; }
    void SetVirtualNodeID(int id) { m_VirtualNodeID = id; }

    // Scene-side rules only.
    VirtualNodes::AgentEvent<AgentBase> agentReached;
    VirtualNodes::AgentEvent<AgentBase> agentLeft;
    Node* m_TerminalNode = nullptr;
    std::vector<AgentBase*> m_CurrentTargetedAgents;
    std::vector<AgentBase*> m_TargetedAgents;
    NodeSelectorBase* m_NodeSelector = nullptr;

    std::string_view typeName() const override { return "Node"; }

private:
    int m_VirtualNodeID = -1;
};

}  // namespace PassengerOrvellan::Nodes
