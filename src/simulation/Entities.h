// The agent manager's registry entries: every logic node, passenger and
// vehicle has an id and an entry binding its logic object to its scene object.
// The registry owns the entries, an entry owns its logic agent or node and its
// presentation object; the scene object belongs to its pool.
//
// Presentation objects (a passenger's looks and fare, a vehicle's load and
// doors) are the station's: they implement PassengerRole and TransportRole and
// are set on the entry by the spawner that made it.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/SceneObject.h"

namespace PassengerOrvellan {
class AgentManager;
}
namespace PassengerOrvellan::VirtualNodes {
class VirtualNode;
}
namespace PassengerOrvellan::VirtualAgents {
class VirtualAgent;
}

namespace PassengerOrvellan::Entities {

// What the manager asks of a passenger's presentation.
class PassengerRole {
public:
    virtual ~PassengerRole() = default;
    // The passenger's entry is being dropped (it left the station).
    virtual void OnRemoved() {}
};

// What the manager and a stopping vehicle's logic agent ask of the vehicle.
class TransportRole {
public:
    virtual ~TransportRole() = default;
    virtual void OnRemoved() {}
    // After every logic tick: passenger count and looks.
    virtual void UpdateTransport() {}
    virtual int CurPassenger() const { return 0; }
    virtual int MaxPassenger() const { return 0; }
    // Arrived at the unloading stop: let the passengers off at that node.
    virtual void GetOffPassenger(VirtualNodes::VirtualNode* getOffPassengerNode) { (void)getOffPassengerNode; }
    // Left a node: the vehicle's own drop-off stops.
    virtual void CloseDoors() {}
};

class EntityBase {
public:
    explicit EntityBase(int id) : id(id) {}
    virtual ~EntityBase() = default;
    EntityBase(const EntityBase&) = delete;
    EntityBase& operator=(const EntityBase&) = delete;

    const int id;
};

class SceneObjectEntity : public EntityBase {
public:
    SceneObjectEntity(int id, AgentManager& manager, engine::SceneObject& sceneObject);
    ~SceneObjectEntity() override;

    engine::ObjectRef sceneObject;
    std::unique_ptr<VirtualAgents::VirtualAgent> agent;
    AgentManager& manager;
};

class PassagerEntity : public SceneObjectEntity {
public:
    PassagerEntity(int id, AgentManager& manager, engine::SceneObject& sceneObject);
    ~PassagerEntity() override;

    std::unique_ptr<PassengerRole> passenger;
};

class TransportEntity : public SceneObjectEntity {
public:
    // A stopping vehicle agent when the object carries a TransportAgent, a plain one otherwise.
    TransportEntity(int id, AgentManager& manager, engine::SceneObject& sceneObject, int parentId,
                    engine::SceneObject* spawner, bool isCar);
    ~TransportEntity() override;

    // What the vehicle's Transport is made from: its kind (the spawn point's id),
    // the spawner and whether it is a car.
    const int parentId;
    const engine::ObjectRef spawner;
    const bool isCar;
    std::unique_ptr<TransportRole> transport;
};

class NodeEntity : public EntityBase {
public:
    NodeEntity(int id, const glm::vec3& position, engine::SceneObject* parent);
    ~NodeEntity() override;

    std::unique_ptr<VirtualNodes::VirtualNode> node;
};

}  // namespace PassengerOrvellan::Entities
