#include "simulation/VirtualAgentBase.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ViewCheck.h"
#include "simulation/AgentManager.h"
#include "simulation/Entities.h"
#include "util/Maths.h"
#include "util/Poolable.h"

namespace PassengerOrvellan::VirtualNodes {

namespace {
// Margin around the screen inside which an agent still counts as on screen.
constexpr float kInViewMargin = 0.2f;
// Off-screen agents are processed on one tick in this many.
constexpr int kOffScreenTickDivider = 4;
// Step length of the arrival test for an agent that does not move.
constexpr float kStandingStep = 0.1f;

bool eraseAgent(std::vector<VirtualNode::VirtualAgentBase*>& list, const VirtualNode::VirtualAgentBase* agent) {
    auto it = std::find(list.begin(), list.end(), agent);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Out of the node's queue, with the node's count of the vehicles in it.
void leaveQueue(VirtualNode& node, const VirtualNode::VirtualAgentBase* agent) {
    if (eraseAgent(node.m_CurrentTargetedAgents, agent) && agent->m_isVehicle) --node.m_vehicleCount;
}

// The agent's place in its node's queue. The node's tick wrote it down; agents
// that left the node since then move it forward by one each, so look there
// and just before it first.
int indexOf(const std::vector<VirtualNode::VirtualAgentBase*>& list, const VirtualNode::VirtualAgentBase* agent,
            int hint) {
    const int size = static_cast<int>(list.size());
    for (int i = std::min(hint, size - 1); i >= 0 && i >= hint - 2; --i)
        if (list[static_cast<std::size_t>(i)] == agent) return i;
    for (int i = 0; i < size; ++i)
        if (list[static_cast<std::size_t>(i)] == agent) return i;
    return -1;
}
}  // namespace

VirtualNode::VirtualAgentBase::VirtualAgentBase(Entities::SceneObjectEntity& entity)
    : entity(&entity), m_entityId(entity.id) {}

engine::Transform* VirtualNode::VirtualAgentBase::transform() const {
    return entity->sceneObject ? m_transform : nullptr;
}

void VirtualNode::VirtualAgentBase::Initialize() {
    engine::SceneObject* object = entity->sceneObject.get();
    m_transform = object ? &object->transform() : nullptr;
    m_position = m_transform ? m_transform->position() : glm::vec3(0.0f);
    m_facing = m_transform ? glm::normalize(m_transform->rotation() * glm::vec3(0.0f, 0.0f, 1.0f))
                           : glm::vec3(0.0f, 0.0f, 1.0f);
    m_bounds = entity->manager.BoundsOf(*entity);
    m_bounds.center = m_position;
    m_SlowFrameCoefficient = 1;
    if (currentNode) MoveToNode(currentNode);
}

void VirtualNode::VirtualAgentBase::MoveToNode(VirtualNode* nextNode) {
    m_InitPosition = nextNode == currentNode ? m_position : currentNode->position;
    currentNode = nextNode;
    m_handledDestinationReached = false;
    m_DestinationPoint = nextNode->GetRandomPointInNodeArea();
    m_DestinationPoint.y = nextNode->position.y;
    const glm::vec3 leg = nextNode->position - m_InitPosition;
    m_legLength = glm::length(leg);
    m_legDirection = m_legLength > 0.0f ? leg / m_legLength : glm::vec3(0.0f);
    // The way to look while walking this leg (away from it into a reversing bay).
    const glm::vec3 facing = (m_DestinationPoint - m_InitPosition) * (nextNode->inverseAgentForward ? -1.0f : 1.0f);
    const float facingLength = glm::length(facing);
    m_legFacing = facingLength > 0.0f ? facing / facingLength : glm::vec3(0.0f);
    auto& agents = nextNode->m_CurrentTargetedAgents;
    if (std::find(agents.begin(), agents.end(), this) == agents.end()) {
        agents.push_back(this);
        if (m_isVehicle) ++nextNode->m_vehicleCount;
    }
    CalculateDistance();
}

void VirtualNode::VirtualAgentBase::CalculateDistance() {
    // m_position is where the agent's own tick left its object: only the
    // logic agent moves it.
    const float travelled = std::abs(glm::dot(m_position - m_InitPosition, m_legDirection));
    m_distanceToCurrentNode = Core::Utilities::Maths::RoundToDecimal(m_legLength - travelled, 2);
}

bool VirtualNode::VirtualAgentBase::ShouldWait(const VirtualAgentBase& agentAhead, float nextLen) const {
    const auto& queue = currentNode->m_CurrentTargetedAgents;
    if (!queue.empty() && queue.front()->m_Run) return false;
    // Both boxes grown by nextLen in every dimension (half on each side).
    engine::Bounds own = m_bounds;
    engine::Bounds ahead = agentAhead.m_bounds;
    own.size += glm::vec3(nextLen);
    ahead.size += glm::vec3(nextLen);
    return own.intersects(ahead);
}

bool VirtualNode::VirtualAgentBase::realMoveToNext() {
    VirtualNode* next = currentNode->GetNextNode(*this);
    if (!next) {
        Turn(currentNode->position - m_position, m_deltaTime);
        m_startTimeMark = 0.0;
        return false;
    }
    HandleLeft();
    VirtualNode* oldTerminal = currentNode->m_TerminalNode;
    VirtualNode* newTerminal = next->m_TerminalNode;
    if (newTerminal != oldTerminal) {
        if (oldTerminal) eraseAgent(oldTerminal->m_TargetedAgents, this);
        if (newTerminal) newTerminal->m_TargetedAgents.push_back(this);
    }
    leaveQueue(*currentNode, this);
    MoveToNode(next);
    return true;
}

void VirtualNode::VirtualAgentBase::Tick(const AgentTick& tick) {
    if (m_removed) return;
    const bool objectThere =
        tick.scene ? entity->sceneObject.getIn(*tick.scene) != nullptr : static_cast<bool>(entity->sceneObject);
    engine::Transform* t = objectThere ? m_transform : nullptr;
    if (!t) {  // the scene object went away under the agent
        Remove();
        return;
    }
    // 1-2
    m_position = t->position();
    m_bounds.center = m_position;
    m_isInView = tick.InView(m_position, kInViewMargin);
    // 3-5
    if (m_startTimeMark == 0.0) {
        m_startTimeMark = tick.time;
        m_deltaTime = 0.0f;
    }
    if (!m_isInView && m_SlowFrameCoefficient < kOffScreenTickDivider) {
        ++m_SlowFrameCoefficient;
        return;
    }
    m_SlowFrameCoefficient = 1;
    m_deltaTime = static_cast<float>(tick.time - m_startTimeMark) + tick.deltaTime;
    // 6
    if (isMoveOnDue) {
        if (!realMoveToNext()) return;
        isMoveOnDue = false;
    }
    // 7
    const int index = indexOf(currentNode->m_CurrentTargetedAgents, this, m_queueIndex);
    if (index > 0 &&
        ShouldWait(*currentNode->m_CurrentTargetedAgents[static_cast<std::size_t>(index - 1)], speed * m_deltaTime)) {
        m_startTimeMark = 0.0;
        return;
    }
    // 8-9
    const float step = speed == 0.0f ? kStandingStep : speed * m_deltaTime;
    preFrameDistance = step;
    if (m_distanceToCurrentNode <= 0.0f || glm::distance(m_position, m_DestinationPoint) <= step) {
        if (!m_handledDestinationReached) {
            m_handledDestinationReached = true;
            HandleDestinationReached();
            if (m_removed) return;
        }
        if (!currentNode->virtualNodeSelectorBase) {
            Remove();
            m_startTimeMark = 0.0;
            return;
        }
        if (index == 0 && currentNode->breakLine && currentNode->GetAgentsCount() >= 2) {
            isMoveOnDue = true;
            return;
        }
        if (!realMoveToNext()) return;
    }
    // 10
    const glm::vec3 toDestination = m_DestinationPoint - m_position;
    const float toDestinationLength = glm::length(toDestination);
    if (toDestinationLength > 0.0f) {
        const float length = std::min(speed * m_deltaTime, std::abs(m_distanceToCurrentNode));
        m_position += toDestination * (length / toDestinationLength);
        t->setPosition(m_position);
    }
    if (m_legFacing != glm::vec3(0.0f)) TurnToward(m_legFacing, m_deltaTime);
    OnMove();
    m_startTimeMark = 0.0;
}

void VirtualNode::VirtualAgentBase::Turn(const glm::vec3& direction, float delayTime) {
    glm::vec3 target = currentNode && currentNode->inverseAgentForward ? -direction : direction;
    const float targetLength = glm::length(target);
    if (!(targetLength > 0.0f)) return;
    TurnToward(target / targetLength, delayTime);
}

void VirtualNode::VirtualAgentBase::TurnBy(const glm::vec3& target, float cosine, float delayTime) {
    // Called from the tick, which has checked that the object is there.
    engine::Transform* t = m_transform;
    const glm::vec3 forward = m_facing;
    // The largest turn of this step, as a cosine and sine (cached: the step
    // rarely changes between ticks).
    if (delayTime != m_turnStep.delay || turnSpeed != m_turnStep.speed) {
        const float maxAngle = std::min(glm::radians(std::abs(turnSpeed) * delayTime), glm::pi<float>());
        m_turnStep = {delayTime, turnSpeed, std::cos(maxAngle), std::sin(maxAngle)};
    }
    glm::vec3 look = target;
    if (cosine < m_turnStep.cosine) {  // further than one step away: turn by the step about forward x target
        glm::vec3 axis = glm::cross(forward, target);
        const float axisLength = glm::length(axis);
        axis = axisLength < 1e-6f ? t->rotation() * glm::vec3(0.0f, 1.0f, 0.0f)  // opposite: turn about up
                                  : axis / axisLength;
        const float c = m_turnStep.cosine, s = m_turnStep.sine;
        look = forward * c + glm::cross(axis, forward) * s + axis * glm::dot(axis, forward) * (1.0f - c);
    }
    // Looking straight up or down keeps the current roll axis.
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (std::abs(glm::dot(look, up)) > 0.9999f) up = t->rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::quat rotation = glm::quatLookAtLH(look, up);
    t->setRotation(rotation);
    m_facing = glm::normalize(rotation * glm::vec3(0.0f, 0.0f, 1.0f));
}

void VirtualNode::VirtualAgentBase::HandleDestinationReached() { currentNode->agentReached.Raise(*this); }

void VirtualNode::VirtualAgentBase::HandleLeft() { currentNode->agentLeft.Raise(*this); }

void VirtualNode::VirtualAgentBase::LeaveGraph() {
    m_removed = true;
    if (!currentNode) return;
    if (currentNode->m_TerminalNode) eraseAgent(currentNode->m_TerminalNode->m_TargetedAgents, this);
    leaveQueue(*currentNode, this);
}

void VirtualNode::VirtualAgentBase::Remove() {
    if (m_removed) return;
    LeaveGraph();
    entity->manager.RemoveEntityById(entity->id);
    if (engine::SceneObject* object = entity->sceneObject.get()) Core::Utilities::Poolable::TryPool(object);
}

}  // namespace PassengerOrvellan::VirtualNodes
