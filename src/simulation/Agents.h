// The authored agents, on passenger and vehicle templates. A spawner copies
// their settings into the logic agent it makes (Configure) and switches the
// component off; a template whose root carries a TransportAgent becomes a
// stopping logic vehicle, any other a plain logic agent. The components are
// data only: the logic agent decides and moves.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "simulation/Node.h"

namespace PassengerOrvellan::VirtualAgents {
class VirtualAgent;
class VirtualTransportAgent;
}  // namespace PassengerOrvellan::VirtualAgents

namespace PassengerOrvellan::Nodes {

class Node::AgentBase : public engine::Component {
public:
    float turnSpeed = 10.0f;
    float speed = 5.0f;
    bool enablePitch = false;
    // A node an authored agent names as its start. Spawners give every agent
    // its start node themselves, so the game never reads it; scenes that name
    // it still load.
    Node* currentNode = nullptr;

    std::string_view typeName() const override { return "AgentBase"; }
};

}  // namespace PassengerOrvellan::Nodes

namespace PassengerOrvellan::Agents {

class Agent : public engine::Cloneable<Agent, Nodes::Node::AgentBase> {
public:
    float nodeWeightScale = 1.0f;
    bool isAnimatorControlMove = false;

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
    // Authored stops of a vehicle template. Logic vehicles take their stops
    // from the spawn point that makes them; these are kept as authored.
    engine::ComponentRef<Nodes::Node> getOnTransportNode;
    engine::ComponentRef<Nodes::Node> getOffTransportNode;
    engine::ComponentRef<Nodes::Node> getOffPassengerNode;
    std::vector<engine::ComponentRef<Nodes::Node>> OtherOnPassengerNodes;

    // As Agent's, then maxSpeed (also as the starting speed), the accelerations
    // and stopTime.
    void Configure(VirtualAgents::VirtualTransportAgent& agent) const;
    std::string_view typeName() const override { return "TransportAgent"; }
};

}  // namespace PassengerOrvellan::Agents
