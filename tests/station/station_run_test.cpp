// The fixture station run headless for ten game minutes: traffic flows
// through every mechanism, money grows, and it grows by exactly what the
// counters credited.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/EconTestEnv.h"
#include "support/FixtureStation.h"

using PassengerOrvellan::BigInteger;

namespace {

// Runs on the STATION_TEST_ASSETS folder instead of the one EconTestEnv chooses. The base
// constructor runs first, so the assignment here replaces its choice, still ahead of SetUp.
class StationRun : public EconTestEnv {
protected:
    static constexpr float kStep = 0.05f;
    StationRun() { settings.assetsRoot = STATION_TEST_ASSETS; }
};

}  // namespace

TEST_F(StationRun, TenGameMinutesEarnExactlyWhatTheCountersCredited) {
    fixture::FixtureStation station;
    station.build();
    setSuperGate(true);
    adManager().doubleSwitch = true;
    // Taken after the gate and the doubling are switched on and before the first frame, so the
    // difference at the end is what the run itself earned.
    const BigInteger start = gdm().GetMoney();
    int mostAgents = 0;
    for (int frame = 0; frame < int(600.0f / kStep); ++frame) {
        engine().frame(kStep);
        mostAgents = std::max(mostAgents, station.Agents());
    }
    const BigInteger money = gdm().GetMoney();
    EXPECT_GT(money, start);
    // BigInteger compares exactly, so a single unit credited twice, lost or rounded away fails
    // here.
    EXPECT_EQ(money, start + station.Credited()) << "every credit came from a counter, to the unit";
    for (const auto* counter : station.counters)
        EXPECT_GT(counter->Releases(), 0) << counter->sceneObject().name() << " served nobody";
    EXPECT_GT(mostAgents, 20);
    EXPECT_GE(station.game->personCount, 0);
    // The count is kept separately from the list of entries, and after thousands of arrivals and
    // departures the two must still agree.
    EXPECT_EQ(station.game->personCount, static_cast<int>(station.manager->passagerEntities.size()));
    EXPECT_GE(station.game->CarParkCount, 0);
}
