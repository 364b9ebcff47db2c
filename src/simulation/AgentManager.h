// AgentManager: owns the traffic simulation. When the station scene is created
// it turns the authored nodes under "Environment" into the logic graph, wires
// spawn points, counters and parking spaces to it (NodeGraphClient) and
// removes the node objects; from then on it runs one logic tick per frame.
//
// It keeps the registry: every logic node, passenger and vehicle has an id
// from one counter (creation order, never reused) and an entry binding its
// logic object to its scene object. Dropping entries is deferred to the start
// of the next tick, so nothing is removed while a walk runs.
//
// One frame (update):
//   1. copy hidden nodes that became active, when UpdateNode() asked for it
//   2. drop the entries queued by RemoveEntityById
//   3. tick every node, then every passenger, then every vehicle (id order)
//   4. update every vehicle's presentation, refresh every node's activity
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Bounds.h"
#include "engine/SceneObject.h"
#include "simulation/AgentTick.h"
#include "simulation/Entities.h"
#include "simulation/EntityRegistry.h"
#include "simulation/VirtualNode.h"
#include "util/Singleton.h"

namespace PassengerOrvellan::Nodes {
class Node;
}

namespace PassengerOrvellan {

class AgentManager : public Core::Utilities::Singleton<AgentManager> {
public:
    EntityRegistry<Entities::PassagerEntity> passagerEntities;
    EntityRegistry<Entities::TransportEntity> transportEntities;
    EntityRegistry<Entities::NodeEntity> nodeEntities;
    int _EntityID = 0;
    std::vector<int> _removeIDs;
    std::vector<engine::ComponentRef<Nodes::Node>> _hideNodes;
    bool isUpdateNode = false;
    engine::ObjectRef Environment;

    // The forced tutorial runs: vehicles stand longer at the boarding stop.
    bool guideRunning = false;

    Entities::NodeEntity& CreateNode(const glm::vec3& position, engine::SceneObject* parent);
    Entities::PassagerEntity& CreatePassager(engine::SceneObject& sceneObject);
    Entities::TransportEntity& CreateTransport(engine::SceneObject& sceneObject, int parentId,
                                               engine::SceneObject* spawner, bool isCar);

    Entities::PassagerEntity* GetPassagerById(int id) const { return passagerEntities.Find(id); }
    Entities::TransportEntity* GetTransportById(int id) const { return transportEntities.Find(id); }
    Entities::NodeEntity* GetNodeById(int id) const { return nodeEntities.Find(id); }
    // The logic node of an authored node, or null.
    VirtualNodes::VirtualNode* GetVirtualNode(const Nodes::Node& node) const;

    // Queued: the entry is dropped at the start of the next tick.
    void RemoveEntityById(int id);
    // Nodes inside objects shown since the graph was built join it at the next tick.
    void UpdateNode() { isUpdateNode = true; }

    // The agent's box: its collider's world bounds.
    engine::Bounds BoundsOf(const Entities::SceneObjectEntity& entity) const;

    // One whole frame of the simulation with this game time and step.
    void Step(double time, float deltaTime);

    void onCreate() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "AgentManager"; }

private:
    void BuildGraph();
    // Copies an authored node into its logic node; true when the node's
    // object must stay in the scene (a spawn point or counter shares it).
    bool copyNodeToVirtualNode(Nodes::Node& node);
    void ApplyGraphUpdate();
    void DropRemoved();
    void RefreshNodeActivity();
    // Step 3's agents of one kind, each once.
    void TickAgents(const VirtualNodes::AgentTick& tick, bool vehicles);

    // Every logic node in id order, beside the registry: the tick's walks over
    // the nodes read one array instead of each entry and its node.
    std::vector<VirtualNodes::VirtualNode*> m_nodes;
    std::vector<int> m_dropping;                                        // the batch being dropped (sorted)
    std::vector<VirtualNodes::VirtualNode::VirtualAgentBase*> m_queue;  // the queue being ticked
    std::uint64_t m_tickNumber = 0;
    std::uint64_t m_activityVersion = 0;  // the scene's, as of the last node activity refresh
    bool m_built = false;
};

}  // namespace PassengerOrvellan
