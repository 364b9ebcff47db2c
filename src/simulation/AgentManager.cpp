#include "simulation/AgentManager.h"

#include <algorithm>
#include <typeinfo>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "simulation/AreaMeshCreator.h"
#include "simulation/Node.h"
#include "simulation/NodeGraphClient.h"
#include "simulation/NodeSelectors.h"
#include "simulation/VirtualAgent.h"
#include "simulation/VirtualFixedNodeSelector.h"
#include "simulation/VirtualMinimunTargetedAgentsNodeSelector.h"
#include "simulation/VirtualRandomNodeSelector.h"

namespace PassengerOrvellan {

using VirtualNodes::VirtualNode;

namespace {

constexpr std::string_view kEnvironment = "Environment";

// The logic selector of an authored node: by the exact kind of its selector
// component; none (a sink) without one or for any other kind.
std::unique_ptr<VirtualNode::VirtualNodeSelectorBase> copySelector(const Nodes::Node& node,
                                                                   Entities::NodeEntity& entity) {
    const auto* authored = node.sceneObject().getComponent<Nodes::Node::NodeSelectorBase>();
    if (!authored) return nullptr;
    const bool enable = node.enabled();
    const std::type_info& kind = typeid(*authored);
    if (kind == typeid(NodeSelectors::FixedNodeSelector)) {
        auto s = std::make_unique<VirtualNodeSelectors::VirtualFixedNodeSelector>(&entity, enable);
        s->timeToWait = static_cast<const NodeSelectors::FixedNodeSelector*>(authored)->timeToWait;
        return s;
    }
    if (kind == typeid(NodeSelectors::MinimunTargetedAgentsNodeSelector))
        return std::make_unique<VirtualNodeSelectors::VirtualMinimunTargetedAgentsNodeSelector>(&entity, enable);
    if (kind == typeid(NodeSelectors::RandomNodeSelector)) {
        auto s = std::make_unique<VirtualNodeSelectors::VirtualRandomNodeSelector>(&entity, enable);
        s->maxTimeToWait = static_cast<const NodeSelectors::RandomNodeSelector*>(authored)->maxTimeToWait;
        return s;
    }
    return nullptr;
}

// Authored components that lose their node role when a spawn point or counter
// takes over the object: switched off for good (the object stays). True when
// a node component was among them.
bool retireNodeComponents(engine::SceneObject& object) {
    bool hadNode = false;
    for (auto* selector : object.getComponents<Nodes::Node::NodeSelectorBase>()) selector->setEnabled(false);
    for (auto* node : object.getComponents<Nodes::Node>()) {
        node->setEnabled(false);
        hadNode = true;
    }
    return hadNode;
}

NodeGraphClient* clientOnOrBelow(engine::SceneObject& object, NodeGraphClient::Role role) {
    for (auto* client : object.getComponentsInChildren<NodeGraphClient>(true))
        if (client->GraphRole() == role) return client;
    return nullptr;
}

engine::SceneObject& objectOf(NodeGraphClient& client) {
    return dynamic_cast<engine::Component&>(client).sceneObject();
}

}  // namespace

// ---- registry ----

Entities::NodeEntity& AgentManager::CreateNode(const glm::vec3& position, engine::SceneObject* parent) {
    auto& entity = nodeEntities.Add(std::make_unique<Entities::NodeEntity>(_EntityID++, position, parent));
    m_nodes.push_back(entity.node.get());
    return entity;
}

Entities::PassagerEntity& AgentManager::CreatePassager(engine::SceneObject& sceneObject) {
    return passagerEntities.Add(std::make_unique<Entities::PassagerEntity>(_EntityID++, *this, sceneObject));
}

Entities::TransportEntity& AgentManager::CreateTransport(engine::SceneObject& sceneObject, int parentId,
                                                         engine::SceneObject* spawner, bool isCar) {
    return transportEntities.Add(
        std::make_unique<Entities::TransportEntity>(_EntityID++, *this, sceneObject, parentId, spawner, isCar));
}

VirtualNode* AgentManager::GetVirtualNode(const Nodes::Node& node) const {
    const auto* entity = GetNodeById(node.VirtualNodeID());
    return entity ? entity->node.get() : nullptr;
}

void AgentManager::RemoveEntityById(int id) { _removeIDs.push_back(id); }

engine::Bounds AgentManager::BoundsOf(const Entities::SceneObjectEntity& entity) const {
    const auto* object = entity.sceneObject.get();
    if (!object) return {};
    if (const auto* collider = object->getComponent<engine::BoxCollider>()) return collider->worldBounds();
    return {object->transform().position(), glm::vec3(VirtualNodes::VirtualNode::VirtualAgentBase::kDefaultBoxSize)};
}

// ---- building the graph ----

void AgentManager::onCreate() { Singleton::onCreate(); }

// The graph is built once the manager's object takes part in the scene: at
// once when the manager is added to a live object, and after the whole file
// is in place when it comes from a scene file (its components are created
// before their objects join the scene).
void AgentManager::onEnable() {
    if (m_built || !isInstance()) return;
    m_built = true;
    BuildGraph();
}

void AgentManager::onDestroy() { Singleton::onDestroy(); }

void AgentManager::BuildGraph() {
    engine::SceneObject* environment = engine::findObject(kEnvironment);
    Environment = environment;
    if (!environment) {
        engine::Log::error("AgentManager: no \"Environment\" object; the station has no nodes");
        return;
    }
    // Inactive branches included: their nodes get ids now and join the graph
    // after UpdateNode() once they are shown.
    const std::vector<Nodes::Node*> nodes = environment->getComponentsInChildren<Nodes::Node>(true);
    engine::Log::info("nodes:" + std::to_string(nodes.size()));

    for (Nodes::Node* node : nodes) {
        engine::SceneObject& object = node->sceneObject();
        auto& entity = CreateNode(object.transform().position(), object.parent());
        node->SetVirtualNodeID(entity.id);
        entity.node->virtualNodeSelectorBase = copySelector(*node, entity);
        entity.node->name = object.name();
    }

    for (auto* client : environment->getComponentsInChildren<NodeGraphClient>(true)) client->InitWithGraph(*this);

    for (Nodes::Node* node : nodes) {
        engine::SceneObject& object = node->sceneObject();
        if (object.activeInHierarchy()) {
            if (!copyNodeToVirtualNode(*node)) engine::destroy(&object);
        } else {
            const engine::ComponentRef<Nodes::Node> ref(node);
            if (std::none_of(_hideNodes.begin(), _hideNodes.end(), [&](const auto& r) { return r.get() == node; }))
                _hideNodes.push_back(ref);
        }
    }

    for (auto& entity : nodeEntities) entity->node->Init();
    engine::Log::info("_hideNodes 数量:" + std::to_string(_hideNodes.size()));
    engine::Log::info("Agent Init End.");
}

bool AgentManager::copyNodeToVirtualNode(Nodes::Node& node) {
    engine::SceneObject& object = node.sceneObject();
    VirtualNode* logic = GetVirtualNode(node);
    if (!logic) {
        engine::Log::error("copyNodeToVirtualNode: no logic node for " + object.name());
        return true;
    }
    logic->areaMesh = node.areaMesh;
    logic->weight = node.weight;
    logic->agentCount = node.agentCount;
    logic->breakLine = node.breakLine;

    logic->linkedNodes.clear();
    for (const auto& link : node.linkedNodes) {
        VirtualNode* linked = link ? GetVirtualNode(*link.get()) : nullptr;
        if (!linked) {
            engine::Log::error("linkedNode中缺失node====>" + object.name());
            continue;
        }
        logic->linkedNodes.push_back(linked);
    }
    logic->linkedNodeWeightOverrides = node.linkedNodeWeightOverrides;
    logic->mayReach = node.mayReach;
    logic->inverseAgentForward = node.inverseAgentForward;
    logic->activeInHierarchy = object.activeInHierarchy();
    logic->active = object.activeSelf();

    engine::SceneObject* parent = object.parent();
    bool stays = false;
    if (auto* spawn = clientOnOrBelow(object, NodeGraphClient::Role::SpawnPoint)) {
        engine::SceneObject& spawnObject = objectOf(*spawn);
        if (&spawnObject != &object) spawnObject.setParent(parent);
        spawn->SetStartVirtualNode(*logic);
        stays = retireNodeComponents(spawnObject) || stays;
    }
    if (auto* area = object.getComponentInChildren<MeshCreator::AreaMeshCreator>(true)) {
        if (&area->sceneObject() != &object) area->sceneObject().setParent(parent);
        logic->areaMesh = area;
    }
    if (auto* counter = clientOnOrBelow(object, NodeGraphClient::Role::Counter)) {
        engine::SceneObject& counterObject = objectOf(*counter);
        if (&counterObject != &object) counterObject.setParent(parent);
        stays = retireNodeComponents(counterObject) || stays;
    }
    return stays;
}

// ---- the frame ----

void AgentManager::ApplyGraphUpdate() {
    std::vector<VirtualNode*> copied;
    for (auto it = _hideNodes.begin(); it != _hideNodes.end();) {
        Nodes::Node* node = it->get();
        if (!node) {  // its object was destroyed while hidden
            it = _hideNodes.erase(it);
            continue;
        }
        engine::SceneObject& object = node->sceneObject();
        engine::Log::info("node.name:" + object.name() + "," + object.name() + " (Node)");
        if (!object.activeInHierarchy()) {
            ++it;
            continue;
        }
        const bool stays = copyNodeToVirtualNode(*node);
        if (VirtualNode* logic = GetVirtualNode(*node)) copied.push_back(logic);
        engine::Log::info(std::string("isRemoveNode:") + (stays ? "True" : "False"));
        it = _hideNodes.erase(it);
        if (!stays) engine::destroy(&object);
    }
    for (VirtualNode* node : copied) node->Init();
    isUpdateNode = false;
}

void AgentManager::DropRemoved() {
    if (_removeIDs.empty()) return;
    m_dropping.swap(_removeIDs);  // removals asked for meanwhile wait for the next tick
    std::sort(m_dropping.begin(), m_dropping.end());
    m_dropping.erase(std::unique(m_dropping.begin(), m_dropping.end()), m_dropping.end());
    for (int id : m_dropping) {
        // An entry dropped by id alone must not leave its agent in the nodes' lists.
        if (auto* p = passagerEntities.Find(id)) {
            if (!p->agent->removed()) p->agent->LeaveGraph();
            if (p->passenger) p->passenger->OnRemoved();
        } else if (auto* t = transportEntities.Find(id)) {
            if (!t->agent->removed()) t->agent->LeaveGraph();
            if (t->transport) t->transport->OnRemoved();
        } else if (nodeEntities.Contains(id)) {
            engine::Log::info("删除了node？？？");
        }
    }
    const auto dropped = [this](int id) { return std::binary_search(m_dropping.begin(), m_dropping.end(), id); };
    passagerEntities.EraseIf(dropped);
    transportEntities.EraseIf(dropped);
    const std::size_t nodeCount = nodeEntities.size();
    nodeEntities.EraseIf(dropped);
    if (nodeEntities.size() != nodeCount) {
        m_nodes.clear();
        for (auto& entity : nodeEntities) m_nodes.push_back(entity->node.get());
    }
    m_dropping.clear();
}

void AgentManager::RefreshNodeActivity() {
    // The parents are looked up again only when the scene's activity changed;
    // the node's own flag (parking spaces switch it) is read every tick.
    const engine::Scene* scene = engine::Engine::currentScene();
    const std::uint64_t version = scene ? scene->activityVersion() : 0;
    const bool sceneSame = scene && version == m_activityVersion;
    m_activityVersion = version;
    // Nodes made from one object's children follow each other: a parent
    // looked up for one node answers for the next ones of the same parent.
    const engine::ObjectRef* lastParent = nullptr;
    bool lastActive = false;
    for (VirtualNode* each : m_nodes) {
        VirtualNode& node = *each;
        if (!sceneSame || !node.parentActiveKnown) {
            if (!lastParent || !(*lastParent == node.parentGo)) {
                const engine::SceneObject* parent = node.parentGo.get();
                lastActive = parent && parent->activeInHierarchy();
                lastParent = &node.parentGo;
            }
            node.parentActive = lastActive;
            node.parentActiveKnown = true;
        }
        node.activeInHierarchy = node.parentActive && node.active;
    }
}

void AgentManager::Step(double time, float deltaTime) {
    if (isUpdateNode) ApplyGraphUpdate();
    DropRemoved();

    VirtualNodes::AgentTick tick;
    tick.time = time;
    tick.deltaTime = deltaTime;
    tick.view = &engine::Engine::current().viewCheck();
    tick.TakeViewFrame();
    tick.guideRunning = guideRunning;
    tick.scene = engine::Engine::currentScene();
    // Most nodes hold nobody at a given tick: their tick (a sort of nobody) is not called.
    for (VirtualNode* node : m_nodes)
        if (!node->m_CurrentTargetedAgents.empty()) node->Tick();
    TickAgents(tick, false);
    TickAgents(tick, true);

    for (std::size_t i = 0, n = transportEntities.size(); i < n; ++i) {
        auto& entry = transportEntities[i];
        if (entry.transport && !entry.agent->removed()) entry.transport->UpdateTransport();
    }
    RefreshNodeActivity();
}

void AgentManager::TickAgents(const VirtualNodes::AgentTick& tick, bool vehicles) {
    // Agents made during the tick (a vehicle letting its passengers off) are
    // ticked from the next one.
    const int madeBefore = _EntityID;
    ++m_tickNumber;
    // Every entry of this kind has an id below madeBefore now; new ones come after.
    const std::size_t entries = vehicles ? transportEntities.size() : passagerEntities.size();
    std::size_t ticked = 0;
    const auto tickOnce = [&](VirtualNodes::VirtualNode::VirtualAgentBase& agent) {
        if (agent.m_lastTick == m_tickNumber || agent.m_isVehicle != vehicles || agent.m_entityId >= madeBefore) return;
        agent.m_lastTick = m_tickNumber;
        ++ticked;
        agent.Tick(tick);
    };
    // Queue by queue, head first: whether an agent waits for the one ahead
    // (or walks on because its queue's head moved) then reads this tick's
    // moves of those ahead, so one ticked before the head of its queue is not
    // left standing while those ticked after it walk past.
    // A queue holding no agent of this kind has nobody to tick: it is not copied.
    for (const VirtualNode* node : m_nodes) {
        const auto& queue = node->m_CurrentTargetedAgents;
        const int vehiclesThere = node->m_vehicleCount;
        if (vehicles ? vehiclesThere == 0 : static_cast<int>(queue.size()) == vehiclesThere) continue;
        m_queue.assign(queue.begin(), queue.end());  // agents leave the queue as they tick
        for (auto* agent : m_queue) tickOnce(*agent);
    }
    // Any agent in no queue, in id order; none is left when the queues held every entry.
    if (ticked == entries) return;
    if (vehicles) {
        for (std::size_t i = 0, n = transportEntities.size(); i < n; ++i) tickOnce(*transportEntities[i].agent);
    } else {
        for (std::size_t i = 0, n = passagerEntities.size(); i < n; ++i) tickOnce(*passagerEntities[i].agent);
    }
}

void AgentManager::update() { Step(engine::Time::time(), engine::Time::deltaTime()); }

}  // namespace PassengerOrvellan
