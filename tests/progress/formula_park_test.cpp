// The park's rates and upgrade costs, and the tutorial state test.
#include <gtest/gtest.h>

#include "economy/Global.h"
#include "support/EconTestEnv.h"

using namespace PassengerOrvellan;

namespace {

// Each test puts levels into the park's record through setLevels(0, ...), or state straight into
// the domain, and then reads the Global formulas or the manager, so what is checked follows from
// the stored state alone.
class ParkFormulas : public EconTestEnv {};

TEST_F(ParkFormulas, UpgradeCostsAtTheListedLevels) {
    struct Case {
        int level;
        long count, car, person;
    };
    const Case cases[] = {
        {1, 26000, 25000, 50500},    {2, 51000, 41250, 106000},         {3, 99500, 68100, 214000},
        {5, 396000, 185300, 866500}, {10, 20775500, 2266200, 33449000},
    };
    for (const auto& c : cases) {
        setLevels(0, c.level, c.level, c.level);
        EXPECT_EQ(Global::ParkCountUpCost(), BigInteger(c.count)) << "level " << c.level;
        EXPECT_EQ(Global::ParkCarUpCost(), BigInteger(c.car)) << "level " << c.level;
        EXPECT_EQ(Global::ParkPersonUpCost(), BigInteger(c.person)) << "level " << c.level;
    }
}

// The costs come out rounded to a step, and the car cost has the finer one: 41250 at level 2
// divides by 50 but not by 500.
TEST_F(ParkFormulas, CostsAreMultiplesOfTheirStep) {
    for (int level = 1; level <= 20; ++level) {
        setLevels(0, level, level, level);
        EXPECT_EQ(Global::ParkCountUpCost() % 500, BigInteger(0)) << level;
        EXPECT_EQ(Global::ParkCarUpCost() % 50, BigInteger(0)) << level;
        EXPECT_EQ(Global::ParkPersonUpCost() % 500, BigInteger(0)) << level;
    }
}

TEST_F(ParkFormulas, SpacesAndArrivalRates) {
    struct Case {
        int l1, l2, l3;
        int spaces;
        float cars, people;
    };
    // The rows fit 5 * l1 spaces, 3 + 2 * l2 cars and 3 + 3 * l3 people. The last row gives 20, 17
    // and 9 from levels 4, 7 and 2, so a formula reading the wrong track would show.
    const Case cases[] = {{1, 1, 1, 5, 5.0f, 6.0f}, {10, 20, 20, 50, 43.0f, 63.0f}, {4, 7, 2, 20, 17.0f, 9.0f}};
    for (const auto& c : cases) {
        setLevels(0, c.l1, c.l2, c.l3);
        EXPECT_EQ(Global::ParkCout(), c.spaces);
        EXPECT_FLOAT_EQ(Global::CarPerMinute(), c.cars);
        EXPECT_FLOAT_EQ(Global::PersonPerMinute(), c.people);
    }
}

TEST_F(ParkFormulas, CampaignRaisesTheRealFlowsWhileItRuns) {
    setLevels(0, 1, 1, 1);
    EXPECT_FLOAT_EQ(gdm().GetRealCarFlow(), 5.0f);
    gdm().StartPropaganda(1, 60.0f);  // +50 %
    EXPECT_FLOAT_EQ(gdm().GetRealCarFlow(), 7.5f);
    EXPECT_FLOAT_EQ(gdm().GetRealPersonFlow(), 9.0f);
    // Only the time is cleared and the campaign's id is left alone, so the bonus has to depend on
    // the time left.
    domain().propaganda.timeLeft = 0.0f;
    EXPECT_FLOAT_EQ(gdm().GetRealCarFlow(), 5.0f);
    EXPECT_FLOAT_EQ(gdm().GetRealPersonFlow(), 6.0f);
}

TEST_F(ParkFormulas, GuideStates) {
    struct Case {
        int step;
        bool forced, notFinished;
    };
    // With true the answer holds for steps 0 to 99 only. With false it holds for everything but
    // -2, so step -1 no longer forces the player yet does not count as finished.
    const Case cases[] = {{0, true, true},    {42, true, true},  {99, true, true},  {100, false, true},
                          {150, false, true}, {-1, false, true}, {-2, false, false}};
    for (const auto& c : cases) {
        domain().guideStepId = c.step;
        EXPECT_EQ(Global::isGuideRuning(true), c.forced) << "step " << c.step;
        EXPECT_EQ(Global::isGuideRuning(false), c.notFinished) << "step " << c.step;
    }
}

}  // namespace
