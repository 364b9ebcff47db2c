// Node: the authored form of a logic node, a component designers place under
// the "Environment" object. At start the agent manager copies every node into
// the logic graph (VirtualNode) and removes the node objects; see
// AgentManager. Nested, in their own files: NodeSelectorBase (the authored
// selectors, NodeSelectors.h) and AgentBase (the authored agents, Agents.h).
//
// These components are data only: the logic layer decides and moves every
// agent.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"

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

    std::string_view typeName() const override { return "Node"; }

private:
    int m_VirtualNodeID = -1;
};

}  // namespace PassengerOrvellan::Nodes
