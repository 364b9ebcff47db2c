// Nodes, selectors and agents left running in a scene without the agent
// manager move agents on their own, every physics step.
#include <gtest/gtest.h>

#include "SimulationFixture.h"
#include "engine/BoxCollider.h"

using namespace simtest;
using PassengerOrvellan::Agents::Agent;
using PassengerOrvellan::Agents::TransportAgent;

namespace {

// Connected by address to a node's agentReached event, so it has to live as long as frames run.
struct Arrivals {
    int count = 0;
    void OnReached(Node::AgentBase&) { ++count; }
};

class SceneRules : public SimulationTest {
protected:
    // Builds an agent as a scene would hold it, with no logic agent behind it. The collider's
    // depth of 0.5 is what queue spacing is measured by, and currentNode is the node it walks to
    // first. The fields are filled before the first frame starts the component.
    template <class T = Agent>
    T& walker(Node& start, const glm::vec3& at, float speed = 5.0f) {
        auto& object = engine::createObject("Walker");
        object.transform().localPosition = at;
        object.addComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(0.5f, 1.8f, 0.5f));
        auto& agent = object.addComponent<T>();
        agent.speed = speed;
        agent.currentNode = &start;
        return agent;
    }
    static glm::vec3 at(const Node::AgentBase& a) { return a.sceneObject().transform().position(); }
};

}  // namespace

TEST_F(SceneRules, AgentsWalkALineQueueByColliderDepthAndLeaveAtTheSink) {
    // Door -> Desk -> Out (a sink); two agents with colliders 0.5 deep start at the door.
    loadFixture("walkers");
    Node &desk = named("Desk"), &out = named("Out");
    Agent& first = *engineNow().scene().find("First")->getComponent<Agent>();
    Agent& second = *engineNow().scene().find("Second")->getComponent<Agent>();
    // Both objects are destroyed at the sink, so the references first and second must not be used
    // after that; these refs can still be asked.
    auto firstRef = first.sceneObject().ref();
    auto secondRef = second.sceneObject().ref();
    Arrivals atDesk, atOut;
    desk.agentReached.Add<&Arrivals::OnReached>(&atDesk);
    out.agentReached.Add<&Arrivals::OnReached>(&atOut);
    frames(1);                                                                     // components start
    // With its selector off, Desk names no next node, so the first agent stays there and the
    // second has to queue behind it.
    desk.sceneObject().getComponent<Node::NodeSelectorBase>()->setEnabled(false);  // the desk is busy
    frames(150);
    // The second agent has stopped behind the first, so it has not counted as reaching Desk.
    EXPECT_EQ(atDesk.count, 1);
    const float gap = at(first).z - at(second).z;
    // Depth 0.25 in front of the second, 0.25 behind the first: it stops once
    // closer than 0.5, within its last step of 0.1.
    EXPECT_GE(gap, 0.4f - 1e-4f);
    EXPECT_LT(gap, 0.5f);

    desk.sceneObject().getComponent<Node::NodeSelectorBase>()->setEnabled(true);
    frames(150);
    // Opening Desk again lets both through in turn, and each arrival is counted before its object
    // goes.
    EXPECT_EQ(atOut.count, 2);
    EXPECT_FALSE(firstRef) << "at the sink the object goes (no pool: destroyed)";
    EXPECT_FALSE(secondRef);
}

TEST_F(SceneRules, TheRulesStandDownWhileAnAgentManagerRuns) {
    Node& door = node("Door", {.position = {0, 0, 0}, .breakLine = true});
    Node& out = node("Out", {.position = {0, 0, 8}, .selector = Kind::Sink});
    link(door, {&out});
    Agent& agent = walker(door, {0, 0, -1});
    build();
    // One second at 5 units a second would carry the agent well past the door if the scene rules
    // still ran. The position is compared exactly because it must not change at all.
    frames(50);
    EXPECT_EQ(at(agent), glm::vec3(0, 0, -1)) << "the logic layer decides and moves";
}

TEST_F(SceneRules, AVehicleBrakesToItsSceneFloorAndStandsItsStopTimeAtTheBoardingStop) {
    Node& road = node("Road", {.position = {0, 0, -60}});
    Node& stop = node("Stop", {.position = {0, 0, 0}, .breakLine = true});
    Node& exit = node("Exit", {.position = {0, 0, 100}, .selector = Kind::Sink});
    link(road, {&stop});
    link(stop, {&exit});
    auto& bus = walker<TransportAgent>(road, {0, 0, -60}, 20.0f);
    bus.maxSpeed = 20.0f;
    bus.stopTime = 2.0f;
    // Marks the node where this vehicle stands for its stop time.
    bus.getOnTransportNode = &stop;
    float slowestMoving = 1e9f;
    // Negative means not yet arrived, which also serves as the loop's condition, since the clock
    // does not go below 0.
    double arrivedAt = -1;
    for (int i = 0; i < 500 && arrivedAt < 0; ++i) {
        frames(1);
        // Tested before the speed is sampled: a standing vehicle has speed 0, which would
        // otherwise be taken for the slowest moving speed and fail the floor check.
        if (bus.IsStop()) {
            arrivedAt = engine::Time::time();
        } else if (bus.currentNode == &stop) {
            slowestMoving = std::min(slowestMoving, bus.speed);
        }
    }
    ASSERT_GE(arrivedAt, 0.0);
    EXPECT_GE(slowestMoving, TransportAgent::kSceneBrakingFloor);
    EXPECT_EQ(bus.speed, 0.0f);
    EXPECT_FALSE(stop.sceneObject().getComponent<Node::NodeSelectorBase>()->enabled()) << "the vehicle closes the stop";
    // Brackets the stop time of 2 s from both sides: 95 frames of 0.02 s are 1.9 s, still
    // standing; 10 more make 2.1 s, and the vehicle has left.
    frames(95);  // 1.9 s
    EXPECT_TRUE(bus.IsStop());
    frames(10);
    EXPECT_FALSE(bus.IsStop()) << "on its way after 2 s";
    // Leaving also picks the next target, so the stop's selector must have been switched on again
    // to name Exit.
    EXPECT_EQ(bus.currentNode, &exit);
}
