// The new player's record and the merge of a loaded record over it.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/Log.h"
#include "progress/GameDataDomain.h"
#include "progress/save/SavedGameData.h"
#include "support/SaveFixtures.h"

namespace {

using namespace Core::Utilities;
using savetest::smallConfig;

// With this config, three of the four buildings start with one machine at level 1 and the fourth
// with none. Two of the five facilities start open at level 1, the rest locked at 0. The merge
// cases below fall back on these values, so a change to the starting record reaches them too.
TEST(NewPlayer, StartsWithTheFirstBuildingsFacilitiesAndTasks) {
    engine::Log::Capture log;
    const GameDataDomain d = GameDataDomain::NewPlayer(smallConfig());
    ASSERT_EQ(d.buildDomains.size(), 4u);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(d.buildDomains[p].id, p);
        EXPECT_EQ(d.buildDomains[p].childrenlevels, p < 3 ? std::vector<int>{1} : std::vector<int>{});
    }
    ASSERT_EQ(d.facilities.size(), 5u);
    for (int p = 0; p < 5; ++p) {
        const auto& f = d.facilities[p];
        EXPECT_EQ(f.id, p);
        EXPECT_EQ(f.isLock, p >= 2);
        const int level = p < 2 ? 1 : 0;
        EXPECT_EQ(std::vector<int>({f.level_1, f.level_2, f.level_3}), std::vector<int>(3, level));
    }
    EXPECT_EQ(d.tasks, (std::vector<TaskDomain>{TaskDomain(1), TaskDomain(2), TaskDomain(3)}));
    EXPECT_EQ(d.currency.money.ToString(), "50000");
    EXPECT_EQ(d.currency.diamond, 0);
    EXPECT_EQ(d.newTask, TaskDomain(1));
    EXPECT_EQ(d.timeLimited, TimeLimitedDomain{});
    EXPECT_EQ(d.legendaries, (std::vector<LegendaryDomain>{{1, 0}, {2, 0}}));
    EXPECT_TRUE(d.completedTaskIds.empty());
    EXPECT_TRUE(d.completedNewTaskIds.empty());
    EXPECT_EQ(d.offLineSecond, 0);
    EXPECT_EQ(d.guideStepId, 0);
    EXPECT_TRUE(log.contains("初始化解锁"));
}

// Each list is only as long as its table allows, up to the starting count: no building rows give
// no buildings, and one facility row gives one facility, unlocked because it is in first position.
// The task takes its id from the table row, 9, not from its position.
TEST(NewPlayer, ShortTablesGiveShortLists) {
    PassengerOrvellan::GameConfig c;
    c.FacilityConfig.push_back(PassengerOrvellan::FacilityData{});
    PassengerOrvellan::TaskData task;
    task.id = 9;
    c.TaskConfig.push_back(task);
    const GameDataDomain d = GameDataDomain::NewPlayer(c);
    EXPECT_TRUE(d.buildDomains.empty());
    ASSERT_EQ(d.facilities.size(), 1u);
    EXPECT_FALSE(d.facilities[0].isLock);
    EXPECT_EQ(d.tasks, std::vector<TaskDomain>{TaskDomain(9)});
}

// A saved record as a player far into the game leaves it (4 buildings, 5 facilities).
SavedGameData fullSave() {
    // Starting from a new player's record gives every list its proper length and ids; the values
    // are then changed so that a field the merge forgets shows up as a starting value. The config
    // always has five facilities here, even when a case later loads with three.
    GameDataDomain live = GameDataDomain::NewPlayer(smallConfig());
    // The last machine's level depends on the building, giving {4, 4, 1} for building 0 and {4, 4,
    // 3} for building 2, so entries that get swapped are noticed.
    for (auto& b : live.buildDomains) b.childrenlevels = {4, 4, b.id + 1};
    for (auto& f : live.facilities) {
        // Levels depend on the id, so facility 2 has 12, 4 and 7. Facility 0 gets 10, exactly its
        // level_1 cap, and facility 3 gets 5 for level_2, one below its cap of 6; larger offsets
        // would be cut by the merge and break the case that expects the save back whole.
        f.level_1 = 10 + f.id;
        f.level_2 = 2 + f.id;  // every level within its cap: the merge keeps them
        f.level_3 = 5 + f.id;
        f.isLock = false;
    }
    live.completedTaskIds = {1, 2, 3};
    live.tasks = {TaskDomain(4), TaskDomain(5), TaskDomain(6)};
    live.tasks[1].value = 8;
    live.currency = {PassengerOrvellan::BigInteger(123), 7};
    // The remaining times, 12.5, 60 and 90 seconds, stay below the limits of 1800, 600 and 900
    // used in the range test, which needs this record to pass without an error.
    live.propaganda = {3, 12.5f};
    live.doubleEarn = {60.0f, 2};
    live.offLineSecond = 1700000000;
    // The -1 is looked for in the log after every merge case, so the cases must leave this field
    // alone.
    live.guideStepId = -1;
    live.timeLimited = {2, 3, 90.0f};
    // Tasks 1 and 2 are done and 3 is running with progress 5. A reopened chain therefore also
    // lands on task 3, but with progress 0, which tells it apart from a task taken over as saved.
    live.completedNewTaskIds = {1, 2};
    live.newTask = TaskDomain(3);
    live.newTask.value = 5;
    live.legendaries = {{1, 4}, {2, 6}};
    return SavedGameData::from(live);
}

// One row of the merge table. Each row works on its own full save, so a row's change cannot leak
// into the next one.
struct MergeCase {
    const char* name;
    std::function<void(SavedGameData&)> change;         // made to the full save
    std::function<void(const GameDataDomain&)> expect;  // on the merged record
    // Null means that no particular error line is looked for, not that the log must be free of
    // errors.
    const char* logged = nullptr;                       // an error line that must appear
    // This sets the number of facilities in the config only; the save keeps its five unless the
    // change resizes it.
    int facilities = 5;                                 // configured facilities when loading
};

std::vector<MergeCase> mergeCases() {
    using V = std::vector<int>;
    return {
        {"a full save comes back whole", [](SavedGameData&) {},
         [](const GameDataDomain& d) { EXPECT_EQ(SavedGameData::from(d), fullSave()); }},
        {"money 123 and 7 diamonds", [](SavedGameData&) {},
         [](const GameDataDomain& d) {
             EXPECT_EQ(d.currency.money.ToString(), "123");
             EXPECT_EQ(d.currency.diamond, 7);
         }},
        {"currency missing keeps 50000 and 0", [](SavedGameData& s) { s.currency.reset(); },
         [](const GameDataDomain& d) { EXPECT_EQ(d.currency, CurrencyDomain{}); }},
        {"money missing keeps 50000 and 0 diamonds", [](SavedGameData& s) { s.currency->money.reset(); },
         [](const GameDataDomain& d) { EXPECT_EQ(d.currency, CurrencyDomain{}); }, "money is missing"},
        {"money that is no number is treated as missing", [](SavedGameData& s) { s.currency->money = "12e5"; },
         [](const GameDataDomain& d) { EXPECT_EQ(d.currency, CurrencyDomain{}); }, "not a decimal integer"},
        {"a save with 3 facilities loaded with 5: the new two locked at 0",
         [](SavedGameData& s) { s.facilities->resize(3); },
         [](const GameDataDomain& d) {
             // Ids 0 to 2 come from the save, so facility 2 has 10 + 2 = 12. Ids 3 and 4 have no
             // saved entry and stay as the new player has them, locked at level 0.
             EXPECT_EQ(d.facilities[2].level_1, 12);
             EXPECT_EQ(d.facilities[3], FacilityDomain(3));
             EXPECT_EQ(d.facilities[4], FacilityDomain(4));
         }},
        {"a save with 5 facilities loaded with 3: the extra two dropped", [](SavedGameData&) {},
         [](const GameDataDomain& d) {
             // The config decides the length of the list, not the save. The last facility kept
             // still has its saved level_3, 5 + 2 = 7.
             ASSERT_EQ(d.facilities.size(), 3u);
             EXPECT_EQ(d.facilities[2].level_3, 7);
         },
         nullptr, 3},
        {"facilities are matched by id, not position",
         [](SavedGameData& s) { std::reverse(s.facilities->begin(), s.facilities->end()); },
         [](const GameDataDomain& d) {
             // The saved list runs from id 4 down to id 0, so matching by position would put 14
             // into facility 0 instead of 10.
             for (int p = 0; p < 5; ++p) EXPECT_EQ(d.facilities[p].level_1, 10 + p);
         }},
        {"a missing facility entry ends the facility step", [](SavedGameData& s) { (*s.facilities)[1].reset(); },
         [](const GameDataDomain& d) {
             // Entry 0 is merged before the gap at entry 1 is met. Entries 2 to 4 are present in
             // the save but no longer reached, so facility 2 remains locked although its saved
             // entry is open.
             EXPECT_EQ(d.facilities[0].level_1, 10);
             EXPECT_EQ(d.facilities[1].level_1, 1);
             EXPECT_TRUE(d.facilities[2].isLock);
             EXPECT_EQ(d.completedTaskIds, (V{1, 2, 3}));  // the merge went on
         },
         "facilities: entry 1 is missing"},
        {"an empty machine list keeps the new player's",
         [](SavedGameData& s) {
             (*s.buildDomains)[0]->childrenlevels = V{};
             (*s.buildDomains)[3]->childrenlevels = V{};
         },
         [](const GameDataDomain& d) {
             // An empty saved list does not clear the starting machine of building 0. Building 3
             // started without machines and so stays empty, while building 1 still takes its saved
             // levels.
             EXPECT_EQ(d.buildDomains[0].childrenlevels, V{1});
             EXPECT_EQ(d.buildDomains[3].childrenlevels, V{});
             EXPECT_EQ(d.buildDomains[1].childrenlevels, (V{4, 4, 2}));
         }},
        {"a missing machine list keeps the new player's",
         [](SavedGameData& s) { (*s.buildDomains)[2]->childrenlevels.reset(); },
         [](const GameDataDomain& d) { EXPECT_EQ(d.buildDomains[2].childrenlevels, V{1}); }},
        {"fewer saved buildings: the rest start new; more: dropped",
         [](SavedGameData& s) { s.buildDomains->resize(2); },
         [](const GameDataDomain& d) {
             // Only entries 0 and 1 remain in the save. Building 2 keeps its one starting machine
             // and building 3 its empty list.
             EXPECT_EQ(d.buildDomains[1].childrenlevels, (V{4, 4, 2}));
             EXPECT_EQ(d.buildDomains[2].childrenlevels, V{1});
             EXPECT_EQ(d.buildDomains[3].childrenlevels, V{});
         }},
        {"a missing building entry ends the building step", [](SavedGameData& s) { (*s.buildDomains)[1].reset(); },
         [](const GameDataDomain& d) {
             // As with facilities, what precedes the gap is kept and what follows it stays new.
             // The facility check shows that only this step ends, not the whole merge.
             EXPECT_EQ(d.buildDomains[0].childrenlevels, (V{4, 4, 1}));
             EXPECT_EQ(d.buildDomains[1].childrenlevels, V{1});
             EXPECT_EQ(d.buildDomains[3].childrenlevels, V{});
             EXPECT_EQ(d.facilities[0].level_1, 10);
         },
         "buildDomains: entry 1 is missing"},
        {"no buildings, facilities, lists or legendaries: all new",
         [](SavedGameData& s) {
             s.buildDomains.reset();
             s.facilities.reset();
             s.completedTaskIds.reset();
             s.legendaries.reset();
             s.tasks.reset();
         },
         [](const GameDataDomain& d) {
             // The expected values come from a second new player built with the same config, so
             // this case follows any change to the starting record.
             const GameDataDomain fresh = GameDataDomain::NewPlayer(smallConfig());
             EXPECT_EQ(d.buildDomains, fresh.buildDomains);
             EXPECT_EQ(d.facilities, fresh.facilities);
             EXPECT_EQ(d.legendaries, fresh.legendaries);
             EXPECT_EQ(d.tasks, fresh.tasks);
             EXPECT_TRUE(d.completedTaskIds.empty());
         }},
        {"a task array longer than three: only the first three",
         [](SavedGameData& s) { s.tasks->push_back(TaskDomain(9)); },
         [](const GameDataDomain& d) {
             // The saved ids are 4, 5, 6 and 9; the fourth is dropped with an error line and the
             // first three keep their order.
             ASSERT_EQ(d.tasks.size(), 3u);
             EXPECT_EQ(d.tasks[2].id, 6);
         },
         "only the first 3 are kept"},
        {"a missing task entry keeps that position's task", [](SavedGameData& s) { (*s.tasks)[0].reset(); },
         [](const GameDataDomain& d) {
             // Unlike a gap among buildings or facilities, a missing task does not end the step:
             // position 0 keeps starting task 1, and position 1 still receives its saved progress
             // of 8.
             EXPECT_EQ(d.tasks[0], TaskDomain(1));
             EXPECT_EQ(d.tasks[1].value, 8);
         }},
        {"a running new task is taken as it is", [](SavedGameData&) {},
         [](const GameDataDomain& d) {
             // Task 3 is neither 0 nor absent, so the completed list is not consulted and the
             // progress of 5 survives.
             EXPECT_EQ(d.newTask.id, 3);
             EXPECT_EQ(d.newTask.value, 5);
         }},
        {"an exhausted chain resumes at the first task not completed",
         [](SavedGameData& s) {
             // Id 0 marks an exhausted chain. With 1, 2 and 4 completed, the search stops at the
             // gap and yields 3, not a task after the highest completed one.
             s.newTask = TaskDomain(0);
             s.completedNewTaskIds = V{1, 2, 4};
         },
         [](const GameDataDomain& d) { EXPECT_EQ(d.newTask, TaskDomain(3)); }},
        {"an exhausted chain with every task completed stays at 0",
         [](SavedGameData& s) {
             s.newTask = TaskDomain(0);
             // The ids are listed backwards because the order in which tasks were completed must
             // not matter. With none left to open, the id stays 0.
             s.completedNewTaskIds = V{4, 3, 2, 1};
         },
         [](const GameDataDomain& d) { EXPECT_EQ(d.newTask, TaskDomain(0)); }},
        {"no new task saved re-opens the chain as for id 0", [](SavedGameData& s) { s.newTask.reset(); },
         [](const GameDataDomain& d) { EXPECT_EQ(d.newTask, TaskDomain(3)); }},
        {"no new task and no completed list starts the chain at its first task",
         [](SavedGameData& s) {
             // With nothing recorded as completed, the first task not completed is simply the
             // first of the chain, 1.
             s.newTask.reset();
             s.completedNewTaskIds.reset();
         },
         [](const GameDataDomain& d) { EXPECT_EQ(d.newTask, TaskDomain(1)); }},
        {"legendaries by position; a missing entry ends the step",
         [](SavedGameData& s) { (*s.legendaries)[1].reset(); },
         [](const GameDataDomain& d) {
             // Upgrade 1 takes its saved level 4 before the gap; upgrade 2 stays at the starting
             // level 0 instead of its saved 6.
             EXPECT_EQ(d.legendaries, (std::vector<LegendaryDomain>{{1, 4}, {2, 0}}));
             EXPECT_EQ(d.timeLimited.id, 2);  // the merge went on
         },
         "legendaries: entry 1 is missing"},
        {"promotion, double earnings and time-limited task missing keep theirs",
         [](SavedGameData& s) {
             s.propaganda.reset();
             s.doubleEarn.reset();
             s.timeLimited.reset();
         },
         [](const GameDataDomain& d) {
             // Each of the three absent parts keeps its default on its own. The offline time is
             // still copied, so their absence does not stop the merge.
             EXPECT_EQ(d.propaganda, PropagandaDomain{});
             EXPECT_EQ(d.doubleEarn, DoubleEarnDomain{});
             EXPECT_EQ(d.timeLimited, TimeLimitedDomain{});
             EXPECT_EQ(d.offLineSecond, 1700000000);
         }},
        {"empty completed lists keep the new player's empty ones",
         [](SavedGameData& s) {
             s.completedTaskIds = V{};
             s.completedNewTaskIds = V{};
         },
         [](const GameDataDomain& d) {
             // An emptied completed list does not send the chain back to task 1, because a running
             // task was saved and takes precedence.
             EXPECT_TRUE(d.completedTaskIds.empty());
             EXPECT_EQ(d.newTask.id, 3);
         }},
    };
}

TEST(Merge, EachCaseOfALoadedRecord) {
    for (const auto& c : mergeCases()) {
        SCOPED_TRACE(c.name);
        SavedGameData saved = fullSave();
        c.change(saved);
        const auto config = smallConfig(c.facilities);
        // The capture is opened before the new player is built, so it holds lines from that step
        // as well as from the merge.
        engine::Log::Capture log;
        GameDataDomain d = GameDataDomain::NewPlayer(config);
        // The merge writes over a complete starting record, which is why d must come from
        // NewPlayer with the same config: whatever the save lacks stays as it was there.
        d.copyData(saved, config);
        c.expect(d);
        EXPECT_TRUE(log.contains("domain.guideStepId:-1"));
        if (c.logged) {
            EXPECT_TRUE(log.containsError(c.logged));
        }
    }
}

// Records that decode but hold values no play of the rules produces (a flipped
// bit is enough): each value is brought into its range with a log line, and
// the rest of the record is kept as saved.
TEST(Merge, ValuesOutsideTheRulesAreBroughtIntoRange) {
    // NaN compares false with every number, so a plain test for below 0 or above a limit does not
    // catch it; infinity is the other value that is no usable time.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(SavedGameData&)> change;
        std::function<void(const GameDataDomain&)> expect;
        // Every case here must name an error line, unlike the merge table above, where it is
        // optional.
        const char* logged;
    } cases[] = {
        {"a negative machine level becomes 1",
         [](SavedGameData& s) { (*(*s.buildDomains)[0]->childrenlevels)[1] = -7; },
         [](const GameDataDomain& d) {
             // The saved {4, 4, 1} becomes {4, -7, 1} and comes back as {4, 1, 1}: only the bad
             // level is raised, its neighbours stay.
             EXPECT_EQ(d.buildDomains[0].childrenlevels, (std::vector<int>{4, 1, 1}));
         },
         "building 0 machine 1 level is -7"},
        {"a machine level far above its cap comes down to it",
         [](SavedGameData& s) { (*(*s.buildDomains)[1]->childrenlevels)[0] = 1 << 30; },
         [](const GameDataDomain& d) { EXPECT_EQ(d.buildDomains[1].childrenlevels[0], 100); },
         "building 1 machine 0 level is 1073741824"},
        {"more machines than a building holds: the first six are kept",
         [](SavedGameData& s) { (*s.buildDomains)[2]->childrenlevels = std::vector<int>(9, 2); },
         [](const GameDataDomain& d) { EXPECT_EQ(d.buildDomains[2].childrenlevels, std::vector<int>(6, 2)); },
         "building 2 has 9 machines"},
        {"seat and speed levels above their caps come down to them",
         [](SavedGameData& s) {
             (*s.facilities)[3]->level_2 = 7;  // facility 3's seat cap is 6
             (*s.facilities)[1]->level_3 = 99;
             (*s.facilities)[0]->level_2 = 21;  // the park's is 20
         },
         [](const GameDataDomain& d) {
             // Caps differ by facility and by level: 7 drops to 6, 99 to 10 and 21 to 20. Facility
             // 1 keeps its level_1 of 11, so one excess does not reset the rest of the entry.
             EXPECT_EQ(d.facilities[3].level_2, 6);
             EXPECT_EQ(d.facilities[1].level_3, 10);
             EXPECT_EQ(d.facilities[0].level_2, 20);
             EXPECT_EQ(d.facilities[1].level_1, 11);  // the rest as saved
         },
         "facility 3 level_2 is 7"},
        {"the park's parking rows stop at their cap", [](SavedGameData& s) { (*s.facilities)[0]->level_1 = 4000; },
         [](const GameDataDomain& d) { EXPECT_EQ(d.facilities[0].level_1, 10); }, "facility 0 level_1 is 4000"},
        {"a negative or zero level of an unlocked facility becomes 1",
         [](SavedGameData& s) {
             (*s.facilities)[2]->level_1 = -2147483647 - 1;
             (*s.facilities)[2]->level_3 = 0;
         },
         [](const GameDataDomain& d) {
             // Facility 2 is saved as unlocked, so its lowest allowed level is 1, and both the
             // smallest int and 0 are raised to it. A locked facility, in the next case, loses all
             // its levels instead.
             EXPECT_EQ(d.facilities[2].level_1, 1);
             EXPECT_EQ(d.facilities[2].level_3, 1);
         },
         "facility 2 level_1 is -2147483648"},
        {"a locked facility has no levels",
         [](SavedGameData& s) {
             (*s.facilities)[4]->isLock = true;
             (*s.facilities)[4]->level_2 = 5;
         },
         [](const GameDataDomain& d) { EXPECT_EQ(d.facilities[4], FacilityDomain(4)); }, "facility 4 level_1 is 14"},
        {"legendary levels outside 0 to their top",
         [](SavedGameData& s) {
             (*s.legendaries)[0]->lv = -3;
             (*s.legendaries)[1]->lv = 11;
         },
         [](const GameDataDomain& d) {
             // The allowed range is 0 to 10. Here 0 is valid, unlike for machines, so -3 becomes 0
             // and not 1, and 11 becomes 10.
             EXPECT_EQ(d.legendaries, (std::vector<LegendaryDomain>{{1, 0}, {2, 10}}));
         },
         "legendary upgrade 2 level is 11"},
        {"times left that are no time count as none left",
         [&](SavedGameData& s) {
             // The lambda refers to nan and inf by reference, which holds because the cases run
             // inside this same function.
             s.propaganda->timeLeft = nan;
             s.doubleEarn->time = inf;
             s.timeLimited->timeLeft = -5.0f;
         },
         [](const GameDataDomain& d) {
             EXPECT_EQ(d.propaganda.timeLeft, 0.0f);
             // Only the time is cleared; the campaign id and the count of grants stay as saved.
             EXPECT_EQ(d.propaganda.id, 3);
             EXPECT_EQ(d.doubleEarn.time, 0.0f);
             EXPECT_EQ(d.doubleEarn.count, 2);
             EXPECT_EQ(d.timeLimited.timeLeft, 0.0f);
         },
         "the double earnings' time left is inf"},
        {"negative counts and progress become 0",
         [](SavedGameData& s) {
             s.doubleEarn->count = -1;
             (*s.tasks)[1]->value = -8;
             s.offLineSecond = -1700000000;
         },
         [](const GameDataDomain& d) {
             EXPECT_EQ(d.doubleEarn.count, 0);
             // The log line speaks of task 5 because position 1 holds the task with id 5; it
             // reports the id, not the index.
             EXPECT_EQ(d.tasks[1].value, 0);
             EXPECT_EQ(d.offLineSecond, 0);
         },
         "task 5 is -8"},
        {"negative money becomes none, the diamonds stay",
         [](SavedGameData& s) { s.currency->money = "-98765432109876543210"; },
         [](const GameDataDomain& d) {
             // The amount has more digits than a 64-bit integer holds but is still a valid decimal
             // number. It therefore becomes 0 and leaves the diamonds alone, whereas text that is
             // no number brings back 50000 and 0 diamonds.
             EXPECT_EQ(d.currency.money, PassengerOrvellan::BigInteger(0));
             EXPECT_EQ(d.currency.diamond, 7);
         },
         "money is -98765432109876543210, below 0; it becomes 0"},
        {"negative diamonds become none, the money stays", [](SavedGameData& s) { s.currency->diamond = -60; },
         [](const GameDataDomain& d) {
             EXPECT_EQ(d.currency.diamond, 0);
             EXPECT_EQ(d.currency.money, PassengerOrvellan::BigInteger(123));
         },
         "the diamond count is -60"},
        {"finite times beyond what the rules give come down to the longest they give",
         [](SavedGameData& s) {
             s.propaganda->timeLeft = 3e38f;
             s.doubleEarn->time = 3e38f;  // two grants of 300 s
             s.timeLimited->timeLeft = 3e38f;
         },
         [](const GameDataDomain& d) {
             // 3e38 is still finite as a float, so it is cut to a limit instead of counting as no
             // time left. The limits are the longest configured campaign, 1800, two grants of 300
             // s, 600, and the longest time-limited task, 900.
             EXPECT_EQ(d.propaganda.timeLeft, 1800.0f);  // the longest campaign
             EXPECT_EQ(d.doubleEarn.time, 600.0f);
             EXPECT_EQ(d.doubleEarn.count, 2);
             EXPECT_EQ(d.timeLimited.timeLeft, 900.0f);  // the longest time-limited task
         },
         "the double earnings' time left is 3.00000001e+38 s, more than the rules give (600 s)"},
        {"double earnings just beyond their grants", [](SavedGameData& s) { s.doubleEarn->time = 600.5f; },
         [](const GameDataDomain& d) { EXPECT_EQ(d.doubleEarn.time, 600.0f); },
         "the double earnings' time left is 600.5"},
    };
    // Campaigns of 10 and 30 minutes, time-limited tasks of 5 and 15.
    auto config = smallConfig();
    // These rows supply the upper limits for the times, so they must be in the config before any
    // case merges. The shorter row in each table shows that the longest one is used.
    for (const int duration : {600, 1800}) config.PropagandaConfig.emplace_back().duration = duration;
    for (const int time : {300, 900}) config.TimeLimitedTaskConfig.emplace_back().time = time;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedGameData saved = fullSave();
        c.change(saved);
        engine::Log::Capture log;
        GameDataDomain d = GameDataDomain::NewPlayer(config);
        d.copyData(saved, config);
        c.expect(d);
        EXPECT_TRUE(log.containsError(c.logged));
    }
    // A record within the rules passes without a word.
    engine::Log::Capture log;
    GameDataDomain d = GameDataDomain::NewPlayer(config);
    d.copyData(fullSave(), config);
    // The unchanged save must not trigger a single correction, which guards against limits set too
    // tight. Only error lines naming the merge are looked for.
    EXPECT_FALSE(log.containsError("GameDataDomain.copyData"));
}

TEST(Merge, BuildDomainCopyKeepsItsMachinesWhenTheOtherHasNone) {
    BuildDomain b(1);
    // Unlocking gives the building its first machine at level 1, which the copy from an empty
    // building must not remove.
    b.UnLock();
    BuildDomain empty(5);
    b.copyData(empty);
    // The id is taken over although the machine list is not, so the two are handled separately.
    EXPECT_EQ(b.id, 5);
    EXPECT_EQ(b.childrenlevels, std::vector<int>{1});
}

}  // namespace
