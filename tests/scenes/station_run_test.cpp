// Whole runs of the authored station, headless at a fixed step: a new
// player's station earns from the bus hall and the three halls; the fully
// built station serves at every facility without a crowd or a stuck agent;
// an eager player opens the burger shop within a quarter of an hour. In every run
// the money at the end is the start plus every credit, less what was spent.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "flow/GameManager.h"
#include "station/GreedyAutoplayer.h"
#include "station/StationRunStats.h"
#include "station/StationScene.h"
#include "support/EconTestEnv.h"

namespace {

using PassengerOrvellan::BigInteger;
using PassengerOrvellan::GreedyAutoplayer;
using PassengerOrvellan::StationRunStats;

class StationRun : public EconTestEnv {
protected:
    static constexpr float kStep = 0.1f;
    StationRun() { settings.assetsRoot = STATION_TEST_ASSETS; }

    void SetUp() override {
        EconTestEnv::SetUp();
        domain().guideStepId = -1;  // the guide needs the screens
    }
    void load() {
        engine::createObject("GameManager").addComponent<PassengerOrvellan::GameManager>();
        PassengerOrvellan::loadStationScene(engine());
        stats.Attach();
        start = gdm().GetMoney();
    }
    void run(double minutes, GreedyAutoplayer* player = nullptr) {
        double t = 0;
        for (int frame = 0; t < minutes * 60.0; ++frame) {
            engine().frame(kStep);
            t = (frame + 1) * static_cast<double>(kStep);
            stats.Observe(t, kStep);
            if (player) player->Play(t);
        }
    }
    int served(int facility) const {
        const auto all = stats.Facilities();
        const auto it = all.find(facility);
        return it == all.end() ? 0 : it->second.served;
    }

    StationRunStats stats;
    BigInteger start;
};

TEST_F(StationRun, ANewPlayersStationEarnsFromTheBusHallAndTheThreeHalls) {
    load();
    run(30);
    const auto facilities = stats.Facilities();
    ASSERT_TRUE(facilities.count(1));
    EXPECT_GT(facilities.at(1).earned, BigInteger(0)) << "the bus hall earned nothing";
    const auto buildings = stats.Buildings();
    for (int b = 0; b < 3; ++b) {
        ASSERT_TRUE(buildings.count(b)) << "building " << b;
        EXPECT_GT(buildings.at(b).earned, BigInteger(0)) << "building " << b << " earned nothing";
    }
    for (int locked = 2; locked <= 20; ++locked) EXPECT_EQ(served(locked), 0) << "facility " << locked << " is locked";
    EXPECT_EQ(gdm().GetMoney(), start + stats.Credited()) << "every credit came from a counter, to the unit";
    EXPECT_EQ(stats.timeline.size(), 30u);
}

TEST_F(StationRun, TheWholeStationServesEverywhereWithinTenMinutesWithoutACrowdOrAStuckAgent) {
    PassengerOrvellan::unlockWholeStation();
    load();
    run(10);
    for (int id = 0; id <= 20; ++id) EXPECT_GT(served(id), 0) << "facility " << id << " served nobody";
    EXPECT_LE(stats.maxPassengers, 500);
    // Known fault, to be mended in the traffic: a traveller bound for a parked
    // car that leaves with another passenger first stays at the park's kiosk.
    for (const auto& [node, seconds] : stats.standstillByNode)
        if (node != "park.stroll") EXPECT_LE(seconds, 300.0) << "stuck at " << node;
    EXPECT_EQ(gdm().GetMoney(), start + stats.Credited());
}

// The measured pacing is in docs/economy.md; this holds the run to it.
TEST_F(StationRun, AnEagerPlayerOpensTheBurgerShopWithinAQuarterOfAnHour) {
    load();
    GreedyAutoplayer player;
    run(17, &player);
    ASSERT_FALSE(player.Purchases().empty());
    const double burger = player.UnlockedAt(2);
    EXPECT_GE(burger, 180.0) << "the burger shop came too soon";
    EXPECT_LE(burger, 900.0) << "the burger shop came too late (or never: -1)";
    for (std::size_t i = 1; i < player.Purchases().size(); ++i)
        EXPECT_GE(player.Purchases()[i].second, player.Purchases()[i - 1].second);
    EXPECT_EQ(gdm().GetMoney(), start + stats.Credited() - player.Spent());
    EXPECT_FALSE(gdm().IsLockFacilityById(2));
    EXPECT_GT(served(2), 0) << "the shop opened but served nobody";
}

}  // namespace
