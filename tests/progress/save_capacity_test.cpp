// The largest save a content set lets a player grow, against the codec's limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/GameConfig.h"
#include "engine/Log.h"
#include "progress/save/NrbfCodec.h"
#include "progress/save/SaveCapacity.h"
#include "support/SaveFixtures.h"

namespace {

using namespace Core::Utilities;
using PassengerOrvellan::GameConfig;

TEST(SaveCapacity, TheLargestRecordIsEverythingAPlayerCanOwn) {
    engine::Log::Capture quiet;
    const GameConfig config = savetest::smallConfig();
    const SavedGameData s = SaveCapacity::LargestRecord(config);
    // An assertion, since the checks below go through the entries; the small tables hold four
    // buildings, and each must come out with six machines at level 100.
    ASSERT_EQ(s.buildDomains->size(), 4u);
    for (const auto& b : *s.buildDomains) EXPECT_EQ(b->childrenlevels, std::vector<int>(6, 100));
    for (const auto& f : *s.facilities) EXPECT_FALSE(f->isLock);
    EXPECT_EQ(s.completedTaskIds, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(s.completedNewTaskIds, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ((*s.legendaries)[1]->lv, 10);
    // Money is as long as the codec accepts, 4,096 digits, so the size measured from this record
    // covers any balance that can be saved.
    EXPECT_EQ(s.currency->money->size(), Nrbf::kMaxTextBytes);
}

TEST(SaveCapacity, ContentWhoseLargestSaveCannotBeWrittenIsNamed) {
    engine::Log::Capture quiet;
    struct Case {
        const char* name;
        std::function<void(GameConfig&)> grow;
        const char* problem;  // nullptr: it fits
    } cases[] = {
        {"the small tables", [](GameConfig&) {}, nullptr},
        {"1,400 facilities",
         [](GameConfig& c) {
             // The small tables already hold the ids below 5, so adding 5 to 1399 brings the total
             // to 1,400. The building cases start from 4 for the same reason.
             for (int id = 5; id < 1400; ++id) c.FacilityConfig.emplace_back().id = id;
         },
         nullptr},
        {"3,000 buildings",
         [](GameConfig& c) {
             for (int id = 4; id < 3000; ++id) c.BuidingConfig.emplace_back().id = id;
         },
         nullptr},
        {"200,000 buildings: their largest save is beyond what a save may be",
         [](GameConfig& c) {
             // 16,777,216 bytes shared by 200,000 buildings leave under 84 bytes for each, too few
             // for its entry and its list of levels. With 3,000 buildings there are over 5,500 for
             // each.
             for (int id = 4; id < 200000; ++id) c.BuidingConfig.emplace_back().id = id;
         },
         "200000 buildings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so rows added by one do not count in the next.
        GameConfig config = savetest::smallConfig();
        c.grow(config);
        const auto problems = SaveCapacity::Check(config);
        if (!c.problem) {
            // front() is evaluated only when the expectation fails, and then the list is not
            // empty.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("more than the 16777216 a save may hold"), std::string::npos) << problems[0];
    }
}

}  // namespace
