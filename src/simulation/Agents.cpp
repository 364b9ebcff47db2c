/*
 * Moves agents along the node graph directly in the scene and copies authored settings into logic
 * agents. In a physics step Ready gates the work, then Walk measures the leg, waits behind a queue
 * neighbour, raises the arrival hook, picks the next node and takes the step. Each node's
 * m_CurrentTargetedAgents is the shared queue: MoveToNode joins it, and realMoveToNext or a sink
 * leaves it. The vehicle subclass sets its speed before Walk runs and stops or restarts through
 * the hooks.
 */
#include "simulation/Agents.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/Time.h"
#include "simulation/AgentManager.h"
#include "simulation/NodeSelectors.h"
#include "simulation/VirtualTransportAgent.h"
#include "util/Poolable.h"

namespace PassengerOrvellan::Nodes {

namespace {
constexpr float kArrivalReach = 0.1f;

// Erases in place and keeps the order, because Walk takes the entry just before an agent as the
// one ahead of it. An absent agent is ignored.
void eraseAgent(std::vector<Node::AgentBase*>& list, const Node::AgentBase* agent) {
    auto it = std::find(list.begin(), list.end(), agent);
    if (it != list.end()) list.erase(it);
}

// Depth of an object's collider in front of (or behind) its pivot, along its forward axis.
float colliderFront(const engine::SceneObject& object) {
    const auto* box = object.getComponent<engine::BoxCollider>();
    return box ? box->center.z + box->size.z * 0.5f : 0.0f;
}
// A centre shifted forward shortens the rear depth: center.z 0.5 with size.z 4 gives 1.5 here and
// 2.5 in front.
float colliderBack(const engine::SceneObject& object) {
    const auto* box = object.getComponent<engine::BoxCollider>();
    return box ? box->size.z * 0.5f - box->center.z : 0.0f;
}
}  // namespace

float Node::AgentBase::GetWeight(const NodeData& nodeData) const {
    return nodeData.weightOverride != 0.0f ? nodeData.weightOverride : nodeData.node->weight;
}

bool Node::AgentBase::Ready() {
    if (!currentNode || AgentManager::instanceExists()) return false;
    if (!m_started) {
        m_started = true;
        Node* start = currentNode;
        // Cleared so that MoveToNode measures the first leg from the agent's own position instead
        // of the node's.
        currentNode = nullptr;
        MoveToNode(start);
    }
    return true;
}

void Node::AgentBase::MoveToNode(Node* next) {
    // Later legs run from node pivot to node pivot, whatever random point the agent actually stood
    // on.
    m_InitPosition =
        currentNode ? currentNode->sceneObject().transform().position() : sceneObject().transform().position();
    currentNode = next;
    m_handledDestinationReached = false;
    m_DestinationPoint = next->GetRandomPointInNodeArea();
    m_DestinationPoint.y = next->sceneObject().transform().position().y;
    auto& agents = next->m_CurrentTargetedAgents;
    if (std::find(agents.begin(), agents.end(), this) == agents.end()) agents.push_back(this);
    CalculateDistance();
}

// Projects the travelled way onto the straight leg, so sideways drift does not count. On a leg of
// 10, 4 along leaves 6, and 12 along leaves 2 because overshoot counts as distance too. A
// zero-length leg leaves 0, which Walk takes as arrived.
void Node::AgentBase::CalculateDistance() {
    const glm::vec3 leg = currentNode->sceneObject().transform().position() - m_InitPosition;
    const float length = glm::length(leg);
    const glm::vec3 displacement = sceneObject().transform().position() - m_InitPosition;
    const float along = length > 0.0f ? std::abs(glm::dot(displacement, leg / length)) : 0.0f;
    m_Distance = std::abs(length - along);
}

bool Node::AgentBase::ShouldWait(const AgentBase& agentAhead) const {
    const engine::SceneObject& own = sceneObject();
    const float reach = (colliderFront(own) + colliderBack(agentAhead.sceneObject())) * own.transform().localScale.z;
    return glm::distance(own.transform().position(), agentAhead.sceneObject().transform().position()) < reach;
}

bool Node::AgentBase::realMoveToNext() {
    Node* next = currentNode->GetNextNode(*this);
    if (!next) {
        Turn(currentNode->sceneObject().transform().position() - sceneObject().transform().position(),
             engine::Time::fixedDeltaTime());
        return false;
    }
    // Raised before currentNode changes, so the node being left gets the event.
    HandleLeft();
    Node* oldTerminal = currentNode->m_TerminalNode;
    Node* newTerminal = next->m_TerminalNode;
    if (oldTerminal != newTerminal) {
        if (oldTerminal) eraseAgent(oldTerminal->m_TargetedAgents, this);
        if (newTerminal) newTerminal->m_TargetedAgents.push_back(this);
    }
    eraseAgent(currentNode->m_CurrentTargetedAgents, this);
    MoveToNode(next);
    return true;
}

void Node::AgentBase::Turn(const glm::vec3& direction, float delayTime) {
    glm::vec3 target = currentNode && currentNode->inverseAgentForward ? -direction : direction;
    if (!enablePitch) target.y = 0.0f;
    const float targetLength = glm::length(target);
    // Nothing to face, for example when both points coincide on the ground plane; dividing by this
    // length would give NaN.
    if (!(targetLength > 0.0f)) return;
    target /= targetLength;
    auto& transform = sceneObject().transform();
    const glm::quat rotation = transform.rotation();
    const glm::vec3 forward = glm::normalize(rotation * glm::vec3(0.0f, 0.0f, 1.0f));
    const float angle = std::acos(std::clamp(glm::dot(forward, target), -1.0f, 1.0f));
    if (angle == 0.0f) return;
    const float maxAngle = std::abs(turnSpeed) * delayTime;  // radians on this side
    glm::vec3 look = target;
    if (angle > maxAngle) {
        glm::vec3 axis = glm::cross(forward, target);
        // Facing exactly away leaves the cross product near zero, so the turn goes round the
        // vertical axis.
        axis = glm::length(axis) < 1e-6f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::normalize(axis);
        look = glm::angleAxis(maxAngle, axis) * forward;
    }
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // World up is nearly parallel to a vertical look direction and would leave the roll undefined,
    // so the agent's backward axis replaces it.
    if (std::abs(glm::dot(look, up)) > 0.9999f) up = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
    transform.setRotation(glm::quatLookAtLH(look, up));
}

void Node::AgentBase::HandleDestinationReached() { currentNode->agentReached.Raise(*this); }
void Node::AgentBase::HandleLeft() { currentNode->agentLeft.Raise(*this); }

void Node::AgentBase::fixedUpdate() {
    if (Ready()) Walk(engine::Time::fixedDeltaTime());
}

void Node::AgentBase::Walk(float dt) {
    m_Run = false;
    auto& transform = sceneObject().transform();
    CalculateDistance();
    const auto& queue = currentNode->m_CurrentTargetedAgents;
    const auto it = std::find(queue.begin(), queue.end(), this);
    // The queue's head has nobody ahead. Waiting returns before the arrival test, so a blocked
    // agent neither arrives nor leaves.
    if (it != queue.begin() && it != queue.end() && ShouldWait(**(it - 1))) return;
    const glm::vec3 position = transform.position();
    if (m_Distance == 0.0f || glm::distance(position, m_DestinationPoint) <= kArrivalReach) {
        // An agent held at its node comes through here again each step; the flag keeps the hook to
        // one call until MoveToNode clears it.
        if (!m_handledDestinationReached) {
            m_handledDestinationReached = true;
            HandleDestinationReached();
        }
        if (!currentNode->m_NodeSelector) {  // a sink: out of the graph, the object back to its pool
            if (currentNode->m_TerminalNode) eraseAgent(currentNode->m_TerminalNode->m_TargetedAgents, this);
            eraseAgent(currentNode->m_CurrentTargetedAgents, this);
            currentNode = nullptr;
            // Lets a reused object enter the graph afresh through Ready once currentNode is set
            // again.
            m_started = false;
            Core::Utilities::Poolable::TryPool(&sceneObject());
            return;
        }
        if (!realMoveToNext()) return;
    }
    const glm::vec3 toDestination = m_DestinationPoint - transform.position();
    const float length = glm::length(toDestination);
    if (length > 0.0f) transform.setPosition(transform.position() + toDestination * (speed * dt / length));
    Turn(m_DestinationPoint - m_InitPosition, dt);
    m_Run = true;
}

}  // namespace PassengerOrvellan::Nodes

namespace PassengerOrvellan::Agents {

void Agent::Configure(VirtualAgents::VirtualAgent& agent) const {
    agent.turnSpeed = turnSpeed;
    agent.speed = speed;
    agent.enablePitch = enablePitch;
    agent.nodeWeightScale = nodeWeightScale;
    agent.isAnimatorControlMove = isAnimatorControlMove;
}

// Favours nodes not reached lately. With weight 2, nodeWeightScale 0.5 and A, B, A reached, A gets
// 2 * 0.25 * (3 - 2) = 0.5, B gets 2 * 0.5 * (3 - 1) = 2, and an unreached node, whose last stays
// -1, gets 2 * 4 = 8.
float Agent::GetWeight(const Nodes::NodeData& nodeData) const {
    const float w = nodeData.weightOverride != 0.0f ? nodeData.weightOverride : nodeData.node->weight;
    int occurrences = 0;
    int last = -1;
    for (std::size_t i = 0; i < m_NodesReached.size(); ++i) {
        if (m_NodesReached[i] != nodeData.node) continue;
        ++occurrences;
        last = static_cast<int>(i);
    }
    float scale = 1.0f;
    for (int i = 0; i < occurrences; ++i) scale *= nodeWeightScale;
    return w * scale * static_cast<float>(static_cast<int>(m_NodesReached.size()) - last);
}

void Agent::HandleDestinationReached() {
    AgentBase::HandleDestinationReached();
    m_NodesReached.push_back(currentNode);
    if (m_NodesReached.size() > VirtualAgents::VirtualAgent::kNodesReachedLimit) m_NodesReached.clear();
}

void TransportAgent::fixedUpdate() {
    if (!Ready()) return;
    const float dt = engine::Time::fixedDeltaTime();
    if (!IsStopNode(currentNode)) {
        _willArrive = false;
        speed = std::min(maxSpeed, speed + accelerationAdd * dt);
    } else {
        _willArrive = true;
        // Time and distance to brake from maxSpeed, not from the current speed: 5 with a
        // deceleration of 10 takes 0.5 seconds and 1.25 units. The remaining distance compared
        // with it dates from the previous update.
        const float t = maxSpeed / accelerationSub;
        const float brakingDistance = maxSpeed * t - 0.5f * accelerationSub * t * t;
        if (brakingDistance >= distanceToCurrentNode()) {
            // A speed of 0 is left alone, so the floor cannot set a standing vehicle moving; a
            // braking one creeps on until arrival zeroes it.
            if (speed != 0.0f) speed = std::max(speed - accelerationSub * dt, kSceneBrakingFloor);
        } else {
            speed = std::min(maxSpeed, speed + accelerationAdd * dt);
        }
        if (currentNode == getOnTransportNode.get() && _isStop && speed == 0.0f) {
            _stopTimer += dt;
            if (_stopTimer >= stopTime) {
                _stopTimer = 0.0f;
                if (auto* selector = currentNode->m_NodeSelector) selector->setEnabled(true);
            }
        }
    }
    Walk(dt);
}

// Walk calls this before it asks for the next node, so the boarding stop's selector is already off
// by then.
void TransportAgent::HandleDestinationReached() {
    if (_willArrive) {
        speed = 0.0f;
        _isStop = true;
        _stopTimer = 0.0f;
        if (currentNode == getOnTransportNode.get())
            if (auto* selector = currentNode->m_NodeSelector) selector->setEnabled(false);
    }
    Agent::HandleDestinationReached();
}

void TransportAgent::HandleLeft() {
    Agent::HandleLeft();
    if (_willArrive) _isStop = false;
}

void TransportAgent::Configure(VirtualAgents::VirtualTransportAgent& agent) const {
    Agent::Configure(agent);
    agent.maxSpeed = maxSpeed;
    // Must follow Agent::Configure, which has just copied the authored speed.
    agent.speed = maxSpeed;
    agent.accelerationAdd = accelerationAdd;
    agent.accelerationSub = accelerationSub;
    agent.stopTime = stopTime;
}

}  // namespace PassengerOrvellan::Agents
