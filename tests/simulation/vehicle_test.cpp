// Vehicles that stop: braking toward the stop, the time they stand at the
// boarding stop, and holding for passengers still walking to board.
#include <gtest/gtest.h>

#include "SimulationFixture.h"
#include "engine/Animator.h"

using namespace simtest;

namespace {

// Gives a vehicle a passenger count the test can set. As made it is empty with 4 seats; it counts
// as full when cur equals max.
struct Seats : PassengerOrvellan::Entities::TransportRole {
    int cur = 0;
    int max = 4;
    int CurPassenger() const override { return cur; }
    int MaxPassenger() const override { return max; }
};

// Times stay at -1 until the event fires, so a negative value means it has not happened. Later
// events are ignored: a second vehicle at the same stop cannot overwrite the first one's times.
struct StopLog {
    double reachedAt = -1;
    double leftAt = -1;
    void OnReached(VirtualNode::VirtualAgentBase&) {
        if (reachedAt < 0) reachedAt = engine::Time::time();
    }
    void OnLeft(VirtualNode::VirtualAgentBase&) {
        if (leftAt < 0) leftAt = engine::Time::time();
    }
};

// A road to a boarding stop (its selector off until a vehicle opens it) and on
// to a far exit; a boarding line beside the stop.
class Vehicles : public SimulationTest {
protected:
    // The three selectors are switched off after build(), which is what creates them. Stop then
    // lets no one go until a vehicle opens it, Exit holds whatever arrives, and Boarding keeps its
    // passengers in line.
    void author() {
        start = &node("Start", {.position = {0, 0, -100}, .breakLine = true});
        stop = &node("Stop", {.position = {0, 0, 0}, .breakLine = true});
        exit = &node("Exit", {.position = {0, 0, 400}, .breakLine = true});
        boarding = &node("Boarding", {.position = {5, 0, 0}, .breakLine = true});
        link(*start, {stop});
        link(*stop, {exit});
        build();
        logic(*stop).virtualNodeSelectorBase->setEnabled(false);
        logic(*exit).virtualNodeSelectorBase->setEnabled(false);
        logic(*boarding).virtualNodeSelectorBase->setEnabled(false);
    }

    // Puts a vehicle on its way to the stop. The order matters: the TransportAgent has to be on
    // the object before CreateTransport(), which picks the agent type by it, and the settings and
    // nodes have to be in place before Initialize(). A caller that passes seats gets a pointer to
    // change the count later.
    VirtualTransportAgent& vehicle(const glm::vec3& at, float maxSpeed, Seats** seats = nullptr) {
        auto& object = engine::createObject("Bus");
        object.transform().localPosition = at;
        auto& authored = object.addComponent<PassengerOrvellan::Agents::TransportAgent>();
        authored.maxSpeed = maxSpeed;
        auto& entry = manager->CreateTransport(object, 104, nullptr, false);
        auto* agent = dynamic_cast<VirtualTransportAgent*>(entry.agent.get());
        EXPECT_NE(agent, nullptr) << "a TransportAgent makes a stopping vehicle";
        authored.Configure(*agent);
        auto made = std::make_unique<Seats>();
        // Taken before ownership moves to the entry. The move hands over the same object, so the
        // pointer stays good for as long as the entry keeps it.
        if (seats) *seats = made.get();
        entry.transport = std::move(made);
        agent->getOnTransportNode = &logic(*stop);
        agent->getOnPassengerNode = &logic(*boarding);
        agent->currentNode = &logic(*stop);
        agent->Initialize();
        return *agent;
    }

    Node* start = nullptr;
    Node* stop = nullptr;
    Node* exit = nullptr;
    Node* boarding = nullptr;
};

}  // namespace

// The floor keeps a braking vehicle moving until it arrives; a vehicle slower
// than the floor (ferries, cruise ships) keeps its own top speed instead of
// speeding up for the pier.
TEST_F(Vehicles, BrakingTowardTheStopStaysAtItsFloorNeverAboveItsTopSpeedAndEndsAtZero) {
    struct Case {
        const char* why;
        float topSpeed;
        float floor;
    };
    const Case cases[] = {
        {"faster than the floor: brakes down to it", 20.0f, VirtualTransportAgent::kBrakingFloor},
        {"slower than the floor: its own top speed", 8.0f, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset();
        author();
        VirtualTransportAgent& bus = vehicle({0, 0, -100}, c.topSpeed);
        StopLog log;
        logic(*stop).agentReached.Add<&StopLog::OnReached>(&log);
        float slowest = 1e9f, fastest = 0.0f;
        for (int i = 0; i < 2000 && log.reachedAt < 0; ++i) {
            frames(1);
            if (log.reachedAt >= 0) break;
            slowest = std::min(slowest, bus.speed);
            fastest = std::max(fastest, bus.speed);
        }
        ASSERT_GE(log.reachedAt, 0.0);
        EXPECT_FLOAT_EQ(slowest, c.floor);
        EXPECT_LE(fastest, c.topSpeed) << "never faster than its top speed";
        EXPECT_EQ(bus.speed, 0.0f);
        EXPECT_TRUE(bus.IsStop());
    }
}

// Each case drives one vehicle 10 units to the stop and compares the time between the reached and
// left events with the expected stand. The first case leaves stopTime alone and so pins its
// default of 5 seconds.
TEST_F(Vehicles, AtTheBoardingStopAVehicleStandsItsStopTimeUnlessFullOrQueuedBehind) {
    struct Case {
        const char* why;
        bool full;
        bool queuedBehind;
        bool guide;
        double stands;  // seconds from arrival to leaving, within a few ticks
    };
    const Case cases[] = {
        {"its own stop time", false, false, false, 5.0},
        {"full: leaves at once", true, false, false, 0.0},
        {"another vehicle waits behind: leaves at once", false, true, false, 0.0},
        {"the forced tutorial runs: 10 seconds", false, false, true, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset();
        author();
        Seats* seats = nullptr;
        vehicle({0, 0, -10}, 20.0f, &seats);
        // Set before any frame runs, so the vehicle is already full, 4 of 4, when it arrives.
        if (c.full) seats->cur = seats->max;
        // With a top speed of 0 it stays 60 units back, yet it counts as waiting because the stop
        // is its current node. It cannot reach the stop and disturb the log.
        if (c.queuedBehind) vehicle({0, 0, -60}, 0.0f);  // heading for the stop, far behind
        manager->guideRunning = c.guide;
        StopLog log;
        logic(*stop).agentReached.Add<&StopLog::OnReached>(&log);
        logic(*stop).agentLeft.Add<&StopLog::OnLeft>(&log);
        // 1000 frames are 20 s, enough for the approach and the longest stand of 10 s.
        for (int i = 0; i < 1000 && log.leftAt < 0; ++i) frames(1);
        ASSERT_GE(log.reachedAt, 0.0);
        ASSERT_GE(log.leftAt, 0.0);
        // Three ticks of slack, since arrival and departure are each noticed on a tick and not at
        // the exact moment.
        EXPECT_NEAR(log.leftAt - log.reachedAt, c.stands, 3 * kStep + 1e-6);
    }
}

TEST_F(Vehicles, AfterLeavingTheBoardingStopAVehicleHoldsWhilePassengersAreStillBoarding) {
    author();
    VirtualTransportAgent& bus = vehicle({0, 0, -10}, 20.0f);
    VirtualAgent& late = passengerAt(logic(*boarding));
    // Entered by hand, because creating the passenger at the node does not put it in the list the
    // vehicle watches.
    logic(*boarding).m_TargetedAgents.push_back(&late);  // still in the boarding line
    StopLog log;
    logic(*stop).agentLeft.Add<&StopLog::OnLeft>(&log);
    for (int i = 0; i < 1000 && log.leftAt < 0; ++i) frames(1);
    ASSERT_GE(log.leftAt, 0.0);
    EXPECT_FALSE(logic(*stop).virtualNodeSelectorBase->enabled()) << "closed again for the next vehicle";

    // One second after leaving, the vehicle still has speed 0: the stop has let it go, but the
    // boarding line is not empty.
    frames(50);
    EXPECT_TRUE(bus.IsWaitPassenger());
    EXPECT_EQ(bus.speed, 0.0f);
    const glm::vec3 held = where(bus);

    logic(*boarding).m_TargetedAgents.clear();  // the last passenger boarded
    frames(1);
    EXPECT_FALSE(bus.IsWaitPassenger());
    EXPECT_GT(bus.speed, 0.0f);
    // 250 frames are 5 s, one more than the 4 s needed to gain 20 units a second at 5 a second,
    // and the speed must then rest at the maximum.
    frames(250);  // 5 units a second more every second: full speed after 4 s
    EXPECT_FLOAT_EQ(bus.speed, 20.0f);
    EXPECT_GT(where(bus).z, held.z);
}

// Built without vehicle(), because the Animator has to be on the object before the transport is
// created. The stages run in turn: landing, stop time, takeoff flag, then the stop opens.
TEST_F(Vehicles, ALandingVehicleStandsOnItsAnimationAndTakesOffFourSecondsAfterItsStop) {
    author();
    auto& object = engine::createObject("Rocket");
    object.transform().localPosition = {0, 0, -0.05f};  // on the pad already
    auto& animator = object.addComponent<engine::Animator>();
    animator.addParameter("run", false);
    auto& authored = object.addComponent<PassengerOrvellan::Agents::TransportAgent>();
    authored.stopTime = 2.0f;
    authored.isAnimatorControlMove = true;  // its flag belongs to the landing, not to walking
    auto& entry = manager->CreateTransport(object, 19, nullptr, false);
    // A cast to a reference throws if the agent is of another kind, so no null check is needed.
    auto& rocket = dynamic_cast<VirtualTransportAgent&>(*entry.agent);
    authored.Configure(rocket);
    rocket.getOnTransportNode = &logic(*stop);
    rocket.currentNode = &logic(*stop);
    rocket.Initialize();
    ASSERT_TRUE(rocket.IsAnimated());
    StopLog log;
    logic(*stop).agentLeft.Add<&StopLog::OnLeft>(&log);
    // Landing: 6 s with the flag clear before it counts as stopped; then its
    // stop time of 2 s; then the flag is set and 4 s later the stop opens.
    frames(290);  // 5.8 s
    EXPECT_FALSE(rocket.IsStop());
    frames(20);
    EXPECT_TRUE(rocket.IsStop());
    // Up to 3 s more, which covers what is left of the 2 s stop time. Polling ends on the frame
    // that sets the flag, so the time read below is the takeoff itself.
    for (int i = 0; i < 150 && !animator.getBool("run"); ++i) frames(1);
    EXPECT_TRUE(animator.getBool("run")) << "takes off after its stop time";
    EXPECT_FALSE(rocket.IsStop());
    const double tookOff = engine::Time::time();
    for (int i = 0; i < 400 && log.leftAt < 0; ++i) frames(1);
    ASSERT_GE(log.leftAt, 0.0);
    // Measured from the flag rather than from the start, so the lengths of the landing and the
    // stop do not enter into it.
    EXPECT_NEAR(log.leftAt - tookOff, 4.0, 3 * kStep + 1e-6);
}
