// Spawn points: counts and intervals, the walk-in jitter, the limits of each
// kind, vehicles' loads, and the counters of passengers and cars.
#include <cmath>
#include <functional>

#include "StationFixture.h"
#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "station/Passenger.h"
#include "station/Transport.h"

using namespace stationtest;
using PassengerOrvellan::Global;

namespace {

// Builds small stations with one spawn point and counts what it creates. line() builds the
// station, created() gives the running total, and spawnTimes() steps the game while watching that
// total.
class Spawning : public StationTest {
protected:
    // A spawn point on an entry node whose agents walk to a sink.
    InitialSpawnPoint& line(int kind, std::vector<engine::ObjectRef> templates, float interval = 1.0f,
                            int maxNum = -1) {
        // The exit is a sink 3 units away, so agents leave the station soon after they spawn.
        // Tests that need one still present have to look within a few frames. Everything is placed
        // and linked before build().
        Node& entry = node("Entry");
        Node& exit = node("Exit", {.position = {3, 0, 0}, .selector = Kind::Sink});
        link(entry, {&exit});
        InitialSpawnPoint& spawn = spawnAt(entry, kind, std::move(templates), interval, maxNum);
        build();
        return spawn;
    }
    // Nodes and agents draw ids from the same counter, so what remains after taking off the nodes
    // is the number of agents ever made. With two nodes and a counter of 5, three agents were
    // created. Agents that have left still count.
    int created() const { return manager->_EntityID - static_cast<int>(manager->nodeEntities.size()); }
    // Game times (from the first frame) at which an agent was created, over `seconds`.
    std::vector<float> spawnTimes(float seconds) {
        std::vector<float> times;
        int seen = created();
        // The small tolerance keeps the last frame in the loop when the repeated addition of kStep
        // drifts slightly above the requested time.
        for (float t = kStep; t <= seconds + 1e-4f; t += kStep) {
            frames(1);
            // Two agents made in one frame give two equal times, so the list has one entry for
            // each agent.
            for (int now = created(); seen < now; ++seen) times.push_back(t);
        }
        return times;
    }
};

}  // namespace

TEST_F(Spawning, ALimitedPointSpawnsItsCountAndStopsAnUnlimitedOneNever) {
    struct Case {
        int maxNum;
        int expected;
    };
    // The 201 frames of 0.05 s make 10.05 s, which lets an unlimited point with a one second
    // interval spawn ten times. The limit of 3 is used up early, and 0 means none at all, unlike
    // -1.
    for (const Case c : {Case{3, 3}, Case{-1, 10}, Case{0, 0}}) {
        SCOPED_TRACE(c.maxNum);
        // The test framework has already run SetUp once. Each case closes that station and opens a
        // new one, and the framework's own TearDown closes the last.
        TearDown();
        SetUp();
        InitialSpawnPoint& spawn = line(InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 1.0f, c.maxNum);
        frames(201);  // a little over 10 seconds
        EXPECT_EQ(created(), c.expected);
        // The limit is counted down in place, from 3 to 0, while -1 stays as it is because it
        // marks a point without a limit.
        EXPECT_EQ(spawn.spawnMaxNum, c.maxNum == -1 ? -1 : 0);
    }
}

TEST_F(Spawning, AuthoredIntervalSpacesTheSpawnsAndIgnoringItSpawnsEveryTenthOfASecond) {
    InitialSpawnPoint& spawn = line(InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 2.0f);
    // Rounded up to whole frames, the third spawn comes at 6.15 s at the latest, and a fourth
    // cannot come before 8 s, so 6.2 s holds exactly three.
    const auto times = spawnTimes(6.2f);
    ASSERT_EQ(times.size(), 3u);
    // The timer restarts from 0 on the spawn frame: each gap is the interval, rounded up to whole frames.
    float previous = 0.0f;
    for (float t : times) {
        EXPECT_GE(t - previous, 2.0f - 1e-3f);
        EXPECT_LE(t - previous, 2.0f + kStep + 1e-3f);
        previous = t;
    }

    TearDown();
    SetUp();
    setLevels(0, 1, 1, 1);
    InitialSpawnPoint& fast = line(InitialSpawnPoint::kWalkIn, {&passengerTemplate()});
    // The flag is set after build(), and the first frame is what puts the fixed interval in place,
    // hence the single frame before the check.
    fast.isIgnoreInterval = true;
    frames(1);
    EXPECT_FLOAT_EQ(fast.spawnInterval, InitialSpawnPoint::kIgnoredInterval);
    const int before = created();
    frames(20);  // one second
    // One spawn every two frames makes ten in 20 frames. Nine is accepted because the second may
    // begin and end between two spawns.
    EXPECT_GE(created() - before, 9);
    EXPECT_FLOAT_EQ(fast.spawnInterval, InitialSpawnPoint::kIgnoredInterval) << "a spawn keeps the fixed interval";
    (void)spawn;
}

TEST_F(Spawning, WalkInJitterAlternatesAroundTheIntervalAndKeepsTheAverage) {
    setLevels(0, 20, 20, 20);
    InitialSpawnPoint& spawn = line(InitialSpawnPoint::kWalkIn, {&passengerTemplate()});
    // The walk-in interval is worked out from the flow of persons during the first frame, so it
    // can only be read afterwards. A flow of 30 a minute would give 2 s.
    frames(1);
    const float interval = spawn.spawnInterval;
    ASSERT_TRUE(std::isfinite(interval) && interval > 0.0f);
    EXPECT_FLOAT_EQ(interval, 60.0f / PassengerOrvellan::GameDataManager::instance().GetRealPersonFlow());
    // A lengthened gap and its shortened partner add up to two intervals, so four spawns take
    // about four intervals. The extra second absorbs the rounding to frames.
    const auto times = spawnTimes(interval * 4.0f + 1.0f);
    ASSERT_GE(times.size(), 4u);
    // One step covers the rounding of a gap to whole frames, the other the frame already run
    // before the timing began, which makes the first gap look shorter.
    const float tolerance = 2 * kStep + 1e-3f;
    const float gap1 = times[0];
    const float gap2 = times[1] - times[0];
    const float gap3 = times[2] - times[1];
    const float gap4 = times[3] - times[2];
    EXPECT_NEAR(gap1, interval, tolerance);
    EXPECT_GE(gap2, interval - tolerance) << "the jitter drawn after the first spawn lengthens the second gap";
    // With an interval of 2 s and a jitter of 0.3 s the gaps would be 2, 2.3, 1.7 and 2, so the
    // middle two still add up to 4. The tolerance doubles because two rounded gaps are summed.
    EXPECT_NEAR(gap2 + gap3, 2 * interval, 2 * tolerance) << "and shortens the third as much";
    EXPECT_NEAR(gap4, interval, tolerance) << "then one plain gap before the next draw";
}

TEST_F(Spawning, EachKindsLimitSkipsTheWholeFrame) {
    struct Case {
        const char* what;
        int kind;
        std::function<void(GameManager&, int room)> set;
        bool spawns;
    };
    // The cases come in pairs on either side of a limit. Refuelling stops at 7 cars and walk-ins
    // at MAX_PERSON. Parking stops when no space is free, or when the cars on their way reach the
    // free spaces plus 5.
    const std::vector<Case> cases = {
        {"seven refuelling cars", InitialSpawnPoint::kRefuellingCar, [](GameManager& g, int) { g.CarJiaYouCount = 7; },
         false},
        {"six refuelling cars", InitialSpawnPoint::kRefuellingCar, [](GameManager& g, int) { g.CarJiaYouCount = 6; },
         true},
        {"a full station", InitialSpawnPoint::kWalkIn,
         [](GameManager& g, int) { g.personCount = PassengerOrvellan::Config::MAX_PERSON; }, false},
        {"room for one more", InitialSpawnPoint::kWalkIn,
         [](GameManager& g, int) { g.personCount = PassengerOrvellan::Config::MAX_PERSON - 1; }, true},
        {"a full park", InitialSpawnPoint::kParkingCar, [](GameManager& g, int room) { g.CarParkCount = room; }, false},
        {"enough cars on their way", InitialSpawnPoint::kParkingCar,
         [](GameManager& g, int room) {
             // One car is parked, so room - 1 spaces are free. With room for 10 that leaves 9, and
             // 14 cars on their way stop the spawning while 13 do not.
             g.CarParkCount = 1;
             g.CarReadyParkCount = room - 1 + 5;
         },
         false},
        {"one car short of that", InitialSpawnPoint::kParkingCar,
         [](GameManager& g, int room) {
             g.CarParkCount = 1;
             g.CarReadyParkCount = room - 1 + 4;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        setLevels(0, 5, 5, 5);
        const bool cars = c.kind != InitialSpawnPoint::kWalkIn;
        InitialSpawnPoint& spawn = line(c.kind, {cars ? &vehicleTemplate("Car", false) : &passengerTemplate()});
        spawn.isIgnoreInterval = true;
        // The counters belong to the station just built, so they are set after line() and before
        // the first frame. ParkCout() is read after setLevels().
        c.set(*game, Global::ParkCout());
        // Four frames last 0.2 s, long enough for a spawn at the fixed interval. A case just below
        // its limit may reach it with the first car, so only the presence of a spawn is checked.
        frames(4);
        EXPECT_EQ(created() > 0, c.spawns);
    }
}

TEST_F(Spawning, CarsCountInTheGameManagerWhileTheyArePresent) {
    setLevels(0, 5, 5, 5);
    InitialSpawnPoint& refuel = line(InitialSpawnPoint::kRefuellingCar, {&vehicleTemplate("Car", false)}, 1.0f, 2);
    refuel.isIgnoreInterval = true;
    frames(4);
    EXPECT_EQ(created(), 2);
    EXPECT_EQ(game->CarJiaYouCount, 2);
    EXPECT_EQ(game->CarCount, 2);
    ASSERT_TRUE(runUntil([&] { return vehicles() == 0; }, 10.0f)) << "the cars drive into the sink";
    // CarCount is read one frame after the last vehicle has gone rather than in the same frame.
    frames(1);
    EXPECT_EQ(game->CarCount, 0);
    EXPECT_EQ(game->CarJiaYouCount, 2) << "only a node monitor counts refuelling cars out";
}

TEST_F(Spawning, PassengersCountFromRegistrationUntilTheirEntryIsDropped) {
    line(InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 0.5f, 2);
    // At 0.5 s apart the two passengers appear within the 1.05 s that 21 frames last.
    frames(21);
    EXPECT_EQ(created(), 2);
    // The first passenger may already have walked into the sink, so personCount is compared with
    // those present and not with the two created.
    const int present = passengers();
    EXPECT_EQ(game->personCount, present);
    ASSERT_TRUE(runUntil([&] { return passengers() == 0; }, 10.0f));
    EXPECT_EQ(game->personCount, 0);
}

TEST_F(Spawning, APassengerWearsOneSkinAndWalksAtTheLegendarySpeed) {
    setLegendary(2, 4);
    line(InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 0.1f, 1);
    // Three frames are enough for the spawn at 0.1 s and too few for the passenger to reach the
    // sink.
    frames(3);
    ASSERT_EQ(passengers(), 1);
    auto& entry = manager->passagerEntities[0];
    // The skins are children of the passenger's object, and wearing one means that exactly one
    // child is active.
    int shown = 0;
    for (auto* child : entry.sceneObject->children()) shown += child->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    auto* passenger = dynamic_cast<PassengerOrvellan::Passenger*>(entry.passenger.get());
    ASSERT_NE(passenger, nullptr);
    EXPECT_EQ(passenger->controller,
              passenger->_curId == 10 ? passenger->passengerProp.controller2 : passenger->passengerProp.controller1);
    // The bonus is worked out in whole numbers before it becomes a float. A valueBase of 5 at
    // level 4 gives 200 / 100 = 2, so the speed is 12, and a base of 3 would give 1, not 1.2.
    const int valueBase = PassengerOrvellan::GameConfigManager::instance().GetLegendaryDataById(2).valueBase;
    EXPECT_FLOAT_EQ(entry.agent->speed, 10.0f + float(valueBase * 4 * 10 / 100));
}

TEST_F(Spawning, WithoutAStartNodeNothingIsCreatedAndTheNameIsLogged) {
    Node& entry = node("Entry");
    (void)entry;
    // The spawn point is put together by hand instead of through line(), so that its start node
    // stays unset while the station still has a node.
    auto& object = engine::createObject("Lonely", environment);
    auto& spawn = object.addComponent<InitialSpawnPoint>();
    spawn.id = InitialSpawnPoint::kPassengers;
    spawn.spawnInterval = 0.1f;
    spawn.Templates = {&passengerTemplate()};
    build();
    engine::Log::Capture log;
    frames(5);
    EXPECT_EQ(created(), 0);
    EXPECT_TRUE(log.contains("没赋值start:Lonely"));
}

TEST_F(Spawning, FacilityVehiclesArriveWithAFifthToAQuarterOfTheirSeatsAndFullVehiclesByTheFlow) {
    struct Case {
        int seats;
        int low, high;
    };
    // For 20 seats a fifth is 4 and a quarter is 5, and only 4 is expected, so the upper end is
    // left out. For 40 seats the load is 5 rather than 8, and for 3 seats it is still one
    // passenger.
    for (const Case c : {Case{20, 4, 4}, Case{40, 5, 5}, Case{3, 1, 1}, Case{12, 2, 2}}) {
        // The load is asked for repeatedly so that a value varying from call to call would show
        // itself.
        for (int i = 0; i < 20; ++i) {
            const int load = InitialSpawnPoint::ArrivingLoad(5, c.seats);
            EXPECT_GE(load, c.low) << c.seats;
            EXPECT_LE(load, c.high) << c.seats;
        }
    }
    for (int kind : {11, 13, 19, 20}) EXPECT_EQ(InitialSpawnPoint::ArrivingLoad(kind, 40), 0) << kind;

    struct Flow {
        float perMinute;
        int load;
    };
    // The load is a multiple of the flow that shrinks as the flow grows: 5 gives three times as
    // many, 12 two and a half, 20 and 29 twice, 40 one and a half. A flow of 150 gives just 100.
    for (const Flow f : {Flow{5, 15}, Flow{20, 40}, Flow{12, 30}, Flow{29, 58}, Flow{150, 100}, Flow{40, 60}})
        EXPECT_EQ(InitialSpawnPoint::FullVehicleLoad(f.perMinute), f.load) << f.perMinute;
}
