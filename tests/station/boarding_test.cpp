// A vehicle at its stop: passengers getting off through its own spawn point,
// the boarding counter loading the waiting passengers one per service, a full
// vehicle leaving and the rest waiting for the next, and the vehicle holding
// after it left while boarded passengers still walk to it.
#include <algorithm>

#include "StationFixture.h"
#include "economy/Global.h"
#include "station/Transport.h"

using namespace stationtest;
using PassengerOrvellan::Transport;

namespace {

// The fixture lays out a road and a walking line that meet at one counter: it serves at the gate,
// and its transportNode ties each release to the vehicle standing at the platform. A test calls
// station() once, may watch the gate with no vehicle, then calls vehicleArrives(), which fills bus
// and transport from the first transport entity. Those two pointers belong to that entity, so once
// vehicles() is back to 0 only the counter and the graph are read.
class Boarding : public StationTest {
protected:
    // A road past one platform, a boarding line through a gate beside it,
    // and a way out for passengers getting off.
    void station(int vehicleKind, int waiting) {
        // The vehicle kind doubles as the facility id here, so the seats of the vehicle follow the
        // levels set on this line.
        setLevels(vehicleKind, 1, 1, 1);
        Node& roadIn = node("RoadIn", {.position = {-20, 0, 6}});
        platform = &node("Platform", {.position = {0, 0, 6}});
        Node& roadOut = node("RoadOut", {.position = {30, 0, 6}, .selector = Kind::Sink});
        link(roadIn, {platform});
        link(*platform, {&roadOut});

        Node& entry = node("Entry", {.position = {0, 0, -6}});
        gate = &node("Gate", {.position = {0, 0, 0}});
        onBoard = &node("OnBoard", {.position = {0, 0, 5}, .selector = Kind::Sink});
        link(entry, {gate});
        link(*gate, {onBoard});
        Node& alight = node("Alight", {.position = {3, 0, 3}});
        Node& away = node("Away", {.position = {8, 0, 0}, .selector = Kind::Sink});
        link(alight, {&away});

        // The cap makes exactly the waiting passengers. At 0.2 s apart, four are out in about 0.8
        // s, well before the tests stop watching the empty platform.
        spawnAt(entry, InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 0.2f, waiting);
        // The cap of 1 means no second vehicle comes, so passengers left behind stay at the gate
        // for the rest of the test.
        road = &spawnAt(roadIn, vehicleKind, {&vehicleTemplate("Bus", true)}, 1.0f, 1);
        road->isIgnoreInterval = true;
        // The road stays empty until vehicleArrives() switches it on.
        road->isSpawning = false;
        road->GetOnTransportNode = platform;
        road->GetOffTransportNode = platform;
        road->getOnPassengerNode = onBoard;
        road->GetOffPassengerNode = &alight;
        counter = &counterFor(*gate, 0.5f, 10);
        counter->transportNode = platform;
        // The graph is copied from the authored nodes, so nodes, links and spawn points have to be
        // in place before this call.
        build();
    }
    // Lets the vehicle come; true once it stands at the platform.
    bool vehicleArrives() {
        road->isSpawning = true;
        if (!runUntil([&] { return vehicles() == 1; }, 2.0f)) return false;
        bus = dynamic_cast<VirtualTransportAgent*>(manager->transportEntities[0].agent.get());
        transport = dynamic_cast<Transport*>(manager->transportEntities[0].transport.get());
        // The casts give null for an unexpected type, and the test then stops on false instead of
        // dereferencing it. The road to the platform is 20 units at a top speed of 20, so 10 s is
        // ample.
        return bus && transport && runUntil([&] { return bus->IsStop(); }, 10.0f);
    }

    Node* platform = nullptr;
    Node* gate = nullptr;
    Node* onBoard = nullptr;
    InitialSpawnPoint* road = nullptr;
    Counter* counter = nullptr;
    VirtualTransportAgent* bus = nullptr;
    Transport* transport = nullptr;
};

}  // namespace

TEST_F(Boarding, PassengersWaitAtTheGateUntilAVehicleStandsAtTheStopThenBoardOnePerService) {
    station(11, 3);
    frames(60);
    EXPECT_EQ(counter->Releases(), 0) << "no vehicle, no boarding";
    EXPECT_GE(counter->_agentCount, 1);
    ASSERT_TRUE(vehicleArrives());
    EXPECT_EQ(transport->curPassenger, 0) << "the big halls' vehicles arrive empty";
    EXPECT_EQ(transport->maxPassenger, PassengerOrvellan::Global::FacilitySeat(11));
    // The template's stop time of 3 s could run out during the wait below; with 30 s, a departure
    // within 5 s could only come from a full vehicle.
    bus->stopTime = 30.0f;
    ASSERT_TRUE(runUntil([&] { return transport->curPassenger == 3; }, 5.0f));
    EXPECT_EQ(counter->Releases(), 3);
    EXPECT_TRUE(bus->IsStop()) << "room left: the vehicle stands its stop time";
}

TEST_F(Boarding, AFullVehicleLeavesAtOnceHoldsForItsBoardersAndTheRestWaitForTheNext) {
    station(11, 4);
    frames(60);
    ASSERT_TRUE(vehicleArrives());
    // Two seats for four waiting passengers: the vehicle is full after two services of 0.5 s, long
    // before its stop time ends.
    transport->maxPassenger = 2;
    bus->stopTime = 30.0f;
    ASSERT_TRUE(runUntil([&] { return !bus->IsStop(); }, 5.0f)) << "full, it leaves before its stop time";
    EXPECT_EQ(transport->curPassenger, 2);
    EXPECT_EQ(counter->Releases(), 2);

    // Off the stop, it holds while a boarded passenger still walks to it.
    ASSERT_TRUE(runUntil([&] { return bus->IsWaitPassenger(); }, 2.0f));
    frames(1);
    // A passenger joins curPassenger when the counter releases it, not when it reaches the
    // vehicle, so the load is already 2 while this one still walks.
    ASSERT_GT(logic(*onBoard).GetTerminalAgentsCount(), 0) << "the last boarder is still on its way";
    EXPECT_EQ(bus->speed, 0.0f);
    ASSERT_TRUE(runUntil([&] { return logic(*onBoard).GetTerminalAgentsCount() == 0; }, 3.0f));
    frames(2);
    EXPECT_GT(bus->speed, 0.0f) << "everybody aboard, it accelerates";
    ASSERT_TRUE(runUntil([&] { return vehicles() == 0; }, 20.0f)) << "then it drives off";
    // These 2 s are four service times, enough to expose a counter that went on releasing without
    // a vehicle.
    frames(40);
    EXPECT_EQ(counter->Releases(), 2) << "the other two wait at the gate for the next vehicle";
    EXPECT_EQ(counter->_agentCount + logic(*gate).GetAgentsCount() > 0, true);
}

TEST_F(Boarding, AVehicleLetsItsPassengersOffOnePerIntervalWhileNewOnesBoard) {
    station(5, 2);
    frames(40);
    ASSERT_EQ(counter->_agentCount, 1);
    ASSERT_TRUE(vehicleArrives());
    const int aboard = transport->curPassenger;
    const int seats = transport->maxPassenger;
    ASSERT_EQ(seats, PassengerOrvellan::Global::FacilitySeat(5));
    // Both bounds use integer division: 24 seats give 24 / 5 = 4 and 24 / 4 - 1 = 5. With 10 seats
    // the quarter rule gives only 1, so the max lifts the upper bound to 10 / 5 = 2.
    EXPECT_GE(aboard, std::clamp(seats / 5, 1, 5)) << "a fifth to a quarter of its seats, 1 to 5";
    EXPECT_LE(aboard, std::clamp(std::max(seats / 4 - 1, seats / 5), 1, 5));
    bus->stopTime = 30.0f;
    transport->maxPassenger = aboard + 10;  // room for the boarders
    auto* door = transport->spawner.get();
    ASSERT_NE(door, nullptr);
    // The waiting passengers and the one vehicle are already made, so from here the id counter
    // moves only for passengers leaving by the door.
    const int made = manager->_EntityID;
    // One interval is 10 frames. The 10 extra frames are a further interval, in which a door that
    // did not stop would make one passenger too many.
    frames(int(0.5f / kStep) * aboard + 10);
    EXPECT_EQ(manager->_EntityID - made, aboard) << "one passenger per door interval, and no more";
    EXPECT_EQ(door->spawnMaxNum, 0);
    ASSERT_TRUE(runUntil([&] { return counter->Releases() == 2; }, 5.0f));
    EXPECT_EQ(transport->curPassenger, 2) << "those who got off left the load, those who boarded meanwhile stay";
}
