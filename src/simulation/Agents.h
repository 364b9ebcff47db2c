// The authored agents, on passenger and vehicle templates. A spawner copies
// their settings into the logic agent it makes (Configure) and switches the
// component off; a template whose root carries a TransportAgent becomes a
// stopping logic vehicle, any other a plain logic agent.
//
// Scene-side rules (an agent left running, with currentNode set, in a scene
// without the agent manager), every physics step: as the logic agent, but
// the remaining distance is not rounded, the step is not capped, turning
// takes turnSpeed as radians a second on the ground plane (in three
// dimensions with enablePitch), an agent keeps behind the one ahead by their
// colliders' depth, and a queue's head does not wait a tick. At a sink the
// agent's object goes back to its pool.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "simulation/Node.h"

namespace PassengerOrvellan::VirtualNodes {
class VirtualNode;
}
namespace PassengerOrvellan::VirtualAgents {
class VirtualAgent;
class VirtualTransportAgent;
}  // namespace PassengerOrvellan::VirtualAgents

namespace PassengerOrvellan::Nodes {

struct NodeData;

class Node::AgentBase : public engine::Component {
public:
    float turnSpeed = 10.0f;
    float speed = 5.0f;
    bool enablePitch = false;

    // Scene-side rules: the node heading for (set it to start walking).
    Node* currentNode = nullptr;
    glm::vec3 m_DestinationPoint{0.0f};
    glm::vec3 m_InitPosition{0.0f};
    float m_Distance = 0.0f;
    bool m_handledDestinationReached = false;
    bool m_Run = false;

    float distanceToCurrentNode() const { return m_Distance; }
    virtual float GetWeight(const NodeData& nodeData) const;
    void MoveToNode(Node* next);
    void CalculateDistance();
    bool realMoveToNext();
    bool ShouldWait(const AgentBase& agentAhead) const;
    void Turn(const glm::vec3& direction, float delayTime);
    virtual void HandleDestinationReached();
    virtual void HandleLeft();

    void fixedUpdate() override;
    std::string_view typeName() const override { return "AgentBase"; }

protected:
    // The scene-side rules run (no agent manager, a node to go to); the first
    // time, the agent enters its node.
    bool Ready();
    // One physics step of walking.
    void Walk(float dt);

private:
    bool m_started = false;
};

}  // namespace PassengerOrvellan::Nodes

namespace PassengerOrvellan::Agents {

class Agent : public engine::Cloneable<Agent, Nodes::Node::AgentBase> {
public:
    float nodeWeightScale = 1.0f;
    bool isAnimatorControlMove = false;
    std::vector<Nodes::Node*> m_NodesReached;  // scene-side rules

    float GetWeight(const Nodes::NodeData& nodeData) const override;
    void HandleDestinationReached() override;

    // Copies turnSpeed, speed, enablePitch, nodeWeightScale and isAnimatorControlMove.
    void Configure(VirtualAgents::VirtualAgent& agent) const;
    std::string_view typeName() const override { return "Agent"; }
};

class TransportAgent : public engine::Cloneable<TransportAgent, Agent> {
public:
    float maxSpeed = 5.0f;
    float accelerationAdd = 5.0f;
    float accelerationSub = 10.0f;
    float stopTime = 5.0f;
    // Scene-side rules only: logic vehicles take their stops from the spawn point.
    engine::ComponentRef<Nodes::Node> getOnTransportNode;
    engine::ComponentRef<Nodes::Node> getOffTransportNode;
    engine::ComponentRef<Nodes::Node> getOffPassengerNode;
    std::vector<engine::ComponentRef<Nodes::Node>> OtherOnPassengerNodes;

    // Scene-side rules: braking from maxSpeed with a floor of kSceneBrakingFloor;
    // at the boarding stop the vehicle closes the stop's selector, waits
    // stopTime once standing, then opens it again.
    static constexpr float kSceneBrakingFloor = 0.5f;
    bool IsStop() const { return _isStop; }
    void fixedUpdate() override;
    void HandleDestinationReached() override;
    void HandleLeft() override;

    // As Agent's, then maxSpeed (also as the starting speed), the accelerations
    // and stopTime.
    void Configure(VirtualAgents::VirtualTransportAgent& agent) const;
    std::string_view typeName() const override { return "TransportAgent"; }

private:
    bool IsStopNode(const Nodes::Node* node) const {
        return node && (node == getOnTransportNode.get() || node == getOffTransportNode.get());
    }
    bool _isStop = false;
    bool _willArrive = false;
    float _stopTimer = 0.0f;
};

}  // namespace PassengerOrvellan::Agents
