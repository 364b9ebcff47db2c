// The route balancer: saturation by seats per second, the judgement that
// weights the least busy branch among those that can take arrivals, ties, the
// minute's restart, and passengers spread over the branches by the seats
// behind them.
#include <cmath>
#include <map>

#include "StationFixture.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "station/PathManager.h"
#include "ui/UserInterface.h"

using namespace stationtest;
using PassengerOrvellan::Global;
using PassengerOrvellan::PathManager;
using PassengerOrvellan::VirtualAgents::VirtualAgent;

namespace {

class Routes : public StationTest {
protected:
    // tests/data/scenes/station/routes.json: Entry -> Judge (random) -> A or
    // B -> their sinks; branch A behind facility 2, branch B behind facility 3.
    void station(int passengers) {
        setLevels(2, 1, 6, 1);
        setLevels(3, 1, 1, 1);
        environment->setName("CodeEnvironment");  // the file brings its own
        engine().scenes().loadText(fixtureText("routes"), "station/routes.json");
        environment = engine::findObject("Environment");
        judge = named("Judge").getComponent<Node>();
        a = named("A").getComponent<Node>();
        b = named("B").getComponent<Node>();
        auto& walkers = *named("Walkers").getComponent<InitialSpawnPoint>();
        walkers.spawnMaxNum = passengers;
        walkers.isSpawning = passengers > 0;
        build();
        paths = named("PathManager").getComponent<PathManager>();
        frames(1);
    }
    void arrive(int y, int times) {
        for (int i = 0; i < times; ++i)
            ui::UserInterface::get().messages().send(PathManager::CustomMessage{PathManager::NodeType::Add, 0, y});
    }
    int judgeNow() {
        ui::UserInterface::get().messages().send(PathManager::CustomMessage{PathManager::NodeType::Judge, 0, 0});
        const auto& overrides = logic(*judge).linkedNodeWeightOverrides;
        return overrides[0] == PathManager::kChosenWeight ? 0 : 1;
    }
    const PathManager::_vOneCondition& condition(int y) const { return paths->m_judgeConditions[0].Conditions[y]; }

    Node* judge = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    PathManager* paths = nullptr;
};

}  // namespace

TEST_F(Routes, SaturationIsArrivalsOverSeatsPerSecondAndTheLeastSaturatedBranchIsWeighted) {
    station(0);
    const float seatsA = Global::FacilitySeatPerS(2);
    const float seatsB = Global::FacilitySeatPerS(3);
    ASSERT_GT(seatsA, seatsB) << "the fixture wants a bigger facility behind A";
    EXPECT_EQ(judgeNow(), 0) << "nothing counted yet: a tie goes to the first branch";
    EXPECT_EQ(logic(*judge).linkedNodeWeightOverrides, (std::vector<float>{10000.0f, 1.0f}));

    // As many arrivals on each side: the smaller facility fills first.
    arrive(0, 3);
    arrive(1, 3);
    EXPECT_FLOAT_EQ(condition(0).saturation, 3.0f / seatsA);
    EXPECT_FLOAT_EQ(condition(1).saturation, 3.0f / seatsB);
    EXPECT_EQ(judgeNow(), 0);
    EXPECT_EQ(logic(*judge).linkedNodeWeightOverrides, (std::vector<float>{10000.0f, 1.0f}));

    // Enough more on A to pass B's saturation: B is picked.
    const int more = static_cast<int>(std::ceil(3.0f / seatsB * seatsA)) - 3 + 1;
    arrive(0, more);
    EXPECT_GT(condition(0).saturation, condition(1).saturation);
    EXPECT_EQ(judgeNow(), 1);
    EXPECT_EQ(logic(*judge).linkedNodeWeightOverrides, (std::vector<float>{1.0f, 10000.0f}));
}

TEST_F(Routes, AfterAMinuteEveryCountRestartsAndTheFirstBranchIsPickedAgain) {
    station(0);
    arrive(0, 50);
    ASSERT_EQ(judgeNow(), 1);
    frames(int(61.0f / 0.25f), 0.25f);
    EXPECT_EQ(condition(0).agentCount, 0);
    EXPECT_EQ(condition(0).saturation, 0.0f);
    EXPECT_EQ(judgeNow(), 0);
}

TEST_F(Routes, ABuiltFacilitysBranchesStartCountingAfresh) {
    station(0);
    arrive(0, 5);
    arrive(1, 5);
    paths->resetAgentCout(3);
    EXPECT_EQ(condition(0).agentCount, 5);
    EXPECT_EQ(condition(1).agentCount, 0);
}

TEST_F(Routes, PassengersSpreadOverTheBranchesByTheSeatsBehindThem) {
    station(40);
    int toA = 0;
    int toB = 0;
    struct Tally {
        int* count;
        void reached(VirtualNode::VirtualAgentBase&) { ++*count; }
    };
    Tally ta{&toA};
    Tally tb{&toB};
    logic(*a).agentReached.Add<&Tally::reached>(&ta);
    logic(*b).agentReached.Add<&Tally::reached>(&tb);
    // One passenger at a time between the judge and the branches.
    ASSERT_TRUE(runUntil([&] { return toA + toB == 40; }, 30.0f));
    const float seatsA = Global::FacilitySeatPerS(2);
    const float seatsB = Global::FacilitySeatPerS(3);
    // Each judgement picks the branch with the lower saturation, so the two
    // stay within one arrival of each other.
    EXPECT_NEAR(toA / seatsA, toB / seatsB, 1.0f / seatsB + 1e-3f) << toA << " to A, " << toB << " to B";
    EXPECT_GT(toA, toB);
}

TEST_F(Routes, AJudgeNodeWithTooFewOverridesGetsOneForEveryLink) {
    station(0);
    logic(*judge).linkedNodeWeightOverrides.clear();
    engine::Log::Capture log;
    EXPECT_EQ(judgeNow(), 0);
    EXPECT_EQ(logic(*judge).linkedNodeWeightOverrides.size(), 2u);
    EXPECT_TRUE(log.containsError("weight overrides"));
}

namespace {

// tests/data/scenes/station/platforms.json, the platforms' judge of the
// station in small: Entry -> Judge (random) -> the bus (facility 1), train (4)
// and coach (6) platforms -> their sinks. The coach platform, in its own hall,
// holds one passenger at a time.
class Platforms : public StationTest {
protected:
    void station(int passengers, bool coachHallShown = true) {
        setLevels(1, 1, 5, 1);  // 0.40 seats a second
        setLevels(4, 1, 2, 1);  // 0.27
        gdm().GetFacilityById(6)->isLock = true;
        environment->setName("CodeEnvironment");  // the file brings its own
        engine().scenes().loadText(fixtureText("platforms"), "station/platforms.json");
        environment = engine::findObject("Environment");
        coachHall = &named("CoachHall");
        coachHall->setActive(coachHallShown);
        for (Node* n : environment->getComponentsInChildren<Node>(true)) nodes[n->sceneObject().name()] = n;
        auto& walkers = *named("Walkers").getComponent<InitialSpawnPoint>();
        walkers.spawnMaxNum = passengers;
        walkers.isSpawning = passengers > 0;
        build();
        paths = named("PathManager").getComponent<PathManager>();
        frames(1);
    }
    VirtualNode& platform(const std::string& name) const { return logic(*nodes.at(name)); }
    void arrive(int y, int times) {
        for (int i = 0; i < times; ++i)
            ui::UserInterface::get().messages().send(PathManager::CustomMessage{PathManager::NodeType::Add, 0, y});
    }
    const PathManager::_vOneCondition& condition(int y) const { return paths->m_judgeConditions[0].Conditions[y]; }
    // The branch the judge weights now, -1 when it weights none.
    int judgeNow() {
        ui::UserInterface::get().messages().send(PathManager::CustomMessage{PathManager::NodeType::Judge, 0, 0});
        const auto& overrides = platform("Judge").linkedNodeWeightOverrides;
        for (std::size_t y = 0; y < overrides.size(); ++y)
            if (overrides[y] == PathManager::kChosenWeight) return static_cast<int>(y);
        return -1;
    }

    std::map<std::string, Node*> nodes;
    engine::SceneObject* coachHall = nullptr;
    PathManager* paths = nullptr;
};

}  // namespace

// A branch whose facility is locked never counts an arrival: its saturation of
// 0 must not win over the branches passengers can actually take.
TEST_F(Platforms, OnlyBranchesThatCanTakeArrivalsCompete) {
    station(0);
    arrive(0, 2);  // the bus and the train have both had passengers
    arrive(1, 2);
    ASSERT_LT(condition(0).saturation, condition(1).saturation) << "the fixture wants the train the busier";
    VirtualAgent* waiting = nullptr;
    struct Case {
        const char* why;
        bool coachOpen;  // facility 6 bought
        bool hallShown;
        bool platformFull;
        int picked;
    };
    const Case cases[] = {
        {"the coach station is locked", false, true, false, 0},
        {"its platform is hidden", true, false, false, 0},
        {"its platform holds its one passenger", true, true, true, 0},
        {"open, shown and with room: the least busy", true, true, false, 2},
        {"its hall hidden again", true, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        gdm().GetFacilityById(6)->isLock = !c.coachOpen;
        coachHall->setActive(c.hallShown);
        auto& line = platform("Coach").m_TargetedAgents;
        if (c.platformFull && !waiting) {
            platform("Coach").virtualNodeSelectorBase->setEnabled(false);
            auto& entry = manager->CreatePassager(engine::createObject("Waiting"));
            waiting = entry.agent.get();
            waiting->currentNode = &platform("Coach");
            waiting->Initialize();
            line.push_back(waiting);
        } else if (!c.platformFull && waiting) {
            line.clear();
        }
        frames(1);  // the nodes' activity follows the hall
        EXPECT_EQ(judgeNow(), c.picked);
    }
}

TEST_F(Platforms, NoBranchThatCanTakeArrivalsLeavesEveryLinkAtOne) {
    station(0);
    for (const char* hall : {"BusHall", "TrainHall", "CoachHall"}) named(hall).setActive(false);
    frames(1);
    EXPECT_EQ(judgeNow(), -1);
    EXPECT_EQ(platform("Judge").linkedNodeWeightOverrides, (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

// The station's own case: two platforms open beside a locked one.
TEST_F(Platforms, BesideALockedPlatformPassengersSpreadOverTheOpenOnesByTheirSeats) {
    station(40, /*coachHallShown=*/false);  // a locked facility's hall is not shown
    int toBus = 0, toTrain = 0;
    struct Tally {
        int* count;
        void reached(VirtualNode::VirtualAgentBase&) { ++*count; }
    };
    Tally bus{&toBus}, train{&toTrain};
    platform("Bus").agentReached.Add<&Tally::reached>(&bus);
    platform("Train").agentReached.Add<&Tally::reached>(&train);
    ASSERT_TRUE(runUntil([&] { return toBus + toTrain == 40; }, 30.0f));
    // Within the minute the balancer counts over, each judgement picks the
    // platform with the lower saturation, so the two stay within one arrival.
    ASSERT_EQ(condition(0).agentCount, toBus);
    ASSERT_EQ(condition(1).agentCount, toTrain);
    EXPECT_NEAR(condition(0).saturation, condition(1).saturation, 1.0f / Global::FacilitySeatPerS(4) + 1e-3f)
        << toBus << " to the bus, " << toTrain << " to the train";
    EXPECT_GT(toBus, toTrain) << "the bus hall has the more seats";
}
