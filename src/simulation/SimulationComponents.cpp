/*
 * Connects the simulation's component types to scene data: registerSimulationComponents files each
 * type in the registry under a name, together with a reader where there are fields to load. A
 * reader pulls named values from an engine::FieldReader into the object and hands links to other
 * components over as member pointers. Readers are layered like the types: the transport agent's
 * runs the agent's, which runs the base's, and both path kinds share readPathFields. Node
 * capacities and curve keys are also checked, with bad values reported through fail.
 */
#include "simulation/SimulationComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "simulation/AgentManager.h"
#include "simulation/Agents.h"
#include "simulation/AreaMeshCreator.h"
#include "simulation/Node.h"
#include "simulation/NodeSelectors.h"
#include "simulation/Path.h"
#include "simulation/PathMovement.h"

namespace PassengerOrvellan {

namespace {

using Nodes::Node;

// in.reference gets only a field name and a member pointer, never this node, so filling the links
// is left to the FieldReader, unlike the values that in.read stores here.
void readNode(Node& node, engine::FieldReader& in) {
    in.reference("areaMesh", &Node::areaMesh);
    in.read("weight", node.weight);
    in.read("agentCount", node.agentCount);
    in.read("breakLine", node.breakLine);
    in.reference("linkedNodes", &Node::linkedNodes);
    in.read("linkedNodeWeightOverrides", node.linkedNodeWeightOverrides);
    in.read("mayReach", node.mayReach);
    in.read("inverseAgentForward", node.inverseAgentForward);
    // The test looks at the member after the read, so it also covers a value the read left alone:
    // 0 and 3 pass, -1 is reported.
    if (node.agentCount < 0) in.fail("agentCount", "a capacity is 0 (unlimited) or more");
}

// A field added here becomes readable for both Agent and TransportAgent, since readAgent calls
// this and readTransportAgent calls readAgent.
void readAgentBase(Node::AgentBase& agent, engine::FieldReader& in) {
    in.read("turnSpeed", agent.turnSpeed);
    in.read("speed", agent.speed);
    in.read("enablePitch", agent.enablePitch);
    in.reference("currentNode", &Node::AgentBase::currentNode);
}

void readAgent(Agents::Agent& agent, engine::FieldReader& in) {
    readAgentBase(agent, in);
    in.read("nodeWeightScale", agent.nodeWeightScale);
    in.read("isAnimatorControlMove", agent.isAnimatorControlMove);
}

// Going through readAgent first means a TransportAgent also takes nodeWeightScale,
// isAnimatorControlMove and base fields such as speed.
void readTransportAgent(Agents::TransportAgent& agent, engine::FieldReader& in) {
    readAgent(agent, in);
    in.read("maxSpeed", agent.maxSpeed);
    in.read("accelerationAdd", agent.accelerationAdd);
    in.read("accelerationSub", agent.accelerationSub);
    in.read("stopTime", agent.stopTime);
    in.reference("getOnTransportNode", &Agents::TransportAgent::getOnTransportNode);
    in.reference("getOffTransportNode", &Agents::TransportAgent::getOffTransportNode);
    in.reference("getOffPassengerNode", &Agents::TransportAgent::getOffPassengerNode);
    in.reference("OtherOnPassengerNodes", &Agents::TransportAgent::OtherOnPassengerNodes);
}

// Holds what both path kinds read in the same way. CycleOption stays with the callers, because the
// two kinds accept different names for it.
void readPathFields(Core::Utilities::Path& path, engine::FieldReader& in) {
    using Core::Utilities::Path;
    in.readEnum(
        "LoopInitialMovementDirection", path.LoopInitialMovementDirection,
        {{"Ascending", Path::MovementDirection::Ascending}, {"Descending", Path::MovementDirection::Descending}});
    // The lambda fills one element from its own reader e; using in there would address the path's
    // fields instead.
    in.readList("PathElements", path.PathElements, [](engine::FieldReader& e, Core::Utilities::PathMovementElement& p) {
        e.read("PathElementPosition", p.PathElementPosition);
        e.read("Delay", p.Delay);
    });
    in.read("MinDistanceToGoal", path.MinDistanceToGoal);
}

void readPath(Core::Utilities::Path& path, engine::FieldReader& in) {
    using Core::Utilities::Path;
    in.readEnum("CycleOption", path.CycleOption,
                {{"BackAndForth", Path::CycleOptions::BackAndForth},
                 {"Loop", Path::CycleOptions::Loop},
                 {"OnlyOnce", Path::CycleOptions::OnlyOnce}});
    readPathFields(path, in);
}

// PathMovement derives from Path, so it can be passed to readPathFields, but it must not go
// through readPath, whose CycleOption has no StopAtBounds.
void readPathMovement(Core::Utilities::PathMovement& mover, engine::FieldReader& in) {
    using Core::Utilities::Path;
    using Core::Utilities::PathMovement;
    // The mover's cycle options add StopAtBounds.
    enum class Cycle { BackAndForth, Loop, OnlyOnce, StopAtBounds };
    Cycle cycle = Cycle::BackAndForth;
    // The name is read into a local enum and then split over two members. If readEnum returns
    // false, both keep what they held.
    if (in.readEnum("CycleOption", cycle,
                    {{"BackAndForth", Cycle::BackAndForth},
                     {"Loop", Cycle::Loop},
                     {"OnlyOnce", Cycle::OnlyOnce},
                     {"StopAtBounds", Cycle::StopAtBounds}})) {
        // "StopAtBounds" sets the flag and leaves CycleOption at BackAndForth through the last
        // branch below; "Loop" clears the flag and sets Loop.
        mover.StopAtBounds = cycle == Cycle::StopAtBounds;
        mover.CycleOption = cycle == Cycle::Loop       ? Path::CycleOptions::Loop
                            : cycle == Cycle::OnlyOnce ? Path::CycleOptions::OnlyOnce
                                                       : Path::CycleOptions::BackAndForth;
    }
    readPathFields(mover, in);
    in.read("MovementSpeed", mover.MovementSpeed);
    in.readEnum("AccelerationType", mover.AccelerationType,
                {{"ConstantSpeed", PathMovement::AccelerationTypes::ConstantSpeed},
                 {"EaseOut", PathMovement::AccelerationTypes::EaseOut},
                 {"AnimationCurve", PathMovement::AccelerationTypes::AnimationCurve}});
    // Keys are staged as vec2, x for the time and y for the value, then converted to the pairs
    // that MovementCurve stores.
    std::vector<glm::vec2> keys;
    if (in.readList("Acceleration", keys, [](engine::FieldReader& k, glm::vec2& key) {
            k.read("time", key.x);
            k.read("value", key.y);
        })) {
        // A list that was read replaces the curve the mover already had; without the clear, its
        // keys would be appended and checked against the old ones.
        mover.Acceleration.keys.clear();
        for (const auto& key : keys) {
            // Only a step back in time is reported: times 0, 0.5, 0.5 pass, while 0.5 followed by
            // 0.2 fails.
            if (!mover.Acceleration.keys.empty() && key.x < mover.Acceleration.keys.back().first)
                in.fail("Acceleration", "the curve's keys go in ascending time");
            mover.Acceleration.keys.emplace_back(key.x, key.y);
        }
    }
    in.readEnum("UpdateMode", mover.UpdateMode,
                {{"Update", PathMovement::UpdateModes::Update},
                 {"FixedUpdate", PathMovement::UpdateModes::FixedUpdate},
                 {"LateUpdate", PathMovement::UpdateModes::LateUpdate}});
}

}  // namespace

// The strings are the kind names given to the registry, so renaming one affects the scene files
// that use it, even where the spelling looks odd. Kinds added without a reader load no fields
// here.
void registerSimulationComponents(engine::ComponentRegistry& kinds) {
    kinds.add<AgentManager>("AgentManager");
    kinds.add<Node>("Node", readNode);
    kinds.add<NodeSelectors::FixedNodeSelector>(
        "FixedNodeSelector",
        [](NodeSelectors::FixedNodeSelector& s, engine::FieldReader& in) { in.read("timeToWait", s.timeToWait); });
    kinds.add<NodeSelectors::RandomNodeSelector>("RandomNodeSelector",
                                                 [](NodeSelectors::RandomNodeSelector& s, engine::FieldReader& in) {
                                                     in.read("maxTimeToWait", s.maxTimeToWait);
                                                 });
    kinds.add<NodeSelectors::MinimunTargetedAgentsNodeSelector>("MinimunTargetedAgentsNodeSelector");
    kinds.add<Agents::Agent>("Agent", readAgent);
    kinds.add<Agents::TransportAgent>("TransportAgent", readTransportAgent);
    // The object parameter is unnamed because the single field is a reference, which needs only
    // the member pointer.
    kinds.add<MeshCreator::AreaMeshCreator>(
        "AreaMeshCreator", [](MeshCreator::AreaMeshCreator&, engine::FieldReader& in) {
            in.reference("outSidePointsParent", &MeshCreator::AreaMeshCreator::outSidePointsParent);
        });
    kinds.add<Core::Utilities::Path>("Path", readPath);
    kinds.add<Core::Utilities::PathMovement>("PathMovement", readPathMovement);
}

}  // namespace PassengerOrvellan
