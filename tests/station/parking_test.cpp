// Parking bays and the refuelling monitor: a parked car lets its passengers
// out, waits for one of them to come back and then leaves, out of every other
// traveller's choice at once, or drives off when nobody has come by the end
// of its stay (but not in the tutorial's first steps); the counts of the game
// manager; how many get out; refuelling cars counted out.
#include "StationFixture.h"
#include "economy/Global.h"
#include "station/NodeMonitor.h"
#include "station/ParkingSpace.h"

using namespace stationtest;
using PassengerOrvellan::NodeMonitor;
using PassengerOrvellan::ParkingSpace;

namespace {

class Parking : public StationTest {
protected:
    // Road -> Bay -> RoadOut; passengers out at Off, a stroll in the park
    // (waiting `stroll` seconds), back to the car at On.
    void station(float stroll) {
        setLevels(0, 5, 5, 5);
        Node& road = node("Road", {.position = {-15, 0, 0}});
        bay = &node("Bay", {.position = {0, 0, 0}});
        Node& roadOut = node("RoadOut", {.position = {15, 0, 0}, .selector = Kind::Sink});
        link(road, {bay});
        link(*bay, {&roadOut});
        Node& off = node("Off", {.position = {0, 0, 2}});
        Node& park = node("Park", {.position = {0, 0, 5}});
        park.sceneObject().getComponent<PassengerOrvellan::NodeSelectors::FixedNodeSelector>()->timeToWait = stroll;
        on = &node("On", {.position = {1, 0, 1}, .selector = Kind::Sink});
        link(off, {&park});
        link(park, {on});

        cars = &spawnAt(road, InitialSpawnPoint::kParkingCar, {&vehicleTemplate("Car", false)}, 1.0f, 1);
        cars->isIgnoreInterval = true;
        auto& bayObject = engine::createObject("ParkingBay", hall);
        space = &bayObject.addComponent<ParkingSpace>();
        space->onNode = on;
        space->stopNode = bay;
        space->offNode = &off;
        door = &bayObject.addComponent<InitialSpawnPoint>();
        door->id = InitialSpawnPoint::kPassengers;
        door->spawnInterval = 0.3f;
        door->spawnMaxNum = 0;
        door->Templates = {&passengerTemplate()};
        build();
    }
    Node* bay = nullptr;
    Node* on = nullptr;
    InitialSpawnPoint* cars = nullptr;
    InitialSpawnPoint* door = nullptr;
    ParkingSpace* space = nullptr;
};

}  // namespace

TEST_F(Parking, AParkedCarWaitsForItsOwnPassengerAndThenLeaves) {
    station(3.0f);
    frames(1);
    EXPECT_FALSE(logic(*on).active) << "a free bay keeps its on node closed";
    ASSERT_TRUE(runUntil([&] { return game->CarParkCount == 1; }, 5.0f));
    EXPECT_EQ(game->CarReadyParkCount, 0) << "no longer on its way";
    EXPECT_TRUE(logic(*on).active);
    EXPECT_FALSE(logic(*bay).virtualNodeSelectorBase->enabled()) << "the car stays";
    EXPECT_GE(door->spawnMaxNum, 1);
    frames(int(2.0f / kStep));
    EXPECT_EQ(vehicles(), 1) << "still parked while its passengers stroll";
    EXPECT_GE(passengers(), 1);

    ASSERT_TRUE(runUntil([&] { return game->CarParkCount == 0; }, 10.0f)) << "a passenger came back";
    EXPECT_FALSE(logic(*on).active) << "the bay closes its on node again";
    ASSERT_TRUE(runUntil([&] { return vehicles() == 0; }, 5.0f));
    EXPECT_EQ(game->CarCount, 0);
}

TEST_F(Parking, ACarTakenByATravellerIsOutOfEveryOtherTravellersChoiceAtOnce) {
    station(3.0f);
    frames(1);
    // Told right after the bay, in the same raise: what a traveller choosing
    // later in this tick would find.
    struct Watch {
        VirtualNode* on;
        bool back = false;
        bool stillOffered = false;
        void Back(VirtualNode::VirtualAgentBase&) {
            back = true;
            stillOffered = on->activeInHierarchy;
        }
    } watch{&logic(*on)};
    logic(*on).agentReached.Add<&Watch::Back>(&watch);
    ASSERT_TRUE(runUntil([&] { return watch.back; }, 10.0f)) << "a passenger came back";
    EXPECT_FALSE(watch.stillOffered) << "another traveller could still pick the car that has just been taken";
    logic(*on).agentReached.Remove<&Watch::Back>(&watch);
}

// Cars come at the listed flow only while the park turns over: one nobody
// comes back for stays no longer than the park's places (less one) take at
// that flow, and in the tutorial's first steps it waits however long.
struct StayCase {
    const char* what;
    int guideStep;
    bool leaves;
};
class ParkingStay : public Parking, public ::testing::WithParamInterface<StayCase> {};

TEST_P(ParkingStay, ACarNobodyComesBackForDrivesOffAtTheEndOfItsStay) {
    const StayCase& c = GetParam();
    station(1000.0f);       // its passengers stroll for good
    setLevels(0, 3, 1, 1);  // 15 places, 5 cars a minute
    EXPECT_FLOAT_EQ(ParkingSpace::StaySeconds(32), 60.0f * 14 / 5) << "fourteen places' worth of cars at 5 a minute";
    EXPECT_FLOAT_EQ(ParkingSpace::StaySeconds(11), 60.0f * 10 / 5) << "fewer bays open than the park's places";
    EXPECT_EQ(space->OpenBays(), 1);
    const float stay = space->StaySeconds();
    EXPECT_FLOAT_EQ(stay, ParkingSpace::kLeastStay) << "a single bay turns over as fast as a car can stand";
    domain().guideStepId = c.guideStep;
    ASSERT_TRUE(runUntil([&] { return game->CarParkCount == 1; }, 5.0f));
    frames(int((stay - 1.0f) / kStep));
    EXPECT_EQ(game->CarParkCount, 1) << "it waits out its stay";
    EXPECT_TRUE(space->CarWaiting());
    const bool left = runUntil([&] { return game->CarParkCount == 0; }, 2.5f);
    EXPECT_EQ(left, c.leaves);
    EXPECT_EQ(space->CarWaiting(), !c.leaves);
    if (c.leaves) {
        EXPECT_FALSE(logic(*on).active) << "nobody is offered a car that has gone";
        EXPECT_TRUE(runUntil([&] { return vehicles() == 0; }, 5.0f)) << "it drove out";
    }
    // However quick the flow, a car stands long enough to let its passengers out.
    setLevels(0, 1, 200, 1);
    EXPECT_FLOAT_EQ(ParkingSpace::StaySeconds(32), ParkingSpace::kLeastStay);
}

INSTANTIATE_TEST_SUITE_P(Players, ParkingStay,
                         ::testing::Values(StayCase{"past the tutorial", -1, true},
                                           StayCase{"the tutorial's own car in its first steps", 2, false},
                                           StayCase{"the tutorial past its first steps", 7, true}));

TEST_F(Parking, DuringTheFirstTutorialStepExactlyOnePassengerGetsOut) {
    station(30.0f);
    domain().guideStepId = 1;
    // The tutorial's own spawn rule wants no car present: the point spawns one car.
    ASSERT_TRUE(runUntil([&] { return game->CarParkCount == 1; }, 5.0f));
    EXPECT_EQ(door->spawnMaxNum, 1);
    EXPECT_EQ(domain().guideStepId, 2);
}

TEST_F(Parking, HowManyGetOutFollowsTheDrawAndTheLegendaryUpgrade) {
    setLegendary(3, 3);  // 5 x 3: t = 70
    struct Case {
        int r;
        int out;
    };
    for (const Case c :
         {Case{1, 1}, Case{69, 1}, Case{70, 2}, Case{89, 2}, Case{90, 3}, Case{94, 3}, Case{95, 4}, Case{99, 4}})
        EXPECT_EQ(ParkingSpace::PassengersOut(c.r), c.out) << c.r;
    setLegendary(3, 0);
    EXPECT_EQ(ParkingSpace::PassengersOut(84), 1);
    EXPECT_EQ(ParkingSpace::PassengersOut(85), 2);
}

TEST_F(Parking, ANodeMonitorCountsRefuellingCarsOut) {
    setLevels(15, 1, 1, 1);
    Node& road = node("Road", {.position = {-10, 0, 0}});
    Node& pump = node("Pump", {.position = {0, 0, 0}});
    Node& away = node("Away", {.position = {10, 0, 0}, .selector = Kind::Sink});
    link(road, {&pump});
    link(pump, {&away});
    auto& spawn = spawnAt(road, InitialSpawnPoint::kRefuellingCar, {&vehicleTemplate("Car", false)}, 1.0f, 3);
    spawn.isIgnoreInterval = true;
    auto& monitor = engine::createObject("Monitor", hall).addComponent<NodeMonitor>();
    monitor.TargetNode = &pump;
    build();
    frames(8);
    EXPECT_EQ(game->CarJiaYouCount, 3 - 0) << "three on their way";
    ASSERT_TRUE(runUntil([&] { return vehicles() == 0; }, 10.0f));
    EXPECT_EQ(game->CarJiaYouCount, 0) << "each one counted out at the pump";
}
