// Logic agents on small graphs: arrival, off-screen thinning, queue spacing,
// a queue walking on together when its head moves, the queue head's delay,
// removal at a sink, weights by recency and turning.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "SimulationFixture.h"

using namespace simtest;

namespace {

// Writes down the frame of every reached and left event of the nodes it listens to.
struct EventLog {
    std::vector<long> reached;
    std::vector<long> left;
    void OnReached(VirtualNode::VirtualAgentBase&) { reached.push_back(engine::Time::frameCount()); }
    void OnLeft(VirtualNode::VirtualAgentBase&) { left.push_back(engine::Time::frameCount()); }
    void listen(VirtualNode& node) {
        node.agentReached.Add<&EventLog::OnReached>(this);
        node.agentLeft.Add<&EventLog::OnLeft>(this);
    }
};

glm::vec3 forwardOf(const VirtualNode::VirtualAgentBase& agent) {
    return agent.entity->sceneObject->transform().rotation() * glm::vec3(0, 0, 1);
}

class Agents : public SimulationTest {
protected:
    // A node where agents stay once arrived (its selector is off).
    VirtualNode& stay(VirtualNode& node) {
        node.virtualNodeSelectorBase->setEnabled(false);
        return node;
    }
};

}  // namespace

TEST_F(Agents, AStandingAgentStillTestsArrivalWithAStepOfOneTenth) {
    struct Case {
        float gap;
        bool arrives;
    };
    for (const Case c : {Case{0.08f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(c.gap);
        reset();
        Node& spot = node("Spot", {.position = {0, 0, 0}, .breakLine = true});
        build();
        EventLog events;
        events.listen(stay(logic(spot)));
        VirtualAgent& agent = passenger(logic(spot), {0, 0, -c.gap}, /*speed=*/0.0f);
        frames(5);
        EXPECT_EQ(events.reached.size(), c.arrives ? 1u : 0u);
        EXPECT_EQ(where(agent), glm::vec3(0, 0, -c.gap)) << "a speed of 0 never moves";
    }
}

TEST_F(Agents, AnOffScreenAgentMovesOnEveryFourthTickCoveringTheSkippedOnes) {
    Node& far = node("Far", {.position = {200, 0, 0}, .breakLine = true});
    build();
    stay(logic(far));
    screenEdge(50.0f);
    VirtualAgent& onScreen = passenger(logic(far), {0, 0, 0});
    VirtualAgent& offScreen = passenger(logic(far), {100, 0, 0});
    std::vector<float> offX, onX;
    for (int i = 0; i < 8; ++i) {
        frames(1);
        offX.push_back(where(offScreen).x);
        onX.push_back(where(onScreen).x);
    }
    // 5 units a second: 0.1 a frame on screen, 0.4 every fourth frame off it.
    const std::vector<float> expectedOff = {100, 100, 100, 100.4f, 100.4f, 100.4f, 100.4f, 100.8f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(offX[i], expectedOff[i], 1e-4f) << "frame " << i + 1;
        EXPECT_NEAR(onX[i], 0.1f * (i + 1), 1e-4f) << "frame " << i + 1;
    }
}

TEST_F(Agents, TheSecondOfAQueueStopsWhereItsGrownBoxTouchesTheOneAheadUnlessTheHeadMoves) {
    Node& counter = node("Counter", {.position = {0, 0, 10}, .breakLine = true});
    build();
    stay(logic(counter));
    VirtualAgent& head = passenger(logic(counter), {0, 0, 7});
    VirtualAgent& second = passenger(logic(counter), {0, 0, 6.45f});  // boxes of 0.5 almost touch
    frames(1);
    EXPECT_GT(where(second).z, 6.45f) << "the head moves, so the second never waits";

    frames(200);  // the head stands at the counter, the second closes up behind it
    const float gap = where(head).z - where(second).z;
    EXPECT_NEAR(where(head).z, 10.0f, 0.1f + 1e-4f) << "arrived within one step of the counter";
    // Boxes of 0.5 grown by the step of 0.1: they touch from a gap of 0.6.
    EXPECT_GT(gap, 0.5f);
    EXPECT_LE(gap, 0.6f + 1e-4f);
    const glm::vec3 stopped = where(second);
    frames(50);
    EXPECT_EQ(where(second), stopped);
}

// Agents tick queue by queue, head first: one made before the head of its
// queue walks on in the tick the head moves, like those made after it, and is
// not left standing while they walk past it.
TEST_F(Agents, WhenTheHeadMovesEveryoneBehindWalksOnInTheSameTickWhicheverWasMadeFirst) {
    Node& counter = node("Counter", {.position = {0, 0, 10}, .breakLine = true});
    build();
    stay(logic(counter));
    VirtualAgent& second = passenger(logic(counter), {0, 0, 6.45f});  // made first, boxes almost touch the head's
    VirtualAgent& head = passenger(logic(counter), {0, 0, 7});
    VirtualAgent& third = passenger(logic(counter), {0, 0, 5.9f});
    frames(1);
    EXPECT_GT(where(head).z, 7.0f);
    EXPECT_GT(where(third).z, 5.9f) << "made after the head: walks on";
    EXPECT_GT(where(second).z, 6.45f) << "made before the head: stood while the one behind it walked on";
}

// Off screen, agents made on different frames tick on different ticks: the
// head's move is kept over the ticks it skips, so the one behind it walks on
// at its own next tick instead of waiting for a gap its grown box fits.
TEST_F(Agents, OffScreenTheOneBehindSeesItsHeadWalkOnFromItsOwnTick) {
    Node& counter = node("Counter", {.position = {100, 0, 10}, .breakLine = true});
    build();
    stay(logic(counter));
    screenEdge(50.0f);
    VirtualAgent& head = passenger(logic(counter), {100, 0, 7});
    frames(1);
    VirtualAgent& second = passenger(logic(counter), {100, 0, 6.9f});  // boxes of 0.5 overlap
    frames(3);                                                         // the head moves on the fourth tick
    ASSERT_GT(where(head).z, 7.0f);
    frames(1);  // the second's own tick
    EXPECT_GT(where(second).z, 6.9f) << "stood: its head's move was forgotten on the tick it skipped";
}

TEST_F(Agents, TheHeadOfATerminalWithCompanyMovesOnOneTickAfterArrivingALoneAgentAtOnce) {
    for (const bool company : {false, true}) {
        SCOPED_TRACE(company ? "two in the line" : "alone");
        reset();
        Node& desk = node("Desk", {.position = {0, 0, 0}, .breakLine = true});
        Node& exit = node("Exit", {.position = {0, 0, 30}, .breakLine = true});
        link(desk, {&exit});
        build();
        stay(logic(exit));
        EventLog events;
        events.listen(logic(desk));
        passenger(logic(desk), {0, 0, -0.3f});
        if (company) passenger(logic(desk), {0, 0, -5});
        frames(10);
        ASSERT_EQ(events.reached.size(), 1u);
        ASSERT_EQ(events.left.size(), 1u);
        EXPECT_EQ(events.left[0] - events.reached[0], company ? 1 : 0);
    }
}

namespace {
struct Load : PassengerOrvellan::Entities::TransportRole {
    int* removed;
    int* updates;
    Load(int* removed, int* updates) : removed(removed), updates(updates) {}
    void OnRemoved() override { ++*removed; }
    void UpdateTransport() override { ++*updates; }
};
}  // namespace

TEST_F(Agents, AnAgentReachingASinkIsRemovedItsEntryDroppedAtTheNextTickAndNeverTouchedAgain) {
    Node& road = node("Road", {.position = {0, 0, 0}, .breakLine = true});
    Node& sink = node("Sink", {.position = {0, 0, 1}, .selector = Kind::Sink});
    link(road, {&sink});
    build();
    EventLog events;
    events.listen(logic(sink));
    int removed = 0, updates = 0;
    auto& object = engine::createObject("Car");
    auto& entry = manager->CreateTransport(object, 103, nullptr, true);
    entry.transport = std::make_unique<Load>(&removed, &updates);
    entry.agent->currentNode = &logic(road);
    entry.agent->Initialize();
    const int id = entry.id;

    long arrivedAt = 0;
    while (events.reached.empty() && engine::Time::frameCount() < 100) {
        frames(1);
        arrivedAt = engine::Time::frameCount();
    }
    ASSERT_EQ(events.reached.size(), 1u);
    // Removed in this tick: out of the graph, its object gone, its entry still listed.
    ASSERT_NE(manager->GetTransportById(id), nullptr);
    EXPECT_TRUE(entry.agent->removed());
    EXPECT_TRUE(logic(sink).m_CurrentTargetedAgents.empty());
    EXPECT_FALSE(entry.sceneObject) << "without a pool the object is destroyed";
    const int updatesAtRemoval = updates;
    EXPECT_EQ(removed, 0);

    frames(1);
    EXPECT_EQ(manager->GetTransportById(id), nullptr);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(updates, updatesAtRemoval) << "a removed vehicle is not updated";
    frames(5);
    EXPECT_EQ(events.reached.size(), 1u);
    EXPECT_EQ(arrivedAt, events.reached[0]);
}

TEST_F(Agents, CandidatesWeighByHowRecentlyAndHowOftenTheyWereReached) {
    Node& a = node("A", {.breakLine = true});
    Node& b = node("B", {.position = {2, 0, 0}, .breakLine = true});
    Node& c = node("C", {.position = {4, 0, 0}, .breakLine = true});
    build();
    VirtualAgent& agent = passengerAt(logic(a));
    agent.m_NodesReached = {&logic(a), &logic(b)};
    struct Case {
        float scale;
        float c, a, b;
    };
    for (const Case k : {Case{1.0f, 3, 2, 1}, Case{0.5f, 3, 1, 0.5f}}) {
        agent.nodeWeightScale = k.scale;
        EXPECT_FLOAT_EQ(agent.GetWeight({&logic(c), 0}), k.c);
        EXPECT_FLOAT_EQ(agent.GetWeight({&logic(a), 0}), k.a);
        EXPECT_FLOAT_EQ(agent.GetWeight({&logic(b), 0}), k.b);
    }
    // The list of reached nodes starts over past 100 entries.
    agent.m_NodesReached.clear();
    agent.currentNode = &logic(c);
    for (int i = 0; i < 100; ++i) agent.HandleDestinationReached();
    EXPECT_EQ(agent.m_NodesReached.size(), 100u);
    agent.HandleDestinationReached();
    EXPECT_TRUE(agent.m_NodesReached.empty());
}

TEST_F(Agents, AgentsTurnTowardTheirLegAndBackIntoNodesThatInvertTheirForward) {
    Node& ahead = node("Ahead", {.position = {10, 0, 0}, .breakLine = true});
    Node& bay = node("Bay", {.position = {0, 0, 10}, .breakLine = true});
    bay.inverseAgentForward = true;
    build();
    stay(logic(ahead));
    stay(logic(bay));
    VirtualAgent& walker = passenger(logic(ahead), {0, 0, 0}, 1.0f);
    VirtualAgent& reverser = passenger(logic(bay), {0, 0, 0}, 1.0f);
    frames(25);  // 0.5 s at 90 degrees a second: half way round to +x
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(forwardOf(walker), glm::vec3(0, 0, 1)))), 45.0f, 0.5f);
    frames(100);
    EXPECT_NEAR(glm::distance(forwardOf(walker), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(forwardOf(reverser), glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
    EXPECT_GT(where(reverser).z, 2.0f) << "it still moves toward the bay";
}

// A line read from a scene file, its passengers configured from the agents
// authored in it: they queue at a closed desk, and once the desk opens they
// pass it into the sink, where their objects go.
TEST_F(Agents, AnAuthoredLineHoldsItsQueueAtAClosedDeskAndEmptiesIntoTheSinkOnceItOpens) {
    loadFixture("walkers");
    Node* door = &named("Door");
    std::vector<engine::SceneObject*> objects = {engineNow().scene().find("First"), engineNow().scene().find("Second")};
    build();
    VirtualNode& desk = logic("Desk");
    EventLog atDesk, atOut;
    atDesk.listen(stay(desk));
    atOut.listen(logic("Out"));
    std::vector<VirtualAgent*> walkers;
    std::vector<engine::ObjectRef> refs;
    for (engine::SceneObject* object : objects) {
        ASSERT_NE(object, nullptr);
        const auto& authored = *object->getComponent<PassengerOrvellan::Agents::Agent>();
        EXPECT_EQ(authored.currentNode, door) << "the authored start still loads";
        auto& entry = manager->CreatePassager(*object);
        authored.Configure(*entry.agent);
        entry.agent->currentNode = &logic("Door");
        entry.agent->Initialize();
        walkers.push_back(entry.agent.get());
        refs.push_back(object->ref());
    }
    frames(150);
    EXPECT_EQ(atDesk.reached.size(), 1u);
    EXPECT_TRUE(atDesk.left.empty()) << "closed: nobody passes";
    const float gap = where(*walkers[0]).z - where(*walkers[1]).z;
    EXPECT_GT(gap, 0.5f) << "boxes 0.5 deep, grown by the step of 0.1, touch from a gap of 0.6";
    EXPECT_LE(gap, 0.6f + 1e-4f);

    desk.virtualNodeSelectorBase->setEnabled(true);
    frames(150);
    EXPECT_EQ(atDesk.left.size(), 2u);
    EXPECT_EQ(atOut.reached.size(), 2u);
    for (const auto& ref : refs) EXPECT_FALSE(ref) << "at the sink the object goes (no pool: destroyed)";
    EXPECT_EQ(manager->passagerEntities.size(), 0u);
}
