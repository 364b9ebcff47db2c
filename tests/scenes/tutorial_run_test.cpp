// A new player's first minutes on the authored station with the shipped
// screens: a player who taps what the tutorial shows (screens/GuideTapper)
// goes through every forced step in the table's order, each purchase the
// tutorial asks for paid from the new player's money, then the pause between
// the phases until the burger shop is affordable, then the second phase,
// which ends for good when the burger shop is bought from the office's list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "content/GameConfigManager.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/GameSession.h"
#include "platform/DesktopNative.h"
#include "progress/GameDataManager.h"
#include "screens/GuideTapper.h"
#include "screens/LoadView.h"
#include "screens/ScreenWidgetKinds.h"
#include "station/StationScene.h"

namespace {

using namespace PassengerOrvellan;
namespace fs = std::filesystem;

TEST(TutorialRun, ATapperGoesThroughEveryForcedStepInOrderThenBothPhasesEnd) {
    const fs::path data = fs::temp_directory_path() / ("tutorial-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        SessionOptions options;
        options.dataFolder = data.string();
        options.assetsRoot = STATION_TEST_ASSETS;
        options.addWidgetKinds = AddScreenWidgetKinds;
        options.fixedStep = 1.0f / 30.0f;
        options.native = std::make_shared<platform::DesktopNativePart>(platform::NativeStorage::Memory);
        GameSession session(options);
        auto& progress = GameDataManager::instance();
        ASSERT_EQ(progress.Domain().guideStepId, 0) << "a new player";
        LoadView::OpenStationAtOnce(session.engine());

        std::vector<int> steps{progress.Domain().guideStepId};
        double nextTap = 0;
        while (engine::Time::time() < 300.0 && steps.back() != -2) {
            session.frame(1.0f / 30.0f);
            if (engine::Time::time() >= nextTap) {
                nextTap = engine::Time::time() + 0.5;
                TapGuideOnScreens();
            }
            const int step = progress.Domain().guideStepId;
            if (step != steps.back()) {
                steps.push_back(step);
                // At the last forced step the player has spent all but a little: the second
                // phase then waits until the burger shop is affordable.
                if (step == 32) progress.Domain().currency.money = BigInteger(100);
            }
            ASSERT_FALSE(progress.GetMoney() < BigInteger(0)) << "at step " << step;
        }

        std::vector<int> expected;
        for (const auto& g : GameConfigManager::instance().Config().GuideConfig)
            if (g.id < 100) expected.push_back(g.id);
        expected.push_back(-1);
        expected.insert(expected.end(), {101, 102, 103, -2});
        EXPECT_EQ(steps, expected) << "every forced step in the table's order, then both phases";
        EXPECT_FALSE(progress.IsLockFacilityById(2)) << "the burger shop bought at step 103";
        // The forced purchases were made: the bus hall's price nine times, the car flow, two machines.
        EXPECT_EQ(progress.GetFacilityById(1)->level_1, 10);
        EXPECT_EQ(progress.GetFacilityById(0)->level_2, 2);
        EXPECT_EQ(progress.GetBuildingDomainById(0)->childrenlevels.size(), 2u);
        EXPECT_EQ(progress.GetBuildingDomainById(1)->childrenlevels.size(), 2u);
        EXPECT_LT(engine::Time::time(), 300.0);
        session.quit();
    }
    fs::remove_all(data);
}

}  // namespace
