// The mechanics' part in the tutorial: the steps counters and bays advance,
// and the spawn points' own terms while the forced tutorial runs.
#include "StationFixture.h"

using namespace stationtest;

namespace {

class Tutorial : public StationTest {
protected:
    Counter& serviceLine(int passengers) {
        Node& entry = node("Entry");
        Node& service = node("Service", {.position = {5, 0, 0}});
        Node& exit = node("Exit", {.position = {7, 0, 0}, .selector = Kind::Sink});
        link(entry, {&service});
        link(service, {&exit});
        spawn = &spawnAt(entry, InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 0.1f, passengers);
        Counter& counter = counterFor(service, 0.2f, 10);
        build();
        return counter;
    }
    InitialSpawnPoint* spawn = nullptr;
};

}  // namespace

TEST_F(Tutorial, CountersAdvanceTheirStepsWhenAnAgentArrivesAndWhenOnePays) {
    struct Case {
        int from;
        int to;
        bool pays;  // the step moves on with a payment rather than an arrival
    };
    for (const Case c : {Case{2, 3, false}, Case{4, 5, true}, Case{5, 6, true}, Case{3, 3, true}, Case{7, 7, true}}) {
        SCOPED_TRACE(c.from);
        TearDown();
        SetUp();
        Counter& counter = serviceLine(1);
        // Spawned past the tutorial (its own terms spawn no plain passengers), then the step is set.
        ASSERT_TRUE(runUntil([&] { return passengers() == 1; }, 1.0f));
        domain().guideStepId = c.from;
        ASSERT_TRUE(runUntil([&] { return (c.pays ? counter.Releases() : counter._agentCount) == 1; }, 3.0f));
        EXPECT_EQ(domain().guideStepId, c.to);
    }
}

TEST_F(Tutorial, WalkInsComeOneAtATimeAtTwiceTheSpeedEarlyInTheForcedTutorial) {
    setLevels(0, 3, 3, 3);
    Node& entry = node("Entry");
    Node& wait = node("Wait", {.position = {2, 0, 0}});
    link(entry, {&wait});
    InitialSpawnPoint& walkIn = spawnAt(entry, InitialSpawnPoint::kWalkIn, {&passengerTemplate()}, 1.0f, 5);
    build();
    domain().guideStepId = 3;
    frames(40);
    ASSERT_EQ(passengers(), 1) << "one passenger while none is in the station";
    EXPECT_FLOAT_EQ(manager->passagerEntities[0].agent->speed, 20.0f);
    EXPECT_EQ(walkIn.spawnMaxNum, 5) << "the tutorial's spawns are not counted";

    domain().guideStepId = -1;
    ASSERT_TRUE(runUntil([&] { return passengers() == 2; }, 30.0f)) << "past the tutorial, the flow takes over";
    EXPECT_EQ(walkIn.spawnMaxNum, 4);
}
