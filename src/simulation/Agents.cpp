/*
 * Copies authored movement settings into logic agents, the vehicle version extending the plain
 * one.
 */
#include "simulation/Agents.h"

#include "simulation/VirtualTransportAgent.h"

namespace PassengerOrvellan::Agents {

void Agent::Configure(VirtualAgents::VirtualAgent& agent) const {
    agent.turnSpeed = turnSpeed;
    agent.speed = speed;
    agent.enablePitch = enablePitch;
    agent.nodeWeightScale = nodeWeightScale;
    agent.isAnimatorControlMove = isAnimatorControlMove;
}

void TransportAgent::Configure(VirtualAgents::VirtualTransportAgent& agent) const {
    Agent::Configure(agent);
    agent.maxSpeed = maxSpeed;
    // Overwrites the authored speed the base call has just copied, so that call must stay first:
    // speed 3 with maxSpeed 8 gives 8.
    agent.speed = maxSpeed;
    agent.accelerationAdd = accelerationAdd;
    agent.accelerationSub = accelerationSub;
    agent.stopTime = stopTime;
}

}  // namespace PassengerOrvellan::Agents
