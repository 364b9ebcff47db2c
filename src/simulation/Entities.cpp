/*
 * Binds each registry id to its logic object as the entry is built. The shared base stores the id,
 * scene object and manager first; the passenger and vehicle constructors then create an agent that
 * receives the entry itself. Destructors are defined here because the header only forward-declares
 * the agent and node types, and unique_ptr needs them complete to delete them.
 */
#include "simulation/Entities.h"

#include "simulation/Agents.h"
#include "simulation/VirtualAgent.h"
#include "simulation/VirtualTransportAgent.h"

namespace PassengerOrvellan::Entities {

SceneObjectEntity::SceneObjectEntity(int id, AgentManager& manager, engine::SceneObject& sceneObject)
    : EntityBase(id), sceneObject(&sceneObject), manager(manager) {}
SceneObjectEntity::~SceneObjectEntity() = default;

PassagerEntity::PassagerEntity(int id, AgentManager& manager, engine::SceneObject& sceneObject)
    : SceneObjectEntity(id, manager, sceneObject) {
    agent = std::make_unique<VirtualAgents::VirtualAgent>(*this);
}
PassagerEntity::~PassagerEntity() = default;

TransportEntity::TransportEntity(int id, AgentManager& manager, engine::SceneObject& sceneObject, int parentId,
                                 engine::SceneObject* spawner, bool isCar)
    : SceneObjectEntity(id, manager, sceneObject), parentId(parentId), spawner(spawner), isCar(isCar) {
    // The choice is made once, here: adding a TransportAgent to the scene object later does not
    // change the agent.
    if (sceneObject.getComponent<Agents::TransportAgent>()) {
        agent = std::make_unique<VirtualAgents::VirtualTransportAgent>(*this);
    } else {
        agent = std::make_unique<VirtualAgents::VirtualAgent>(*this);
    }
    agent->m_isVehicle = true;
}
TransportEntity::~TransportEntity() = default;

NodeEntity::NodeEntity(int id, const glm::vec3& position, engine::SceneObject* parent) : EntityBase(id) {
    node = std::make_unique<VirtualNodes::VirtualNode>(this, position, parent);
}
NodeEntity::~NodeEntity() = default;

}  // namespace PassengerOrvellan::Entities
