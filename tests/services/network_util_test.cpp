// The report component's own rules: the active-day counter, the ad
// configuration it applies, and what an ad outcome tells the native part.
#include "services/NetworkUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Config.h"
#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "platform/JavaInterop.h"
#include "platform/JavaInteropPort.h"
#include "support/PlatformTestEnv.h"

namespace PassengerOrvellan {
namespace {

class NetworkUtilTest : public PlatformTestEnv {};

TEST_F(NetworkUtilTest, CountsTheDistinctDaysTheGameWasStarted) {
    struct Case {
        const char* name;
        std::vector<int> startDays;  // day of the year of each start
        // One entry for each start, at the same position as its day.
        std::vector<int> counts;     // the counter after each
    };
    const Case cases[] = {
        {"twice on one day, then the next day", {40, 40, 41}, {1, 1, 2}},
        {"across the new year", {365, 1, 1, 2}, {1, 2, 2, 3}},
        {"the same day of the year a year later is not counted", {100, 200, 100, 100}, {1, 2, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& store = engine::KeyValueStore::current();
        // The cases share one store, so both keys are removed to start each count from nothing.
        store.deleteKey("activeDate");
        store.deleteKey("activeDate_Time");
        for (std::size_t i = 0; i < c.startDays.size(); ++i) {
            // A start counts when its day differs from the last one stored, not when it is
            // greater: 365 then 1 adds a day, and so does 100 after 200, but 100 after 100 does
            // not.
            EXPECT_EQ(NetworkUtil::countActiveDay(c.startDays[i]), c.counts[i]) << "start " << i;
            EXPECT_EQ(store.getInt("activeDate"), c.counts[i]);
            EXPECT_EQ(store.getInt("activeDate_Time"), c.startDays[i]);
        }
    }
}

TEST_F(NetworkUtilTest, TakesTheChannelAndInstallationIdWhenCreated) {
    // Comes first, because creating the component is what fills in the Config values checked
    // below.
    NetworkUtil& network = NetworkUtil::Instance();
    EXPECT_EQ(Config::Channel, platform::NativePort::current().channel());
    EXPECT_EQ(Config::UID, engine::Device::profile().deviceUniqueIdentifier);
    EXPECT_EQ(engine::KeyValueStore::current().getString("appInfo_uid"), Config::UID);
    // Creating the component already counts the day of this start.
    EXPECT_EQ(network.activeDate, 1);
}

TEST_F(NetworkUtilTest, AppliesOnlyAnAdConfigurationWithAVideoRate) {
    struct Case {
        const char* body;
        bool applied;
    };
    const Case cases[] = {
        {R"({"busCode":0,"busMsg":"","param":{"video":"60,30,10","time1":1}})", true},
        {R"({"param":{"video":""}})", true},
        {R"({"param":{"video":60}})", false},
        {R"({"param":"60,30,10"})", false},
        {R"("60,30,10")", false},
        {"not json", false},
        {"", false},
    };
    // The rate is global, so it is put back after the test for the others that read it.
    const std::string saved = Config::RATE;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Set again for each case, so a refused body can be seen to have left it alone and a value
        // from an earlier case cannot be mistaken for it.
        Config::RATE = "70,30,10";
        EXPECT_EQ(NetworkUtil::applyAdConfig(c.body), c.applied);
        if (!c.applied) {
            EXPECT_EQ(Config::RATE, "70,30,10");
        }
    }
    // The comma runs the call first and then reads the rate it has set; the call's own result is
    // dropped.
    EXPECT_EQ((NetworkUtil::applyAdConfig(R"({"param":{"video":"60,30,10"}})"), Config::RATE), "60,30,10");
    Config::RATE = saved;
}

TEST_F(NetworkUtilTest, EveryAdOutcomeTellsTheNativePartButNotInADebugBuild) {
    struct Case {
        const char* name;
        bool debugBuild;
        int type;
        int opt;
        std::size_t told;
    };
    const Case cases[] = {
        {"a failed rewarded video", false, 1, 3, 1},
        {"a shown interstitial", false, 4, 1, 1},
        {"a debug build", true, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls from the case before would otherwise be counted in this one.
        platform::JavaRuntime::clearCalls();
        Config::DEBUG = c.debugBuild;
        engine::Log::Capture log;
        NetworkUtil::Instance().PostAD(2, c.type, c.opt, 10000, 1);
        EXPECT_EQ(log.containsError("==Tallowen==, facebookbReportAdEvent"), c.told == 1);
        // Switched back before the ASSERT below, which can leave the test and would leave the
        // global flag set.
        Config::DEBUG = false;
        const auto calls = platform::JavaRuntime::callsTo(platform::kNativeBridgeClass, "facebookbReportAdEvent");
        // Stops here when the count is wrong, since the next check reads the first call.
        ASSERT_EQ(calls.size(), c.told);
        if (c.told) {
            // The native part gets the ad's type alone, not the place, outcome or code passed
            // along with it.
            EXPECT_EQ(calls[0].argsText, std::to_string(c.type));
        }
    }
}

}  // namespace
}  // namespace PassengerOrvellan
