// VirtualNode: one place of the station's logic graph (a queue slot, a counter,
// a seat, a stop, a road segment). Nodes are linked into a directed graph; a
// node that lets agents move on owns a selector that picks, per agent and per
// attempt, which linked node comes next. A node without a selector is a sink:
// agents arriving there are removed.
//
// Lines: a chain of nodes following each other through their first link is a
// line (a queue); the node ending it (`breakLine`) is its terminal. Capacity of
// a whole line is counted on its terminal (`m_TargetedAgents`); capacity of any
// other node counts the agents heading for it (`m_CurrentTargetedAgents`).
//
// Nested here, defined in their own files: VirtualNodeSelectorBase (the
// selectors' base, VirtualNodeSelectorBase.h) and VirtualAgentBase (the logic
// agents' base, VirtualAgentBase.h). Depends on the engine (scene object
// references, log, random source) and the area component for random points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/SceneObject.h"
#include "simulation/AgentEvent.h"

namespace PassengerOrvellan::MeshCreator {
class AreaMeshCreator;
}
namespace PassengerOrvellan::Entities {
class NodeEntity;
}

namespace PassengerOrvellan::VirtualNodes {

class VirtualNode;

// One candidate of a choice: a linked node and its weight override (0: none).
struct VirtualNodeData {
    VirtualNode* node = nullptr;
    float weightOverride = 0.0f;

    VirtualNodeData() = default;
    // A negative override is not stored.
    VirtualNodeData(VirtualNode* node, float value) : node(node), weightOverride(value < 0.0f ? 0.0f : value) {}
};

class VirtualNode {
public:
    class VirtualNodeSelectorBase;
    class VirtualAgentBase;

    VirtualNode(Entities::NodeEntity* entity, const glm::vec3& position, engine::SceneObject* parent);
    virtual ~VirtualNode();
    VirtualNode(const VirtualNode&) = delete;
    VirtualNode& operator=(const VirtualNode&) = delete;

    engine::ComponentRef<MeshCreator::AreaMeshCreator> areaMesh;
    glm::vec3 position{0.0f};
    float weight = 1.0f;
    AgentEvent<VirtualAgentBase> agentReached;
    AgentEvent<VirtualAgentBase> agentLeft;
    int agentCount = 0;  // capacity, 0 = unlimited
    bool breakLine = false;
    std::vector<VirtualNode*> linkedNodes;
    std::vector<float> linkedNodeWeightOverrides;  // empty: none authored
    bool mayReach = true;
    bool inverseAgentForward = false;
    std::unique_ptr<VirtualNodeSelectorBase> virtualNodeSelectorBase;
    engine::ObjectRef parentGo;
    bool activeInHierarchy = true;
    bool active = true;
    // Whether parentGo is there and active in the hierarchy, as the agent
    // manager last looked (while the scene's activity version stays, it holds).
    bool parentActive = false;
    bool parentActiveKnown = false;
    std::string name;

    VirtualNode* m_TerminalNode = nullptr;
    // Agents whose current node is this one, nearest first once the node has
    // been updated: index 0 is the head of the queue.
    std::vector<VirtualAgentBase*> m_CurrentTargetedAgents;
    // How many of them are vehicles (the agents keep it as they join and leave).
    int m_vehicleCount = 0;
    // On a terminal: every agent whose current node belongs to its line, in order of entry.
    std::vector<VirtualAgentBase*> m_TargetedAgents;
    VirtualNodeSelectorBase* m_NodeSelector = nullptr;
    Entities::NodeEntity* m_Entity = nullptr;

    // The selector's answer for this agent now; none without a selector.
    VirtualNode* GetNextNode(VirtualAgentBase& agent);
    // A uniformly random point of the node's area in world coordinates, or
    // `position` when the node has no area.
    glm::vec3 GetRandomPointInNodeArea() const;
    int GetAgentsCount() const { return static_cast<int>(m_CurrentTargetedAgents.size()); }
    // Agents in this node's line (its terminal's list); 0 before Init.
    int GetTerminalAgentsCount() const;
    VirtualAgentBase* GetFirstAgent() const { return m_CurrentTargetedAgents.front(); }
    bool IsTerminal() const { return m_TerminalNode == this; }

    // Asked of a terminal: may another agent usefully enter this line?
    virtual bool MayReach();
    // Resolves the terminal and puts the selector in effect; once, after the
    // whole graph has been copied.
    void Init();
    // Once per logic tick while agents head here (the manager skips an empty
    // node): they recompute their remaining distance and the queue is put in
    // order, nearest first.
    virtual void Tick();

    // Has a capacity and holds that many agents in the list given.
    bool IsFull(const std::vector<VirtualAgentBase*>& agents) const {
        return agentCount > 0 && static_cast<int>(agents.size()) >= agentCount;
    }
};

}  // namespace PassengerOrvellan::VirtualNodes
