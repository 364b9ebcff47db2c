// VirtualAgentBase: one passenger or vehicle walking the logic graph. Once per
// logic tick it moves its scene object straight toward a destination point
// inside its current node, keeps its distance from the agent ahead in the same
// queue and, once arrived, asks the node's selector for the next node; at a
// node without a selector it is removed.
//
// The tick (Tick):
//   1-2  read the position; on screen or not
//   3-5  off-screen agents are processed one tick in four, with a step
//        covering the skipped ticks
//   6    a queue head due to move on tries first
//   7    behind another agent: wait while the grown boxes touch
//   8-9  arrival: reached event, removal at a sink, the queue head's one-tick
//        delay at a terminal, or moving on
//   10   the step toward the destination point, turning toward the leg
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

#include "engine/Bounds.h"
#include "simulation/AgentTick.h"
#include "simulation/VirtualNode.h"

namespace PassengerOrvellan::Entities {
class SceneObjectEntity;
}

namespace PassengerOrvellan::VirtualNodes {

class VirtualNode::VirtualAgentBase {
public:
    explicit VirtualAgentBase(Entities::SceneObjectEntity& entity);
    virtual ~VirtualAgentBase() = default;
    VirtualAgentBase(const VirtualAgentBase&) = delete;
    VirtualAgentBase& operator=(const VirtualAgentBase&) = delete;

    float turnSpeed = 90.0f;  // degrees per second
    float speed = 5.0f;       // units per second
    VirtualNode* currentNode = nullptr;
    bool enablePitch = false;

    // Remaining distance to the current node's centre, a multiple of 0.05.
    float distanceToCurrentNode() const { return m_distanceToCurrentNode; }

    glm::vec3 m_DestinationPoint{0.0f};
    glm::vec3 m_InitPosition{0.0f};
    bool m_handledDestinationReached = false;
    bool m_Run = false;
    Entities::SceneObjectEntity* entity;
    engine::Bounds m_bounds;
    glm::vec3 m_position{0.0f};
    bool m_isInView = true;
    int m_SlowFrameCoefficient = 1;
    float m_deltaTime = 0.0f;
    double m_startTimeMark = 0.0;  // 0: no skipped tick pending
    float preFrameDistance = 0.0f;
    bool isMoveOnDue = false;
    // The agent manager's bookkeeping of its tick: a vehicle's (ticked after
    // the passengers), and the last logic tick it was ticked in.
    bool m_isVehicle = false;
    std::uint64_t m_lastTick = 0;
    const int m_entityId;  // its entry's id, kept here for the tick's walk

    // The node's tick writes down where the agent stands in its queue.
    void SetQueueIndexHint(int index) { m_queueIndex = index; }

    // Takes the agent out of the graph, drops its entry at the next tick and
    // gives its scene object back to its pool.
    virtual void Remove();
    // Collider box, position, and entry into currentNode (set before).
    virtual void Initialize();
    virtual void MoveToNode(VirtualNode* nextNode);
    virtual float GetWeight(const VirtualNodeData& nodeData) const = 0;
    virtual void Tick(const AgentTick& tick);
    virtual void OnMove() = 0;
    virtual void Turn(const glm::vec3& direction, float delayTime);
    // Turning toward a unit direction (already reversed for the node). Most
    // ticks of a walk find the agent already looking along it: that test is
    // made here, without the call.
    void TurnToward(const glm::vec3& target, float delayTime) {
        if (!m_transform) return;
        const float cosine = glm::dot(m_facing, target);
        if (cosine >= kFacingCosine) return;
        TurnBy(target, cosine, delayTime);
    }
    virtual void HandleDestinationReached();
    virtual void HandleLeft();

    void CalculateDistance();
    bool realMoveToNext();
    bool ShouldWait(const VirtualAgentBase& agentAhead, float nextLen) const;

    // Out of its node's and its line's lists, never ticked again; the object
    // stays where it is. Remove() does this first.
    void LeaveGraph();
    // Removed: never ticked again (its entry goes at the next tick).
    bool removed() const { return m_removed; }
    // Edge of the box an object without a collider gets.
    static constexpr float kDefaultBoxSize = 0.5f;
    // Turning stops within this of the wanted direction (about 0.08 degrees).
    static constexpr float kFacingCosine = 0.999999f;

protected:
    engine::Transform* transform() const;
    // The turn of one step toward target, whose cosine with the facing is given.
    void TurnBy(const glm::vec3& target, float cosine, float delayTime);
    float m_distanceToCurrentNode = 0.0f;
    int m_queueIndex = 0;                  // place in the current node's queue at its last tick (a hint)
    glm::vec3 m_legDirection{0.0f};        // unit vector from m_InitPosition to the current node
    glm::vec3 m_legFacing{0.0f};           // unit vector the agent turns to on this leg
    glm::vec3 m_facing{0.0f, 0.0f, 1.0f};  // its object's forward, as the agent last set it
    float m_legLength = 0.0f;
    struct TurnStep {
        float delay = -1.0f, speed = 0.0f, cosine = 1.0f, sine = 0.0f;
    } m_turnStep;
    bool m_removed = false;
    engine::Transform* m_transform = nullptr;
};

}  // namespace PassengerOrvellan::VirtualNodes
