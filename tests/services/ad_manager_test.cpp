// The advertising manager over our stand-in network and over a scripted one:
// a video's outcome reaches the place that asked once, 0.2 s after the video
// leaves the screen; stray, repeated and malformed notices grant nothing;
// double earnings count down on game time and bring the diamond bonus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"
#include "platform/NativePort.h"
#include "platform/Settings.h"
#include "services/AdManager.h"
#include "services/StandInAdNetwork.h"
#include "support/GameTestEnv.h"

using namespace PassengerOrvellan;

namespace {

// A place that offers a video and notes what it heard.
struct Place final : RewardAdCallBack {
    int started = 0, clicked = 0, success = 0, failed = 0;
    // -1 stands for no failure heard yet, since a real failure may carry code 0.
    int lastOpt = -1, lastCode = -1;
    void VideoStart() override { ++started; }
    void WatchSuccess(int) override { ++success; }
    void WatchFailed(int opt, int code, int) override {
        ++failed;
        lastOpt = opt;
        lastCode = code;
    }
    void VideoClick() override { ++clicked; }
};

struct InterPlace final : InterAdCallBack {
    int started = 0, paid = 0, clicked = 0;
    void VideoStart() override { ++started; }
    void WatchSuccess() override { ++paid; }
    void VideoClick() override { ++clicked; }
};

// A network the test drives by hand; counts how often it was asked.
struct Scripted final : AdNetwork {
    bool ready = true;
    // Mutable because the readiness query that counts itself is const.
    mutable int asked = 0;
    int loads = 0;
    // Kept from initialise, so a test can send the network's notices itself.
    AdNetworkListener* listener = nullptr;
    void initialise(std::string_view, AdNetworkListener* l) override { listener = l; }
    void setPaused(bool) override {}
    void load() override { ++loads; }
    bool rewardedVideoReady() const override {
        ++asked;
        return ready;
    }
    // Only says whether showing worked. No notice follows by itself, so the test decides when the
    // video is rewarded or closed.
    bool showRewardedVideo() override { return ready; }
};

class AdManagerTest : public GameTestEnv {
protected:
    // The clock goes into the settings in the constructor, so it is in place before the base SetUp
    // runs.
    AdManagerTest() { settings.wallClock = clock; }
    void SetUp() override {
        GameTestEnv::SetUp();
        clock->setUnixSeconds(1'700'000'000);
        ads = &engine::createObject("AdManager").addComponent<AdManager>();
    }
    // Frames of 0.02 s; the wall clock moves with them.
    void frames(int n) {
        // Both clocks move by the same 0.02 seconds, so 50 frames are one second on each. Some of
        // the manager's rules run on frame time and others on the wall clock.
        for (int i = 0; i < n; ++i) {
            clock->advance(std::chrono::milliseconds(20));
            engine().frame(0.02f);
        }
    }
    std::shared_ptr<StandInAdNetwork> standIn(std::string_view adsSection) {
        // Wraps the given section into a whole settings text: {"fill": 0} becomes {"ads": {"fill":
        // 0}}.
        auto s = platform::Settings::fromText(std::string(R"({"ads": )") + std::string(adsSection) + "}");
        auto n = std::make_shared<StandInAdNetwork>(StandInAdSettings::from(s));
        ads->setNetwork(n, "st4t10n00");
        return n;
    }

    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>();
    AdManager* ads = nullptr;
    Place place;
};

TEST_F(AdManagerTest, TheStandInsSettingsDecideHowAVideoEnds) {
    const struct {
        const char* name;
        const char* section;
        float playSeconds;  // how long the test lets it play before closing (0: to its end)
        int success, failed, opt, code;
    } cases[] = {
        {"watched to its end", R"({"fill": 1, "outcome": "success", "loadSeconds": 1, "videoSeconds": 2})", 0, 1, 0, -1,
         -1},
        {"closed by the player after one second", R"({"outcome": "success", "loadSeconds": 1, "videoSeconds": 3})", 1,
         0, 1, 2, 0},
        {"the network closes it before its end", R"({"outcome": "close", "loadSeconds": 1, "videoSeconds": 2})", 0, 0,
         1, 2, 0},
        {"it cannot be shown", R"({"outcome": "fail", "loadSeconds": 1, "videoSeconds": 2})", 0, 0, 1, 2, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Called by hand after restart() so that each case gets a new manager with its timers at
        // their start.
        SetUp();
        // The place belongs to the fixture and SetUp does not touch it, so its counts are cleared
        // here.
        place = Place{};
        auto net = standIn(c.section);
        // 0.2 seconds into a load of one second; the 60 frames after it bring the total to 1.4
        // seconds.
        frames(10);
        EXPECT_FALSE(ads->isRewardLoaded()) << "the load takes a second";
        frames(60);
        ASSERT_TRUE(ads->isRewardLoaded());
        ads->ShowRewardAd(&place);
        EXPECT_TRUE(ads->isVideoPending());
        if (c.playSeconds > 0) {
            frames(static_cast<int>(c.playSeconds / 0.02f));
            // The video must still be on screen here, or closing it would not test an early close.
            ASSERT_TRUE(net->videoSecondsLeft().has_value());
            net->closeVideo();
        } else {
            // Three seconds, longer than the two-second videos of the cases that come this way.
            frames(150);
        }
        // 0.24 seconds, just over the 0.2 seconds between the end of a video and its outcome.
        frames(12);
        EXPECT_EQ(place.success, c.success);
        EXPECT_EQ(place.failed, c.failed);
        if (c.failed) {
            EXPECT_EQ(place.lastOpt, c.opt);
            EXPECT_EQ(place.lastCode, c.code);
        }
        EXPECT_FALSE(ads->isVideoPending());
        // Two seconds separate the cases: a failing one has run at least 1.4 + 1 + 0.24 = 2.64
        // seconds without a reset, while the reward is at most about 1.24 seconds old.
        EXPECT_EQ(ads->DoNotWatchTime < 2.0f, c.success == 1) << "only a reward resets the time since a video";
    }
}

TEST_F(AdManagerTest, NoFillOffersNoVideoUntilTheReloadIntervalAsksAgain) {
    auto net = standIn(R"({"fill": 0, "loadSeconds": 1})");
    // Four seconds, well past the one-second load, so a video would be ready if the network had
    // one.
    frames(200);
    EXPECT_FALSE(ads->isRewardLoaded());
    ads->ShowRewardAd(&place);
    // Twice the 0.2 seconds an outcome takes, so one owed by mistake would have arrived.
    frames(20);
    EXPECT_FALSE(ads->isVideoPending()) << "nothing to show: no outcome is owed";
    EXPECT_EQ(place.success + place.failed, 0);

    auto scripted = std::make_shared<Scripted>();
    scripted->ready = false;
    ads->setNetwork(scripted);
    // 121 seconds: past the first reload interval and far from the second, so exactly one load is
    // due.
    frames(121 * 50);
    EXPECT_EQ(scripted->loads, 1) << "asked to load once the 120 s reload interval passed";
}

TEST_F(AdManagerTest, TheNetworkIsAskedAtMostOnceASecond) {
    auto net = std::make_shared<Scripted>();
    ads->setNetwork(net);
    // The clock stands still during the loop, so all twenty calls fall within the same second.
    for (int i = 0; i < 20; ++i) ads->isRewardLoaded();
    EXPECT_EQ(net->asked, 1);
    net->ready = false;
    EXPECT_TRUE(ads->isRewardLoaded()) << "the cached answer within the second";
    // One millisecond over the second. No frame runs in between: the question itself compares the
    // wall clock.
    clock->advance(std::chrono::milliseconds(1001));
    EXPECT_FALSE(ads->isRewardLoaded());
    EXPECT_EQ(net->asked, 2);
}

TEST_F(AdManagerTest, NoticesDecideTheOutcomeOnlyWhileTheirVideoIsOut) {
    auto net = std::make_shared<Scripted>();
    ads->setNetwork(net);
    // A reward notice with no video out grants nothing, now or for the next video.
    net->listener->RewardedVideoAdRewardedEvent();
    // The reward notice again, by the second route: numbered messages from the native part. If
    // either were remembered, the close below would turn into a success.
    ads->nativeToGame("1");
    ads->ShowRewardAd(&place);
    net->listener->RewardedVideoAdClosedEvent();
    // 0.1 seconds after the close; the ten frames further down make it 0.3, so the two checks lie
    // on either side of the 0.2 second delay.
    frames(5);
    EXPECT_EQ(place.success, 0) << "not yet: the outcome comes 0.2 s after the close";
    frames(10);
    EXPECT_EQ(place.failed, 1);
    EXPECT_EQ(place.lastOpt, 2);
    // Code 0 marks a plain close, unlike the 10000 of a video that could not be shown.
    EXPECT_EQ(place.lastCode, 0);
    // Rewarded then closed: watched, told once however often the notices repeat.
    clock->advance(std::chrono::seconds(2));
    ads->ShowRewardAd(&place);
    ads->nativeToGame("5");
    ads->nativeToGame("5");
    ads->nativeToGame("8");
    ads->nativeToGame("1");
    ads->nativeToGame("1");
    // Reward and close each arrive by both routes, so repeats across the routes must count once as
    // well.
    net->listener->RewardedVideoAdRewardedEvent();
    ads->nativeToGame("4");
    net->listener->RewardedVideoAdClosedEvent();
    frames(15);
    // These come after the outcome was told, when no video is out any more, and must not start a
    // second one.
    ads->nativeToGame("4");
    ads->nativeToGame("1");
    frames(15);
    EXPECT_EQ(place.success, 1);
    EXPECT_EQ(place.failed, 1);
    EXPECT_EQ(place.started, 1);
    EXPECT_EQ(place.clicked, 1);
    // After a failure to show, every later failure carries its code.
    clock->advance(std::chrono::seconds(2));
    ads->ShowRewardAd(&place);
    // Message 3 reports that the video could not be shown and ends it without a close.
    ads->nativeToGame("3");
    frames(15);
    clock->advance(std::chrono::seconds(2));
    ads->ShowRewardAd(&place);
    ads->nativeToGame("4");
    frames(15);
    // One failure from the first video, one from the video that could not be shown and one from
    // the plain close after it.
    EXPECT_EQ(place.failed, 3);
    EXPECT_EQ(place.lastCode, 10000);
    // A place that went away hears nothing.
    clock->advance(std::chrono::seconds(2));
    ads->ShowRewardAd(&place);
    // Forgotten while its video is still out, so the reward and the close that follow have nobody
    // to tell.
    ads->ForgetRewardCallback(&place);
    ads->nativeToGame("1");
    ads->nativeToGame("4");
    frames(15);
    // One success and three failures, the same total as before this video.
    EXPECT_EQ(place.success + place.failed, 4);
}

TEST_F(AdManagerTest, MalformedNativeMessagesGrantNothing) {
    auto net = std::make_shared<Scripted>();
    ads->setNetwork(net);
    InterPlace inter;
    ads->ShowInterstitialAd(&inter);
    // Both kinds of place are registered, so a message accepted by mistake would be heard by one
    // of them.
    ads->ShowRewardAd(&place);
    const std::string huge(100000, '1');
    // Near misses of the reward message "1": signs, spaces, a leading zero, a decimal,
    // hexadecimal, text, and numbers too large to hold. The string with a zero byte is given its
    // length, since it would otherwise end at that byte and be a plain "1".
    const std::vector<std::string> messages = {"",
                                               huge,
                                               "11",
                                               "-1",
                                               "01",
                                               " 1",
                                               "1 ",
                                               "+1",
                                               "1.0",
                                               "0x1",
                                               "\xff\xfe",
                                               std::string("1\0", 2),
                                               "99999999999999999999",
                                               "abc"};
    for (const auto& m : messages) ads->nativeToGame(m);
    // A valid close ends the video and brings the outcome out: a reward taken from the list above
    // would show up as a success now.
    ads->nativeToGame("4");
    frames(15);
    EXPECT_EQ(place.success, 0);
    EXPECT_EQ(place.failed, 1) << "only the close counted";
    EXPECT_EQ(inter.paid + inter.started + inter.clicked, 0);
    EXPECT_EQ(ads->DoubleEarnCount(), 0);
}

TEST_F(AdManagerTest, AnInterstitialNoticePaysItsPlaceOnce) {
    InterPlace inter;
    ads->nativeToGame("6");  // nobody registered: nothing
    ads->ShowInterstitialAd(&inter);
    // Messages 9 and 10 bring the start and the click, and 6 brings the payment.
    ads->nativeToGame("9");
    ads->nativeToGame("10");
    ads->nativeToGame("6");
    ads->nativeToGame("6");
    // No frame has run: these notices are passed on at once, unlike the delayed outcome of a
    // rewarded video.
    EXPECT_EQ(inter.started, 1);
    EXPECT_EQ(inter.clicked, 1);
    EXPECT_EQ(inter.paid, 1) << "a repeated notice pays nothing more";
}

TEST_F(AdManagerTest, DoubleEarningsCountDownOnGameTimeAndEveryThirdGrantBringsTheBonus) {
    struct Host final : AdHost {
        float time = 0;
        int count = 0, bonuses = 0, grants = 0, ended = 0, watched = 0;
        // The manager keeps the time and the count in its host, so a test can read them here and
        // can also put in a saved state.
        float DoubleEarnTime() const override { return time; }
        void SetDoubleEarnTime(float s) override { time = s; }
        int DoubleEarnCount() const override { return count; }
        void SetDoubleEarnCount(int c) override { count = c; }
        void DoubleEarnGranted(bool bonus) override {
            ++grants;
            bonuses += bonus;
        }
        void DoubleEarnEnded() override { ++ended; }
        void RewardedVideoWatched() override { ++watched; }
    } host;
    ads->setHost(&host);
    // Each grant adds 300 seconds to what is left, so three make 900, and the third also carries
    // the bonus.
    for (int i = 0; i < 3; ++i) ads->AddDoubleEarn();
    EXPECT_FLOAT_EQ(host.time, 900.0f);
    EXPECT_EQ(host.count, 3);
    EXPECT_EQ(host.bonuses, 1) << "60 diamonds once, on the third grant";
    EXPECT_TRUE(ads->doubleSwitch);
    // 3000 frames are 60 seconds, which leaves 900 - 60 = 840; the tolerance takes up the rounding
    // of so many small steps.
    frames(50 * 60);
    EXPECT_NEAR(host.time, 840.0f, 0.2f);
    EXPECT_TRUE(ads->doubleSwitch);
    // One second more than is left. The time stops at exactly zero instead of going below it, and
    // the end is reported once although frames go on.
    frames(50 * 841);
    EXPECT_FALSE(ads->doubleSwitch);
    EXPECT_EQ(host.time, 0.0f);
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(host.count, 3) << "the count never goes down";
    // A saved record with time left switches double earnings on at the first frame.
    host.time = 12;
    // No grant is made here: the time found in the host is enough to turn the switch on.
    frames(1);
    EXPECT_TRUE(ads->doubleSwitch);
    // The host is a local object, so the manager lets go of it before it is destroyed.
    ads->setHost(nullptr);
}

}  // namespace

// A place registering for an interstitial asks the native part for one while
// interstitials are on and the cool-down since the last one shown has passed,
// counted on the run's own clock.
TEST_F(AdManagerTest, AnInterstitialIsAskedForWhenSwitchedOnAndCooledDown) {
    struct Port final : platform::NativePort {
        // Only the switch, the cool-down and the count of requests matter to this test; the rest
        // of the port answers with empty values.
        std::int64_t open = 1, coolDown = 30;
        int asked = 0;
        std::string gaid() override { return ""; }
        std::string imei() override { return ""; }
        std::string oaid() override { return ""; }
        std::string androidId() override { return ""; }
        std::string userAgent() override { return ""; }
        std::string signature() override { return ""; }
        bool isDebug() override { return false; }
        void reportAdEvent(int) override {}
        void pay(int) override {}
        void requestPurchaseHistory() override {}
        void logEvent(std::string_view, const platform::EventParameters&) override {}
        void setUserProperty(std::string_view, std::string_view) override {}
        std::string channel() override { return ""; }
        std::int64_t featuredOfferIndex() override { return 0; }
        void openAppStore() override {}
        std::int64_t interstitialOpen() override { return open; }
        std::int64_t interstitialCooldownSeconds() override { return coolDown; }
        void showInterstitial() override { ++asked; }
    } port;
    platform::NativePort::use(&port);
    // Restores the port on every way out of the test. Declared after the port, it is destroyed
    // first, so the global pointer never refers to a dead object.
    struct PutBack {
        ~PutBack() { platform::NativePort::use(nullptr); }
    } putBack;
    InterPlace inter;
    ads->ShowInterstitialAd(&inter);
    EXPECT_EQ(port.asked, 1) << "the first one";
    ads->ShowInterstitialAd(&inter);
    EXPECT_EQ(port.asked, 2) << "none was shown yet: no cool-down runs";
    // Message 6 is what marks an interstitial as shown and starts the cool-down; the two requests
    // before it did not.
    ads->nativeToGame("6");
    EXPECT_EQ(inter.paid, 1);
    frames(500);  // 10 s
    // The call still registers the place, although nothing is requested from the native part.
    ads->ShowInterstitialAd(&inter);
    EXPECT_EQ(port.asked, 2) << "10 s after one was shown, within the 30 s cool-down";
    // A second one shown at 10 seconds starts the cool-down over.
    ads->nativeToGame("6");
    EXPECT_EQ(inter.paid, 2) << "the place registered still hears the notice";
    // 30 seconds after the first one shown but only 20 after the second, so a cool-down counted
    // from the first would already be over.
    frames(1000);  // 20 s more
    ads->ShowInterstitialAd(&inter);
    EXPECT_EQ(port.asked, 2) << "the cool-down runs from the last one shown";
    // Now 40 seconds after the last one shown, beyond the 30 required.
    frames(1000);
    ads->ShowInterstitialAd(&inter);
    EXPECT_EQ(port.asked, 3) << "cooled down";
    port.open = 0;
    // Another 40 seconds, so the cool-down is over and only the switch can hold the request back.
    frames(2000);
    ads->ShowInterstitialAd(&inter);
    EXPECT_EQ(port.asked, 3) << "switched off";
    // Three requests reached the port and two notices said one was shown; calls that were held
    // back are not counted as requests.
    EXPECT_EQ(ads->interstitials().requested, 3);
    EXPECT_EQ(ads->interstitials().shown, 2);
}
