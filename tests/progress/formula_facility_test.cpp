// Facility prices, capacities, speeds, upgrade costs and income on the content
// fixture (tests/data/econ): 1 and 4 are stations, 2, 3 and 5 ordinary counters.
#include <gtest/gtest.h>

#include "economy/EconomyRound.h"
#include "economy/Global.h"
#include "support/EconTestEnv.h"

using namespace PassengerOrvellan;

namespace {

class FacilityFormulas : public EconTestEnv {};

TEST_F(FacilityFormulas, PriceFollowsLevelAndStages) {
    struct Case {
        int id, level;
        long price;
    };
    const Case cases[] = {
        {1, 1, 10},         {1, 9, 26},  // first stage: no multiplier
        {1, 10, 42},                     // second stage: x1.5
        {1, 20, 144},                    // final stage: x1.5 x2
        {2, 1, 7},          {2, 5, 22},  // (7 + 12) x 1.2 = 22.8, truncated
        {2, 11, 44},                     // 37 x 1.2 = 44.4
        {4, 1, 3000000000},
    };
    for (const auto& c : cases) {
        setLevels(c.id, c.level, 1, 1);
        EXPECT_EQ(Global::FacilityPrice(c.id), BigInteger(c.price)) << "facility " << c.id << " level " << c.level;
    }
}

TEST_F(FacilityFormulas, LegendaryBonusesOfAPriceApplyTheirMarkThenTheGeneralOne) {
    setLevels(2, 11, 1, 1);
    setLegendary(9, 2);   // mark "2": +40 %
    setLegendary(1, 1);   // every price: +10 %
    setLegendary(12, 4);  // mark "02" names no facility
    // 44 + 44 x 40 div 100 = 61; 61 + 61 x 10 div 100 = 67
    EXPECT_EQ(Global::FacilityPrice(2), BigInteger(67));
    // facility 1 has no upgrade of its own: only the general one
    setLevels(1, 20, 1, 1);
    EXPECT_EQ(Global::FacilityPrice(1), BigInteger(158));  // 144 + 14
    setLegendary(11, 1);                                   // mark "101", the vending machine: +30 %
    EXPECT_EQ(Global::GetLegendaryEarnTotal(BigInteger(1000), 101), BigInteger(1000 * 13 / 10 * 11 / 10));
    EXPECT_EQ(Global::GetLegendaryEarn(BigInteger(999), 9), BigInteger(999 + 999 * 40 / 100));
}

TEST_F(FacilityFormulas, LegendaryBonusIsExactAtEveryMagnitude) {
    setLegendary(9, 2);  // +40 %
    const char* amounts[] = {"0",
                             "999",
                             "-999",
                             "23058430092136939",
                             "9223372036854775807",
                             "-9223372036854775808",
                             "1000000000000000000000000000000",
                             "123456789123456789123456789123456789"};
    for (const char* text : amounts) {
        BigInteger earn = BigInteger::Parse(text);
        EXPECT_EQ(Global::GetLegendaryEarn(earn, 9), earn + earn * BigInteger(40) / BigInteger(100)) << text;
    }
}

TEST_F(FacilityFormulas, SeatsAndQueuePlaces) {
    struct Case {
        int id, level2, seats, queue;
    };
    const Case cases[] = {
        {1, 1, 4, 4},
        {1, 3, 8, 10},  // station: queue = 4 + 3 per level
        {2, 1, 1, 6},
        {2, 10, 10, 15},  // ordinary: queue = level + 5
    };
    for (const auto& c : cases) {
        setLevels(c.id, 1, c.level2, 1);
        EXPECT_EQ(Global::FacilitySeat(c.id), c.seats) << c.id << "/" << c.level2;
        EXPECT_EQ(Global::FacilityQueueNum(c.id), c.queue) << c.id << "/" << c.level2;
    }
}

TEST_F(FacilityFormulas, IntervalIsRoundedAndNeverBelowOneSecondBeforeLegendary) {
    struct Case {
        int id, level3, legendary6;
        float interval;
    };
    const Case cases[] = {
        {1, 1, 0, 5.0f},  {1, 3, 0, 4.0f}, {1, 10, 0, 0.5f}, {1, 11, 0, 1.0f},  // 5 - 0.5 x 10 = 0: once a second
        {1, 30, 0, 1.0f},                                                       // far below 0
        {2, 4, 0, 2.25f}, {3, 4, 0, 2.2f},                                      // 2.5 - 0.1 x 3 in floats
        {2, 1, 2, 2.4f},  // legendary 6 at level 2: -20 % for ordinary counters
        {1, 1, 2, 5.0f},  // ... never for stations
        {1, 11, 2, 1.0f},
    };
    for (const auto& c : cases) {
        setLevels(c.id, 1, 1, c.level3);
        setLegendary(6, c.legendary6);
        EXPECT_FLOAT_EQ(Global::FacilityInterval(c.id), c.interval)
            << "facility " << c.id << " level " << c.level3 << " legendary " << c.legendary6;
    }
}

TEST_F(FacilityFormulas, SeatsPerSecondAndEarnings) {
    setLevels(1, 1, 1, 1);
    setLevels(2, 1, 1, 1);
    setLevels(4, 1, 1, 1);
    EXPECT_FLOAT_EQ(Global::FacilitySeatPerS(0), 0.0f);
    EXPECT_FLOAT_EQ(Global::FacilitySeatPerS(1), 0.8f);
    EXPECT_FLOAT_EQ(Global::FacilitySeatPerS(2), 0.33f);
    EXPECT_EQ(Global::FacilityEarnPerS(0), BigInteger(0));
    EXPECT_EQ(Global::FacilityEarnPerS(1), BigInteger(8));  // 10 x 4 seats / 5 s
    EXPECT_EQ(Global::FacilityEarnPerS(2), BigInteger(2));  // 7 / 3 s, truncated
    // Beyond 32 bits the figure loses its last three digits: 3e9 / 700 ms x 1000.
    EXPECT_EQ(Global::FacilityEarnPerS(4), BigInteger(4285714000LL));
}

TEST_F(FacilityFormulas, LevelOneCostEndsWithTheFinalStage) {
    struct Case {
        int id, level;
        long cost;
    };
    const Case cases[] = {
        {1, 1, 1000},  {1, 10, 1211},  // 1000 x 1.0215^9 = 1211.003
        {1, 19, 1466},                 // still below the final stage: 1466.5
        {1, 20, -1},                   // the final stage
        {3, 1, -1},                    // a single, final stage
    };
    for (const auto& c : cases) {
        setLevels(c.id, c.level, 1, 1);
        EXPECT_EQ(Global::FacilityLvUpCost(c.id), BigInteger(c.cost)) << c.id << "/" << c.level;
    }
}

TEST_F(FacilityFormulas, SeatAndSpeedCostsRoundUpToTheirSteps) {
    struct Case {
        int id, level2, level3, legendary7;
        long seatCost, speedCost;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 20000, 10000},   // index 1: 20000 x 1.25^0; 10000 x 3^0
        {1, 3, 4, 0, 40000, 30000},   // 31250 up to 40000; 10000 x 3^1
        {1, 3, 7, 1, 40000, 90000},   // legendary 7 spares stations
        {2, 2, 3, 0, 70000, 20000},   // index 2: 67500 up to 70000
        {2, 2, 3, 1, 63000, 20000},   // -10 % for ordinary counters
        {5, 1, 1, 0, 10000, 5000},    // 100 up to one step
        {5, 1, 10, 0, 10000, 35000},  // 100 x 7^3 = 34300 up to 35000
    };
    for (const auto& c : cases) {
        setLevels(c.id, 1, c.level2, c.level3);
        setLegendary(7, c.legendary7);
        EXPECT_EQ(Global::FacilitySeatUpCost(c.id), BigInteger(c.seatCost)) << c.id << "/" << c.level2;
        EXPECT_EQ(Global::FacilityQueueUpCost(c.id), BigInteger(c.speedCost)) << c.id << "/" << c.level3;
    }
}

TEST_F(FacilityFormulas, StationIds) {
    for (int id = -1; id <= 22; ++id) {
        bool expected = id == 1 || id == 4 || id == 6 || id == 8 || id == 11 || id == 13 || (id >= 17 && id <= 20);
        EXPECT_EQ(Global::isStation(id), expected) << id;
    }
}

TEST(RoundTo2, DecimalHalves) {
    struct Case {
        double x;
        double toEven, awayFromZero;
    };
    const Case cases[] = {
        {0.125, 0.12, 0.13},    {0.135, 0.14, 0.14},    {2.675, 2.68, 2.68},  // 2.675 is its decimal text
        {1.005, 1.0, 1.01},     {-0.125, -0.12, -0.13}, {10.6, 10.6, 10.6},
        {0.333333, 0.33, 0.33}, {69.4, 69.4, 69.4},     {1e16, 1e16, 1e16},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundTo2(c.x), c.toEven) << c.x;
        EXPECT_DOUBLE_EQ(RoundTo2(c.x, Halves::AwayFromZero), c.awayFromZero) << c.x;
    }
}

}  // namespace
