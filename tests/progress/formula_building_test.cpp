// Building machines (costs, prices, speeds, queues) and the totals of the
// progress manager over facilities and buildings.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "economy/EconomyRound.h"
#include "economy/Global.h"
#include "progress/SettingKeys.h"
#include "support/EconTestEnv.h"

using namespace PassengerOrvellan;

namespace {

class BuildingFormulas : public EconTestEnv {};

// Gives all six machines the row's level, so the cost depends on that level and on the machine
// asked for. In the last row the upgrade takes 20 % off: 1800 - 360 = 1440.
TEST_F(BuildingFormulas, MachineLevelUpCost) {
    struct Case {
        int machineLevel, idx, legendary5;
        long cost;
    };
    const Case cases[] = {
        {1, 0, 0, 1800},   {1, 1, 0, 2637}, {1, 5, 0, 12146},
        {10, 0, 0, 18700}, {1, 0, 2, 1440},  // legendary 5 at level 2: -20 %
    };
    for (const auto& c : cases) {
        std::vector<int> levels(6, c.machineLevel);
        auto* b = gdm().GetBuildingDomainById(0);
        b->childrenlevels = levels;
        // Set in each row, also to 0, so that a discount does not carry over from one row to the
        // next.
        setLegendary(5, c.legendary5);
        EXPECT_EQ(Global::BuildingLvUpCost(0, c.idx), BigInteger(c.cost))
            << "level " << c.machineLevel << " machine " << c.idx;
    }
}

// The price belongs to the whole building: one machine at level 1 gives 510, six give 40375. A
// building without machines and an unknown id both give 0 instead of failing.
TEST_F(BuildingFormulas, PricePerPassenger) {
    setMachines(0, {1});
    EXPECT_EQ(Global::BuildingPrice(0), BigInteger(510));
    setMachines(0, {1, 1, 1, 1, 1, 1});
    EXPECT_EQ(Global::BuildingPrice(0), BigInteger(40375));
    setMachines(0, {10, 10, 10});
    EXPECT_EQ(Global::BuildingPrice(0), BigInteger(5440));
    setMachines(3, {});
    EXPECT_EQ(Global::BuildingPrice(3), BigInteger(0));   // not built
    EXPECT_EQ(Global::BuildingPrice(99), BigInteger(0));  // not configured
    // Legendary 10 (mark "-1", +50 %) then legendary 1 (+10 %).
    setMachines(0, {1});
    setLegendary(10, 1);
    setLegendary(1, 1);
    // The bonuses compound: the second is taken from 765, not from 510, and 76.5 is truncated to
    // 76. Adding the percentages would give 816.
    EXPECT_EQ(Global::BuildingPrice(0), BigInteger(841));  // 510 + 255 = 765; 765 + 76
}

TEST_F(BuildingFormulas, ServiceSpeedAndQueue) {
    struct Case {
        int lv;
        float speed;
        int queue;
    };
    // The rows fit a speed of 10 plus 0.6 for each level above 1, and a queue of 5 plus one place
    // per five full levels above 1: level 100 gives 10 + 59.4 and 5 + 19.
    const Case cases[] = {{1, 10.0f, 5}, {2, 10.6f, 5}, {5, 12.4f, 5}, {6, 13.0f, 6}, {10, 15.4f, 6}, {100, 69.4f, 24}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Global::BuildingServiceSpeed(c.lv), c.speed) << c.lv;
        EXPECT_EQ(Global::BuildingQueueNum(c.lv), c.queue) << c.lv;
    }
    setLegendary(4, 5);  // +50 %
    EXPECT_FLOAT_EQ(Global::BuildingServiceSpeed(1), 15.0f);
    EXPECT_FLOAT_EQ(Global::BuildingServiceSpeed(2), 15.9f);
}

class Totals : public EconTestEnv {};

TEST_F(Totals, NewPlayerEarnsFromTheFirstFacilityAndThreeMachines) {
    // Facility 1 at levels 1: 8 a second; buildings 0 to 2 with one machine
    // each: 510 a passenger, 10 passengers a minute, so 85 a second.
    EXPECT_EQ(gdm().GetFacilityEarnTotalPerS(), BigInteger(8));
    EXPECT_EQ(gdm().GetTotalEarnTotalPerS(), BigInteger(8 + 3 * 85));
    EXPECT_EQ(Global::GetOfflineMoney(3600), BigInteger((8 + 3 * 85) * 3600));
    EXPECT_FLOAT_EQ(gdm().GetFacilitySeatTotalPerS(), 0.8f);
}

TEST_F(Totals, LockedFacilitiesAndTheParkEarnNothing) {
    setLevels(0, 10, 20, 20);
    // The park's raised levels leave the total at 8. Unlocking facility 2 then adds 2 a second and
    // 0.33 seats, and facility 4 adds 4285714000.
    EXPECT_EQ(gdm().GetFacilityEarnTotalPerS(), BigInteger(8));
    gdm().UnlockFacilityById(2);
    EXPECT_EQ(gdm().GetFacilityEarnTotalPerS(), BigInteger(10));
    EXPECT_FLOAT_EQ(gdm().GetFacilitySeatTotalPerS(), 1.13f);
    gdm().UnlockFacilityById(4);
    EXPECT_EQ(gdm().GetFacilityEarnTotalPerS(), BigInteger(4285714010LL));
}

// A hall earns its price for each passenger its machines serve: six machines
// at 10 a minute serve one passenger a second, whatever the price.
TEST_F(Totals, AHallEarnsItsPriceForEachPassengerItsMachinesServeAndTheSuperGateDoubles) {
    setMachines(0, {1, 1, 1, 1, 1, 1});
    setMachines(1, {});
    setMachines(2, {});
    EXPECT_EQ(gdm().GetTotalEarnTotalPerS(), BigInteger(8 + 40375));
    setSuperGate(true);
    EXPECT_EQ(gdm().GetTotalEarnTotalPerS(), BigInteger(2 * (8 + 40375)));
    EXPECT_EQ(Global::GetOfflineMoney(10), BigInteger(20 * (8 + 40375)));
    // Faster machines earn in proportion, the part of a coin dropped: three at
    // level 10 serve 3 × 15.4 a minute at 5,440 each, 4,188.8 a second.
    setSuperGate(false);
    setMachines(0, {10, 10, 10});
    EXPECT_EQ(gdm().GetTotalEarnTotalPerS(), BigInteger(8 + 4188));
}

TEST_F(Totals, BuildingServiceSumIsRounded) {
    setMachines(0, {1, 2, 6});
    // 10.0 + 10.6 + 13.0 for levels 1, 2 and 6; an empty building and an unknown id sum to 0.
    EXPECT_FLOAT_EQ(gdm().GetBuildingTotalService(0), 33.6f);
    EXPECT_FLOAT_EQ(gdm().GetBuildingTotalService(3), 0.0f);
    EXPECT_FLOAT_EQ(gdm().GetBuildingTotalService(99), 0.0f);
}

}  // namespace

// The totals keep each facility's and building's income from one frame to the
// next; whatever changes in the record, by the manager's rules or written in
// place (a loaded save, a tool), the next total is the formulas' sum as it
// stands, never an income kept from before.
TEST_F(Totals, FollowEveryChangeOfTheRecord) {
    auto worked = [] {
        auto& m = GameDataManager::instance();
        BigInteger facilities;
        float seats = 0.0f;
        for (std::size_t k = 1; k < m.Domain().facilities.size(); ++k) {
            const auto& f = m.Domain().facilities[k];
            if (f.isLock) continue;
            facilities += Global::FacilityEarnPerS(f.id);
            seats += Global::FacilitySeatPerS(f.id);
        }
        BigInteger station = facilities;
        for (const auto& b : m.Domain().buildDomains) station += Global::BuildingEarnPerS(b.id);
        return std::tuple(facilities, station, seats);
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing yet", [] {}},
        {"a facility unlocked", [&] { gdm().UnlockFacilityById(2); }},
        {"a price level raised", [&] { gdm().LvUpFacilityById(2, 0); }},
        {"a seat level raised", [&] { gdm().LvUpFacilityById(1, 1); }},
        {"a speed level raised", [&] { gdm().LvUpFacilityById(1, 2); }},
        {"levels written in place", [&] { setLevels(2, 30, 4, 5); }},
        {"a facility locked in place", [&] { gdm().GetFacilityById(2)->isLock = true; }},
        {"a machine raised", [&] { gdm().LvUpBuildingById(0, 0); }},
        {"machines written in place",
         [&] {
             setMachines(1, {3, 4, 5});
         }},
        {"a building emptied", [&] { setMachines(2, {}); }},
        {"the seat speed upgrade bought", [&] { setLegendary(6, 2); }},
        {"the general income upgrade bought", [&] { setLegendary(1, 3); }},
        {"a facility's own upgrade bought", [&] { setLegendary(9, 1); }},
        {"the halls' upgrade bought", [&] { setLegendary(10, 1); }},
        {"an upgrade removed", [&] { setLegendary(1, 0); }},
        {"the super gate bought", [&] { setSuperGate(true); }},
        {"a save loaded over the record",
         [&] {
             auto loaded = domain();
             loaded.facilities[1].level_1 += 7;
             loaded.legendaries.back().lv += 1;
             domain() = loaded;
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        // Asked twice: once after the change, once with everything kept.
        for (int ask = 0; ask < 2; ++ask) {
            const auto [facilities, station, seats] = worked();
            EXPECT_EQ(gdm().GetFacilityEarnTotalPerS(), facilities);
            const BigInteger gate = SettingKeys::PURCHASE_SUPER_GATE.get() == 1 ? 2 : 1;
            EXPECT_EQ(gdm().GetTotalEarnTotalPerS(), station * gate);
            EXPECT_EQ(gdm().GetFacilitySeatTotalPerS(), static_cast<float>(RoundTo2(seats)));
        }
    }
}
