// Service counters: one release per service time (halved by the cashier
// speed-up), the payment through the progress manager with its doublings,
// the queue map, and a disabled counter letting agents through unpaid.
#include "StationFixture.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"

using namespace stationtest;
using PassengerOrvellan::BigInteger;

namespace {

// Builds a one-counter line on the station fixture. `service` points into the current station
// only: SetUp makes a new one, so a test that restarts must call serviceLine() again before using
// it.
class Counters : public StationTest {
protected:
    // Entry -> Service (the counter's node) -> Exit, passengers every 0.2 s.
    Counter& serviceLine(float billTime, int earn, int passengers = 8) {
        Node& entry = node("Entry");
        service = &node("Service", {.position = {2, 0, 0}});
        Node& exit = node("Exit", {.position = {4, 0, 0}, .selector = Kind::Sink});
        link(entry, {service});
        link(*service, {&exit});
        // The spawn point stops after `passengers` agents, so a test can wait for exactly that
        // many releases and then compare totals.
        spawnAt(entry, InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 0.2f, passengers);
        Counter& counter = counterFor(*service, billTime, earn);
        // The graph is built last, from the nodes, links, spawn point and counter already in
        // place; logic(*service) finds nothing before this.
        build();
        return counter;
    }
    // Game times of the counter's releases over `seconds`.
    std::vector<float> releaseTimes(const Counter& counter, float seconds) {
        std::vector<float> times;
        // Starts at the current count, so releases made before the call are not timed.
        int seen = counter.Releases();
        float t = 0.0f;
        for (; t < seconds; t += kStep) {
            frames(1);
            // Two releases in one frame are both logged, with the same time. `t` is the time at
            // the start of the frame, an offset that cancels out in the gaps between releases.
            for (; seen < counter.Releases(); ++seen) times.push_back(t);
        }
        return times;
    }
    Node* service = nullptr;
};

}  // namespace

TEST_F(Counters, ReleaseOneAgentPerServiceTimeHalvedByTheCashierSpeedUp) {
    struct Case {
        bool speedUp;
        float gap;
    };
    for (const Case c : {Case{false, 2.0f}, Case{true, 1.0f}}) {
        SCOPED_TRACE(c.speedUp);
        // The test framework has already run SetUp once, so each case tears that station down
        // first. `game` is replaced here, which is why the speed-up flag is set afterwards.
        TearDown();
        SetUp();
        Counter& counter = serviceLine(2.0f, 0);
        game->isCashSpeedUp = c.speedUp;
        const auto times = releaseTimes(counter, 9.5f);
        // Four releases give at least three gaps; with fewer than two, the loop below would check
        // nothing and still pass.
        ASSERT_GE(times.size(), 4u);
        for (std::size_t i = 1; i < times.size(); ++i) {
            const float gap = times[i] - times[i - 1];
            // The small tolerance absorbs the rounding from adding up 0.05 s steps.
            EXPECT_GE(gap, c.gap - 1e-3f) << "release " << i;
            EXPECT_LE(gap, c.gap + 0.5f) << "release " << i << ": the next agent walks up and is served";
        }
    }
}

TEST_F(Counters, EveryReleaseCreditsThePriceThroughTheProgressManagerWithItsDoublings) {
    struct Case {
        bool superGate;
        bool doubleEarnings;
        int perRelease;
    };
    // The two doublings multiply: 100 x 2 x 2 = 400 with both on, so four releases then credit
    // 1600.
    for (const Case c :
         {Case{false, false, 100}, Case{true, false, 200}, Case{false, true, 200}, Case{true, true, 400}}) {
        SCOPED_TRACE(c.perRelease);
        TearDown();
        SetUp();
        setSuperGate(c.superGate);
        adManager().doubleSwitch = c.doubleEarnings;
        PassengerOrvellan::ConfigureEffects(STATION_TEST_ASSETS);
        Counter& counter = serviceLine(0.5f, 100, 4);
        const BigInteger start = gdm().GetMoney();
        ASSERT_TRUE(runUntil([&] { return counter.Releases() == 4; }, 10.0f));
        EXPECT_EQ(counter.Credited(), BigInteger(4 * c.perRelease));
        EXPECT_EQ(gdm().GetMoney(), start + BigInteger(4 * c.perRelease));
        // The last release's coins and its amount, credited after the doublings, rise over it.
        const std::string shown = "+" + PassengerOrvellan::Global::serializeNumber(BigInteger(c.perRelease));
        int texts = 0, blasts = 0;
        for (const auto& e : PassengerOrvellan::EffectsManager::instance().LiveEffects()) {
            // Each comparison adds 1 when true. One match is enough, so the test does not depend
            // on how long earlier effects live.
            texts += e.kind == "Text" && e.text == shown;
            blasts += e.kind == "MoneyBlast";
        }
        EXPECT_GE(texts, 1);
        EXPECT_GE(blasts, 1);
    }
}

TEST_F(Counters, APriceOfNothingReleasesWithoutCrediting) {
    Counter& counter = serviceLine(0.3f, 0, 3);
    const BigInteger start = gdm().GetMoney();
    ASSERT_TRUE(runUntil([&] { return counter.Releases() == 3; }, 10.0f));
    EXPECT_EQ(gdm().GetMoney(), start);
    EXPECT_TRUE(counter.Credited().isZero());
}

TEST_F(Counters, TheQueueMapShowsTheAgentsAtTheServiceNodeAndEmptiesWithIt) {
    Counter& counter = serviceLine(1.0f, 10, 3);
    counter.facilityOrBuildingChildIdx = 1;
    ASSERT_TRUE(runUntil([&] { return counter._agentCount == 1; }, 5.0f));
    // Stops the test here if the list is too short, since index 1 is read next. Key 2 is the
    // facility id set by counterFor(), index 1 the child index set above.
    ASSERT_GE(game->facilityQueueDic[2].size(), 2u);
    EXPECT_GE(game->facilityQueueDic[2][1], 1);
    EXPECT_EQ(game->facilityQueueDic[2][1], logic(*service).GetAgentsCount());
    ASSERT_TRUE(runUntil([&] { return counter.Releases() == 3; }, 10.0f));
    EXPECT_EQ(game->facilityQueueDic[2][1], 0);
    EXPECT_EQ(counter._agentCount, 0);
}

TEST_F(Counters, ADisabledCounterLetsAgentsPassUnpaidAndUnserved) {
    // A service time of 100 s outlasts the 10 s wait, so no agent can reach the exit by being
    // served.
    Counter& counter = serviceLine(100.0f, 100, 5);
    frames(2);
    const BigInteger start = gdm().GetMoney();
    counter.setEnabled(false);
    // An empty station alone would also be true before the first passenger appears, so the entity
    // counter must have passed 7 as well.
    ASSERT_TRUE(runUntil([&] { return passengers() == 0 && manager->_EntityID > 3 + 4; }, 10.0f))
        << "every passenger walks through to the exit";
    EXPECT_EQ(gdm().GetMoney(), start);
    EXPECT_EQ(counter.Releases(), 0);

    counter.setEnabled(true);
    EXPECT_FALSE(logic(*service).virtualNodeSelectorBase->enabled()) << "enabled again, it holds agents";
}
