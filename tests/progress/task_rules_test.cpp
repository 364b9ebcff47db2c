// Ordinary tasks, the new-task chain and the time-limited draw on the content
// fixture (tests/data/econ/config.json lists the tasks used here).
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/EconTestEnv.h"

using namespace PassengerOrvellan;

namespace {

// The tests drive GameDataManager through gdm() and read the outcome from domain(), its record.
// Three fixtures cover a short list of ordinary tasks that refills as tasks complete, a chain with
// one current task at a time, and a weighted draw of one time-limited task. In the first two a
// goal is a triple of numbers: some goals count matching events, others are measured from the
// game's state, and a call with -1 arguments refreshes the measured ones.
std::vector<int> ids(const std::vector<Core::Utilities::TaskDomain>& tasks) {
    std::vector<int> out;
    for (const auto& t : tasks) out.push_back(t.id);
    return out;
}

std::vector<int> candidateIds(const GameDataManager& m) {
    std::vector<int> out;
    for (const auto& c : m.TimeLimitedCandidates()) out.push_back(c.id);
    return out;
}

class OrdinaryTasks : public EconTestEnv {
protected:
    int valueOf(int id) {
        const auto* t = gdm().GetTaskId(id);
        return t ? t->value : -1;
    }
};

TEST_F(OrdinaryTasks, CompletingRefillsInTableOrder) {
    EXPECT_EQ(ids(domain().tasks), (std::vector<int>{1, 2, 3}));
    gdm().CompletedTaskById(2);
    EXPECT_EQ(ids(domain().tasks), (std::vector<int>{1, 3, 4}));
    gdm().CompletedTaskById(1);
    EXPECT_EQ(ids(domain().tasks), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(domain().completedTaskIds, (std::vector<int>{2, 1}));
    // Each id is in the list when its turn comes: 3 leaves {4, 5, 6}, 4 leaves {5, 6, 7}, and so
    // on. After 7 the list is {8, 9, 10}; the table then has nothing to add, so completing 8
    // leaves two.
    for (int id = 3; id <= 8; ++id) gdm().CompletedTaskById(id);
    EXPECT_EQ(ids(domain().tasks), (std::vector<int>{9, 10}));
    gdm().CompletedTaskById(9);
    gdm().CompletedTaskById(10);
    EXPECT_TRUE(domain().tasks.empty());
    gdm().UpdateTaskValue(-1, -1, -1, -1);
    EXPECT_TRUE(domain().tasks.empty());
}

TEST_F(OrdinaryTasks, ACompletedTaskInALoadedListIsDroppedOnTheNextTick) {
    // Sets up a record where task 1 is both completed and still listed. Task 2, at index 1, gets
    // progress so the test can tell dropping one entry from rebuilding the list.
    domain().completedTaskIds = {1};
    domain().tasks[1].value = 7;
    auto tick = [this] {
        engine().frame(0.25f);
        gdm().Tick();
    };
    for (int k = 0; k < 3; ++k) tick();
    EXPECT_EQ(ids(domain().tasks), (std::vector<int>{1, 2, 3}));
    tick();  // one second of game time
    EXPECT_EQ(ids(domain().tasks), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(valueOf(2), 7);
    EXPECT_EQ(valueOf(4), 0);
}

TEST_F(OrdinaryTasks, EventsRaiseOnlyTheirExactTriple) {
    setLevels(5, 4, 1, 1);
    gdm().UpdateTaskValue(0, 5, 1, 1);  // served at facility 5
    gdm().UpdateTaskValue(0, 5, 1, 1);
    // Differs from task 2's goal only in the third number, as the next call differs from task 1's
    // only in the first; neither may count.
    gdm().UpdateTaskValue(0, 6, 2, 1);
    gdm().UpdateTaskValue(1, 5, 1, 1);
    EXPECT_EQ(valueOf(1), 2);  // (0, 5, 1)
    EXPECT_EQ(valueOf(2), 0);  // (0, 6, 1)
    EXPECT_EQ(valueOf(3), 4);  // (0, 5, 0): measured, the level
    // Both calls match task 3's triple exactly. Counted as an event, the 10 would take the value
    // from 4 to 14.
    gdm().UpdateTaskValue(0, 5, 0, 10);
    gdm().UpdateTaskValue(0, 5, 0, 0);
    EXPECT_EQ(valueOf(3), 4);  // a measured goal does not keep an event
}

TEST_F(OrdinaryTasks, MeasuredBuildingAndSeatGoals) {
    for (int id : {1, 2, 3}) gdm().CompletedTaskById(id);
    ASSERT_EQ(ids(domain().tasks), (std::vector<int>{4, 5, 6}));
    setMachines(0, {3, 5});
    setMachines(1, {1, 1, 1});
    setLevels(1, 1, 3, 1);
    // Three passes, because a measured value must be replaced rather than added to: levels 3 + 5
    // stay 8, where adding would give 24.
    for (int k = 0; k < 3; ++k) gdm().UpdateTaskValue(-1, -1, -1, -1);
    EXPECT_EQ(valueOf(4), 8);  // building 0: sum of machine levels, not growing
    EXPECT_EQ(valueOf(5), 3);  // building 1: machines
    EXPECT_EQ(valueOf(6), 8);  // facility 1: seats
}

class NewTasks : public EconTestEnv {
protected:
    void tick() { gdm().UpdateNewTaskValue(-1, -1, -1, -1); }
    int current() const { return GameDataManager::instance().Domain().newTask.id; }
    int value() const { return GameDataManager::instance().Domain().newTask.value; }
};

TEST_F(NewTasks, TheChainMeasuresCountsAndMovesOn) {
    ASSERT_EQ(current(), 1);  // (0, 1, 0): level 1 of facility 1
    tick();
    EXPECT_EQ(value(), 1);
    gdm().LvUpFacilityById(1, 0);
    tick();
    EXPECT_EQ(value(), 2);

    gdm().CompletedNewTask();
    ASSERT_EQ(current(), 2);  // (3, 9, 7): legendary 9's level
    tick();
    EXPECT_EQ(value(), 0);
    gdm().LvUpLegendaryById(9);
    EXPECT_EQ(value(), 1);
    gdm().LvUpLegendaryById(9);
    EXPECT_EQ(value(), 2);

    // The unlock happens while task 2 is current, so no event could be credited to task 3. Its
    // value is 1 as soon as it becomes current, without a tick, so moving on must also measure the
    // new goal.
    gdm().UnlockFacilityById(6);  // before its task becomes current
    gdm().CompletedNewTask();
    ASSERT_EQ(current(), 3);  // (6, 6, 0): facility 6 unlocked
    EXPECT_EQ(value(), 1);

    gdm().CompletedNewTask();
    ASSERT_EQ(current(), 4);  // (4, 0, 8): campaigns started
    gdm().StartPropaganda(1, 10.0f);
    tick();
    EXPECT_EQ(value(), 1);

    gdm().CompletedNewTask();
    ASSERT_EQ(current(), 5);  // (0, 0, 5): car arrivals per minute, truncated
    setLevels(0, 1, 3, 1);
    tick();
    EXPECT_EQ(value(), 9);

    gdm().CompletedNewTask();
    ASSERT_EQ(current(), 6);  // (5, 0, 9): double-earnings grants
    gdm().UpdateNewTaskValue(5, 0, 8, 1);
    gdm().UpdateNewTaskValue(4, 0, 9, 1);
    EXPECT_EQ(value(), 0);
    gdm().UpdateNewTaskValue(5, 0, 9, 1);
    EXPECT_EQ(value(), 1);

    gdm().CompletedNewTask();
    ASSERT_EQ(current(), 7);  // (0, 5, 1): served at facility 5
    gdm().UpdateNewTaskValue(0, 5, 1, 1);
    gdm().UpdateNewTaskValue(0, 6, 1, 1);
    gdm().UpdateNewTaskValue(1, 5, 1, 1);
    EXPECT_EQ(value(), 1);

    gdm().CompletedNewTask();
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(domain().completedNewTaskIds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    gdm().CompletedNewTask();  // the chain is exhausted: nothing moves
    gdm().UpdateNewTaskValue(0, 5, 1, 1);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(domain().completedNewTaskIds.size(), 7u);
}

TEST_F(NewTasks, CompletingSkipsIdsAlreadyCompleted) {
    domain().completedNewTaskIds = {2, 3};
    gdm().CompletedNewTask();
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(domain().completedNewTaskIds, (std::vector<int>{2, 3, 1}));
}

// A new task whose goal nothing in the game produces yet (the legendary
// upgrades and campaigns of tasks 2 and 4 here) waits instead of holding the
// chain for good; it is taken up again once its feature is in the game.
TEST_F(NewTasks, TasksNobodyCanWorkOnWaitAndTheChainGoesOn) {
    // These are matched against the first number of a goal: task 2 is (3, 9, 7) and task 4 is (4,
    // 0, 8).
    adManager().unproducedTargetTypes = {3, 4};
    gdm().CompletedNewTask();
    EXPECT_EQ(current(), 3) << "2 waits";
    gdm().CompletedNewTask();
    EXPECT_EQ(current(), 5) << "4 waits";

    // A record saved at a task that cannot move is moved on by the tick, without completing it.
    domain().newTask = Core::Utilities::TaskDomain(2);
    EXPECT_TRUE(gdm().MoveNewTaskChainOn());
    EXPECT_EQ(current(), 5);
    EXPECT_FALSE(gdm().MoveNewTaskChainOn()) << "a task that can be worked on stays";
    for (int k = 0; k < 3; ++k) gdm().CompletedNewTask();
    EXPECT_EQ(current(), 0) << "only waiting tasks are left";
    EXPECT_EQ(domain().completedNewTaskIds, (std::vector<int>{1, 3, 5, 6, 7}));

    adManager().unproducedTargetTypes = {4};  // the legendary upgrades come into the game
    // The search covers earlier ids too: from 0 it returns to 2, though 7 is already completed.
    // Completing 2 then gives 0 again, as 4 still waits.
    EXPECT_TRUE(gdm().MoveNewTaskChainOn());
    EXPECT_EQ(current(), 2);
    gdm().CompletedNewTask();
    EXPECT_EQ(current(), 0);
    adManager().unproducedTargetTypes.clear();
    EXPECT_TRUE(gdm().MoveNewTaskChainOn());
    EXPECT_EQ(current(), 4);
}

class TimeLimitedTasks : public EconTestEnv {};

TEST_F(TimeLimitedTasks, DrawWalksTheWeights) {
    struct Case {
        int r, id;
    };
    // The weights are 28, 18, 18, 18 and 18, with running totals 28, 46, 64, 82 and 100. The first
    // entry whose total is at least r wins, so the bounds are inclusive: 28 still draws id 1 and
    // 29 draws id 2.
    const Case cases[] = {{0, 1}, {28, 1}, {29, 2}, {46, 2}, {47, 3}, {64, 3}, {65, 4}, {82, 4}, {83, 5}, {99, 5}};
    for (const auto& c : cases) {
        // A draw leaves out the previous id, so without this the second case could not draw id 1
        // again.
        gdm().preTimeLimitedId = 0;
        gdm().EndTimeLimitedTask();
        gdm().StartTimeLimitedTask(c.r);
        EXPECT_EQ(domain().timeLimited.id, c.id) << "r = " << c.r;
        EXPECT_EQ(gdm().preTimeLimitedId, c.id);
        EXPECT_FLOAT_EQ(domain().timeLimited.timeLeft, 300.0f * c.id);  // the task's configured time
        EXPECT_EQ(domain().timeLimited.value, 0);
    }
}

TEST_F(TimeLimitedTasks, LogLinesOfADraw) {
    // Reaches the manager before the capture starts, so anything logged while it is set up stays
    // out of the exact list compared below.
    gdm();
    engine::Log::Capture log;
    gdm().StartTimeLimitedTask(29);
    std::vector<std::string> texts;
    for (const auto& l : log.lines()) texts.push_back(l.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"总数为:100", "total:28", "total:46", "29== 任务id: 2", "启动限时任务"}));
}

TEST_F(TimeLimitedTasks, ThePreviousTaskIsLeftOutUntilARestart) {
    gdm().StartTimeLimitedTask(47);
    ASSERT_EQ(domain().timeLimited.id, 3);
    gdm().EndTimeLimitedTask();
    EXPECT_EQ(candidateIds(gdm()), (std::vector<int>{1, 2, 4, 5}));
    gdm().StartTimeLimitedTask(47);  // 28 + 18 = 46 < 47: now id 4
    EXPECT_EQ(domain().timeLimited.id, 4);
    // The previous id is not part of what comes back after a restart, so all five are candidates
    // again, even id 4, drawn last.
    gdm().SaveData();
    restart();
    EXPECT_EQ(gdm().preTimeLimitedId, 0);
    EXPECT_EQ(candidateIds(gdm()), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(TimeLimitedTasks, CandidatesFollowTheAdIdleTimeAndTheCampaign) {
    auto& ads = adManager();
    struct Case {
        float idle;
        bool campaign;
        int previous;
        std::vector<int> ids;
        int sum;
    };
    // Id 1 (weight 28) needs an idle time of at least 179, and id 2 (weight 18) needs no campaign
    // running. The previous id is left out as well: with a campaign and previous 4, ids 3 and 5
    // remain, 18 + 18 = 36.
    const std::vector<Case> cases = {
        {179.0f, false, 0, {1, 2, 3, 4, 5}, 100}, {178.9f, false, 0, {2, 3, 4, 5}, 72},
        {60.0f, true, 0, {3, 4, 5}, 54},          {60.0f, true, 4, {3, 5}, 36},
        {500.0f, true, 1, {3, 4, 5}, 54},
    };
    for (const auto& c : cases) {
        ads.DoNotWatchTime = c.idle;
        domain().propaganda.timeLeft = c.campaign ? 30.0f : 0.0f;
        gdm().preTimeLimitedId = c.previous;
        EXPECT_EQ(candidateIds(gdm()), c.ids) << c.idle << " " << c.campaign << " " << c.previous;
        engine::Log::Capture log;
        gdm().EndTimeLimitedTask();
        gdm().StartTimeLimitedTask(0);
        EXPECT_TRUE(log.contains("总数为:" + std::to_string(c.sum)));
        EXPECT_EQ(domain().timeLimited.id, c.ids.front());
    }
}

TEST_F(TimeLimitedTasks, ProgressCountsOnlyForTheRunningId) {
    gdm().UpdateTimeLimitedTaskValue(0, 1);
    EXPECT_EQ(domain().timeLimited.value, 0);
    gdm().StartTimeLimitedTask(29);  // id 2: campaigns
    gdm().UpdateTimeLimitedTaskValue(3, 1);
    // Starting the campaign reports progress to the running task by itself; the update for id 3
    // just before adds nothing, so the value is 1.
    gdm().StartPropaganda(1, 10.0f);
    EXPECT_EQ(domain().timeLimited.value, 1);
    gdm().EndTimeLimitedTask();
    EXPECT_EQ(domain().timeLimited, Core::Utilities::TimeLimitedDomain{});
}

TEST_F(TimeLimitedTasks, ADrawFromTheSeededSourceIsACandidate) {
    for (int k = 0; k < 20; ++k) {
        // Has to be read before the draw: starting a task makes it the previous id, which drops it
        // from the candidates.
        auto allowed = candidateIds(gdm());
        gdm().EndTimeLimitedTask();
        gdm().StartTimeLimitedTask();
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), domain().timeLimited.id), allowed.end());
    }
}

}  // namespace
