// Money and diamonds with their doublings, facility levels with their caps,
// stages, buildings and legendary upgrades.
#include <gtest/gtest.h>

#include <limits>

#include "engine/Log.h"
#include "support/EconTestEnv.h"

using namespace PassengerOrvellan;

namespace {

// The tests call the manager's operations directly, without running frames, and compare the return
// value or the stored domain afterwards. Ids and indexes outside the record are part of the
// contract: lookups answer with null, zero or an empty stage, and changes leave the data as it
// was.
class ManagerOperations : public EconTestEnv {};

TEST_F(ManagerOperations, AddMoneyInEveryDoublingState) {
    struct Case {
        bool superGate, doubleSwitch, isCanDouble;
        long amount, added;
    };
    // Two doublings multiply. The super gate doubles any credit, while the ad switch works only if
    // the caller passes isCanDouble, so 100 becomes 400 only with all three set.
    const Case cases[] = {
        {false, false, false, 100, 100},
        {false, false, true, 100, 100},
        {false, true, false, 100, 100},
        {false, true, true, 100, 200},
        {true, false, false, 100, 200},
        {true, false, true, 100, 200},
        {true, true, false, 100, 200},
        {true, true, true, 100, 400},
        // debits are never doubled
        {false, false, false, -100, -100},
        {true, true, false, -100, -100},
        {true, true, true, -100, -100},
        {true, true, true, 0, 0},
    };
    auto& ads = adManager();
    for (const auto& c : cases) {
        setSuperGate(c.superGate);
        ads.doubleSwitch = c.doubleSwitch;
        // Money carries over from row to row, so each row measures from the balance it finds. The
        // return value is the amount after doubling, not the amount asked for.
        BigInteger before = gdm().GetMoney();
        BigInteger added = gdm().AddMoney(BigInteger(c.amount), c.isCanDouble);
        EXPECT_EQ(added, BigInteger(c.added)) << c.superGate << c.doubleSwitch << c.isCanDouble << " " << c.amount;
        EXPECT_EQ(gdm().GetMoney(), before + BigInteger(c.added));
    }
}

TEST_F(ManagerOperations, WithoutAnAdManagerTheDoubleSwitchReadsOff) {
    // The test means something only while no ad manager exists, so it must not call adManager()
    // first. The credit allows doubling and still adds just 100.
    ASSERT_FALSE(adManagerExists());
    EXPECT_EQ(gdm().AddMoney(BigInteger(100), true), BigInteger(100));
    EXPECT_EQ(gdm().GetMoney(), BigInteger(50100));
}

TEST_F(ManagerOperations, MoneyMayGoBelowZeroAndKeepsEveryDigit) {
    // 50000 - 50001 gives -1, and the next credit ends in 789, so the sum must end in 788. A
    // floating-point or 64-bit amount could not keep that last digit.
    gdm().AddMoney(BigInteger(-50001), false);
    EXPECT_EQ(domain().currency.money.ToString(), "-1");
    gdm().AddMoney(BigInteger::Parse("123456789012345678901234567890123456789"), false);
    EXPECT_EQ(domain().currency.money.ToString(), "123456789012345678901234567890123456788");
}

TEST_F(ManagerOperations, DiamondsAreLoggedAndStopAtTheLimit) {
    engine::Log::Capture log;
    gdm().AddDiamond(25);
    gdm().AddDiamond(-5);
    EXPECT_EQ(gdm().GetDiamond(), 20);
    EXPECT_TRUE(log.contains("增加钻石:25"));
    EXPECT_TRUE(log.contains("增加钻石:-5"));
    // 20 plus the largest int would overflow, so the balance must stop at the maximum and not wrap
    // round to a negative number.
    gdm().AddDiamond(std::numeric_limits<int>::max());
    EXPECT_EQ(gdm().GetDiamond(), std::numeric_limits<int>::max());
}

TEST_F(ManagerOperations, LevelTracksAndTheirCaps) {
    struct Case {
        int id, idx, from, to;
    };
    const Case cases[] = {
        {3, 1, 6, 6},   {3, 1, 4, 5},                                    // facility 3 stops at 6 seats
        {0, 2, 20, 20}, {0, 1, 19, 20}, {0, 1, 20, 20},                  // the park's flows stop at 20
        {5, 1, 9, 10},  {5, 1, 10, 10}, {5, 2, 10, 10}, {5, 1, 12, 10},  // above the cap (an older save): brought down
        {5, 0, 50, 51}, {0, 0, 10, 11},                                  // level 1 has no cap here
    };
    for (const auto& c : cases) {
        auto* f = gdm().GetFacilityById(c.id);
        // Index 0, 1 and 2 stand for level_1, level_2 and level_3. The pointer lets one loop set
        // the starting level and read the result on whichever track the row names.
        int* track = c.idx == 0 ? &f->level_1 : c.idx == 1 ? &f->level_2 : &f->level_3;
        *track = c.from;
        gdm().LvUpFacilityById(c.id, c.idx);
        EXPECT_EQ(*track, c.to) << "facility " << c.id << " track " << c.idx << " from " << c.from;
    }
    // This is a copy, not a reference, so the later comparison can show a change. Track 3 and
    // facility 99 do not exist, and both calls must pass without effect.
    auto before = *gdm().GetFacilityById(5);
    gdm().LvUpFacilityById(5, 3);
    gdm().LvUpFacilityById(99, 0);
    EXPECT_EQ(*gdm().GetFacilityById(5), before);
}

TEST_F(ManagerOperations, UnlockAndLookups) {
    EXPECT_TRUE(gdm().IsLockFacilityById(6));
    // An unknown facility reads as locked, so a caller asking only for the lock needs no null
    // check; GetFacilityById does return null for it.
    EXPECT_TRUE(gdm().IsLockFacilityById(99));
    EXPECT_EQ(gdm().GetFacilityById(99), nullptr);
    gdm().UnlockFacilityById(6);
    const auto* f = gdm().GetFacilityById(6);
    EXPECT_FALSE(f->isLock);
    // Three tracks adding up to 3 fits a start at level 1 on each.
    EXPECT_EQ(f->level_1 + f->level_2 + f->level_3, 3);
}

TEST_F(ManagerOperations, StagesOfAFacility) {
    struct Case {
        int id, level, current, next;
    };
    // The stage follows level_1 and changes at 10 and 20: level 9 is still 101, level 10 is 102,
    // level 19 stays there and level 20 is 103. An id of 0 stands for an empty stage.
    const Case cases[] = {
        {1, 1, 101, 102},  {1, 9, 101, 102}, {1, 10, 102, 103},
        {1, 19, 102, 103}, {1, 20, 103, 0},  // the final stage has none after it
        {1, 0, 101, 103},                    // no stage fits: the first, and the last after it
        {99, 1, 0, 0},                       // not in the record: empty stages
    };
    for (const auto& c : cases) {
        // Facility 99 has no record to set a level on, but the two stage lookups must still answer
        // for it.
        if (auto* f = gdm().GetFacilityById(c.id)) f->level_1 = c.level;
        EXPECT_EQ(gdm().GetFacilityCurrentChildIdById(c.id).id, c.current) << c.id << "/" << c.level;
        EXPECT_EQ(gdm().GetFacilityNextChildIdById(c.id).id, c.next) << c.id << "/" << c.level;
    }
}

TEST_F(ManagerOperations, BuildingMachines) {
    setMachines(0, {3, 7});
    EXPECT_EQ(gdm().GetBuildingLvById(0, 1), 7);
    // Machines are counted from 0, so with two of them index 5 and -1 are out of range. These and
    // the unknown building 99 read as level 0.
    EXPECT_EQ(gdm().GetBuildingLvById(0, 5), 0);
    EXPECT_EQ(gdm().GetBuildingLvById(0, -1), 0);
    EXPECT_EQ(gdm().GetBuildingLvById(99, 0), 0);
    // Raises the second machine from 7 to 8. The new machine then joins at the end with level 1,
    // which gives 3, 8, 1.
    gdm().LvUpBuildingById(0, 1);
    gdm().BuildNewBuildingById(0);
    EXPECT_EQ(gdm().GetBuildingDomainById(0)->childrenlevels, (std::vector<int>{3, 8, 1}));
    engine::Log::Capture log;
    gdm().LvUpBuildingById(0, 3);  // no such machine: nothing changes
    EXPECT_TRUE(log.containsError("LvUpBuildingById"));
    EXPECT_EQ(gdm().GetBuildingDomainById(0)->childrenlevels, (std::vector<int>{3, 8, 1}));
}

TEST_F(ManagerOperations, CampaignAndLegendaryFeedTheTimeLimitedTask) {
    // The argument selects a task but is not its id: 47 gives id 3 here, as 0 gives id 1
    // elsewhere.
    gdm().StartTimeLimitedTask(47);  // id 3: legendary upgrades
    ASSERT_EQ(domain().timeLimited.id, 3);
    gdm().StartPropaganda(2, 120.0f);
    EXPECT_EQ(domain().propaganda.id, 2);
    EXPECT_FLOAT_EQ(domain().propaganda.timeLeft, 120.0f);
    EXPECT_EQ(domain().timeLimited.value, 0);  // counts campaigns only under id 2
    // Two upgrades of the same legendary give level 2 and add 2 to the task's value, one for each
    // purchase.
    gdm().LvUpLegendaryById(9);
    gdm().LvUpLegendaryById(9);
    EXPECT_EQ(gdm().GetLegendaryDomainById(9)->lv, 2);
    EXPECT_EQ(domain().timeLimited.value, 2);
    gdm().LvUpLegendaryById(99);  // not configured: nothing bought, nothing counted
    EXPECT_EQ(domain().timeLimited.value, 2);
}

}  // namespace
