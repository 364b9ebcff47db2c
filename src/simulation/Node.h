// Node: the authored form of a logic node, a component designers place under
// the "Environment" object. At start the agent manager copies every node into
// the logic graph (VirtualNode) and removes the node objects; see
// AgentManager. Nested, in their own files: NodeSelectorBase (the authored
// selectors, NodeSelectors.h) and AgentBase (the authored agents, Agents.h).
//
// Left running in a scene without the agent manager, nodes, selectors and
// agents also move agents on their own, every physics step: authoring tools
// and test scenes then behave like the station. These scene-side rules follow
// the logic layer except where noted on each operation: no off-screen
// thinning, no queue-head delay, distances measured without rounding, a
// node's count taken from its line, spacing by collider depth.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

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

    // Scene-side rules. The answer of this node's selector component (none
    // while it is switched off, or without one).
    Node* GetNextNode(AgentBase& agent);
    glm::vec3 GetRandomPointInNodeArea() const;
    // The agents of this node's line (its terminal's list).
    int GetAgentsCount() const;
    bool IsTerminal() const { return m_TerminalNode == this; }
    bool IsFull(const std::vector<AgentBase*>& agents) const {
        return agentCount > 0 && static_cast<int>(agents.size()) >= agentCount;
    }
    // As VirtualNode::MayReach, over the scene-side lists.
    bool MayReach();
    // Resolves the terminal through first links (a chain that never ends is
    // cut, as the logic layer does, rather than looping for ever).
    void ResolveTerminal();

    void start() override;
    // Puts the agents heading here in order of their own stored distances.
    void fixedUpdate() override;
    std::string_view typeName() const override { return "Node"; }

private:
    int m_VirtualNodeID = -1;
};

}  // namespace PassengerOrvellan::Nodes
