// The game manager: queue counters, the per-frame schedule, sound settings,
// pause forwarding, and the one frame-rate report.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/Config.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/TimeManager.h"
#include "platform/JavaInterop.h"
#include "progress/GameDataManager.h"
#include "services/NetworkUtil.h"
#include "services/ReportChannel.h"
#include "support/PlatformTestEnv.h"
#include "ui/SoundManager.h"

using namespace PassengerOrvellan;

namespace {

// The statistics server's client, scripted: notes the reports and answers
// each start report at once.
struct ScriptedReports : ReportChannel {
    // Unless a test scripts it, the start request fails, so no test gets a successful start by
    // accident.
    std::function<StartAnswer(int attempt)> startAnswer = [](int) { return StartAnswer{true, 0, "not scripted", ""}; };
    int startAttempts = 0;
    std::vector<bool> gameReports;  // isFirstSend of each
    // The count goes up before the script is asked, so the first attempt is number 1. The answer
    // is given inside this call, and no later frame is needed for it to arrive.
    void sendStart(StartAnswered answered) override { answered(startAnswer(++startAttempts)); }
    void sendGame(bool isFirstSend) override { gameReports.push_back(isFirstSend); }
    void sendAd(const AdOutcome&) override {}
    void sendCost(int, int, Answered) override {}
    void fetchAdConfig(Answered) override {}
};

// The manager is made by each test and not in SetUp, so that a test can first store settings,
// capture the log or restart the app.
class GameManagerTest : public PlatformTestEnv {
protected:
    void SetUp() override {
        PlatformTestEnv::SetUp();
        // Effects start unmuted, whatever an earlier test left in the shared sound manager.
        ui::SoundManager::instance().setEffectsMuted(false);
    }

    // The audio source and the time manager are added before the game manager, so they already
    // stand on the object when it arrives. Leaving the time manager out tests a scene without one.
    GameManager& makeManager(bool withTimeManager = true) {
        auto& object = engine::createObject("GameManager");
        music = &object.addComponent<engine::AudioSource>();
        if (withTimeManager) object.addComponent<TimeManager>();
        manager = &object.addComponent<GameManager>();
        return *manager;
    }

    // The slack of 1e-4 keeps rounding from adding a frame: if thirty steps of 1/30 sum to
    // slightly under 1, the loop still stops there.
    void runSeconds(float seconds, float step = 1.0f / 30.0f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) engine().frame(step);
    }

    std::filesystem::path saveFile() const {
        return dataDir() / "MyData" / "InGameDataManager" / "InGameData.settings.binary";
    }

    // Both pointers refer to components of the object made by the latest makeManager call; the
    // fixture does not own them.
    GameManager* manager = nullptr;
    engine::AudioSource* music = nullptr;
};

TEST_F(GameManagerTest, QueueCountersPerFacilityAndBuilding) {
    auto& gm = makeManager();
    struct Row {
        int id;
        std::size_t entries;
    } rows[] = {{0, 1},  {1, 4},  {2, 1},  {3, 6},  {4, 3},  {5, 1},  {6, 4},  {7, 1},  {8, 3},  {9, 1}, {10, 1},
                {11, 1}, {12, 1}, {13, 3}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}};
    // Equal sizes together with finding each listed id below mean that there are no further
    // facilities.
    ASSERT_EQ(gm.facilityQueueDic.size(), std::size(rows));
    for (const auto& r : rows) {
        // This stops the test before at() can throw for an id that is missing.
        ASSERT_TRUE(gm.facilityQueueDic.count(r.id)) << r.id;
        // Comparing with a vector of zeros checks the number of counters and their starting values
        // at once.
        EXPECT_EQ(gm.facilityQueueDic.at(r.id), std::vector<int>(r.entries, 0)) << "facility " << r.id;
    }
    ASSERT_EQ(gm.buildQueueDic.size(), 3u);
    for (const auto& [id, entries] : gm.buildQueueDic)
        EXPECT_EQ(entries.size(), static_cast<std::size_t>(Config::Building_Machine_Max)) << "building " << id;
    EXPECT_EQ(GameManager::instance(), &gm);
}

TEST_F(GameManagerTest, PauseStopsTimeAndPauseAtScaleZeroUnpauses) {
    auto& gm = makeManager();
    engine().frame(0.02f);
    gm.Pause();
    EXPECT_TRUE(gm.Paused);
    engine().frame(0.02f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    runSeconds(5.0f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "an infinite pause never runs out";
    gm.Pause();  // at scale 0: unpauses
    EXPECT_FALSE(gm.Paused);
    // The scale is checked after two seconds and with a tolerance, so it may climb back gradually.
    runSeconds(2.0f);
    EXPECT_NEAR(engine::Time::timeScale(), 1.0f, 0.01f);
}

TEST_F(GameManagerTest, PauseWithoutTimeManagerOnlySetsTheFlag) {
    // With no time manager the flag is still set, but the scale stays at 1, and Pause must not
    // depend on that component.
    auto& gm = makeManager(false);
    engine().frame(0.02f);
    gm.Pause();
    EXPECT_TRUE(gm.Paused);
    engine().frame(0.02f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, StartReportIsTriedAtMostFiveTimesARun) {
    // Each attempt is answered on the frame it is sent: a failed request until
    // the attempt that succeeds (0: never), or a status that is not 200.
    struct Case {
        const char* name;
        // Attempts count from 1, so 0 matches none of them.
        int succeedsOnAttempt;
        int otherStatus;  // the server's answer to the failing attempts; 0: the request fails
        int expectedAttempts;
        bool expectedSuccess;
    } cases[] = {
        {"never answered", 0, 0, 5, false}, {"first succeeds", 1, 0, 1, true},
        {"third succeeds", 3, 0, 3, true},  {"fifth succeeds", 5, 0, 5, true},
        {"sixth too late", 6, 0, 5, false}, {"a status other than 200 leaves it running", 0, 503, 1, false},
    };
    for (const auto& c : cases) {
        // The limit of five holds for a run, so each case needs a new one.
        restartApp();
        makeManager();
        auto channel = std::make_shared<ScriptedReports>();
        // For "third succeeds", attempts 1 and 2 come back as failed, the third as status 200, and
        // no fourth follows. With 6 the limit ends the run after five failures. A 503 is an answer
        // and not a failed request, so it is not tried again.
        channel->startAnswer = [&](int attempt) {
            if (attempt == c.succeedsOnAttempt) return ReportChannel::StartAnswer{false, 200, "", ""};
            if (c.otherStatus) return ReportChannel::StartAnswer{false, c.otherStatus, "", ""};
            return ReportChannel::StartAnswer{true, 0, "no route to the server", ""};
        };
        NetworkUtil::Instance().setChannel(channel);
        // Three seconds are about 90 frames, far more than five attempts need, so it is the limit
        // and not the time that ends them.
        runSeconds(3.0f);
        EXPECT_EQ(channel->startAttempts, c.expectedAttempts) << c.name;
        EXPECT_EQ(NetworkUtil::Instance().isStartSuccess, c.expectedSuccess) << c.name;
        // Only the 503 case leaves the start marked as running, which goes with its single
        // attempt.
        EXPECT_EQ(NetworkUtil::Instance().isStarting, c.otherStatus != 0) << c.name;
    }
}

TEST_F(GameManagerTest, GameDataReportFirstAtOnceThenEveryTwentySeconds) {
    makeManager();
    auto channel = std::make_shared<ScriptedReports>();
    NetworkUtil::Instance().setChannel(channel);
    engine().frame(1.0f / 30.0f);
    ASSERT_EQ(channel->gameReports, std::vector<bool>{true});
    // Still under twenty seconds since the first report. The next 0.2 s passes that mark, and 40.2
    // s more passes those at 40 and 60 s, which makes four reports.
    runSeconds(19.9f);
    EXPECT_EQ(channel->gameReports.size(), 1u);
    runSeconds(0.2f);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(channel->gameReports, (std::vector<bool>{true, false}));
    runSeconds(40.2f);
    EXPECT_EQ(channel->gameReports.size(), 4u);
}

TEST_F(GameManagerTest, WithoutAStatisticsServerNothingIsSentAndTheRunSaysSo) {
    engine::Log::Capture log;
    makeManager();
    runSeconds(3.0f);
    EXPECT_FALSE(NetworkUtil::Instance().reportsConfigured());
    EXPECT_FALSE(NetworkUtil::Instance().isStarting) << "no start report is in flight";
    EXPECT_FALSE(NetworkUtil::Instance().isStartSuccess);
    // Each comparison below adds 1 for a line that holds the message and 0 for one that does not.
    std::size_t said = 0;
    for (const auto& line : log.lines())
        said += line.text.find("no statistics server is configured; reports are not sent") != std::string::npos;
    EXPECT_EQ(said, 1u) << "said once, however often the manager asks";
}

TEST_F(GameManagerTest, FrameRateIsReportedOncePerRunAfterFortySeconds) {
    makeManager();
    runSeconds(39.5f);
    EXPECT_TRUE(platform::JavaRuntime::callsTo("com.firebase.FirebaseUtils", "logEvent").empty());
    runSeconds(3.0f);  // 40 s, then the 2 s averaging window
    auto events = platform::JavaRuntime::callsTo("com.firebase.FirebaseUtils", "logEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<std::string>(events[0].args.at(0)), "NewUser_Fps");
    const auto params = platform::hashMapEntries(std::get<platform::JavaObject>(events[0].args.at(1)));
    // Frames of 1/30 s average to 30 a second, and the value is passed on as text.
    EXPECT_EQ(params, (std::map<std::string, std::string>{{"Value", "30"}}));
    auto properties = platform::JavaRuntime::callsTo("com.firebase.FirebaseUtils", "setUserProperties");
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(std::get<std::string>(properties[0].args.at(0)), "NewUser_Fps");
    EXPECT_EQ(std::get<std::string>(properties[0].args.at(1)), "30");
    // Another 60 s would be enough for a second wait of 40 s and its 2 s window, yet the count
    // must stay at one.
    runSeconds(60.0f);
    EXPECT_EQ(platform::JavaRuntime::callsTo("com.firebase.FirebaseUtils", "logEvent").size(), 1u);
}

TEST_F(GameManagerTest, FrameRateBeyondSixteenBitsIsReportedAtTheLimit) {
    auto& gm = makeManager();
    engine().frame(1.0f / 30.0f);
    // Past the 40 s wait, with a short averaging window of 20 us frames: 50000 frames a second.
    gm.dt = 40.0f;
    gm.updateInterval = 0.0001f;
    gm.timeLeft = 0.0001f;
    // The window of 0.0001 s takes about five frames of 0.00002 s, so ten are enough, and the loop
    // ends even if the report never comes.
    for (int k = 0; k < 10 && !gm.isUpload; ++k) engine().frame(0.00002f);
    ASSERT_TRUE(gm.isUpload);
    auto properties = platform::JavaRuntime::callsTo("com.firebase.FirebaseUtils", "setUserProperties");
    ASSERT_EQ(properties.size(), 1u);
    // 32767 is the largest signed 16-bit number; 50000 forced into that width would wrap to
    // -15536.
    EXPECT_EQ(std::get<std::string>(properties[0].args.at(1)), "32767");
}

TEST_F(GameManagerTest, StoredSoundSettingsApplyOnTheFirstFrame) {
    struct Case {
        // The stored numbers are 1 for on and 0 for off, so each expected mute is the opposite of
        // its setting.
        int sound, music;
        bool effectsMuted, musicMuted;
    } cases[] = {{1, 1, false, false}, {0, 1, true, false}, {1, 0, false, true}, {0, 0, true, true}};
    for (const auto& c : cases) {
        restartApp();
        // The case before may have muted the effects, as 0/1 does just before 1/0 expects them to
        // be heard.
        ui::SoundManager::instance().setEffectsMuted(false);
        engine::KeyValueStore::current().setInt("soundConfig", c.sound);
        engine::KeyValueStore::current().setInt("musicConfig", c.music);
        makeManager();
        engine().frame(0.02f);
        EXPECT_EQ(ui::SoundManager::instance().effectsMuted(), c.effectsMuted) << c.sound << "/" << c.music;
        EXPECT_EQ(music->mute, c.musicMuted) << c.sound << "/" << c.music;
        EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    }
}

TEST_F(GameManagerTest, ColdStartCheckRunsOnceLoadingIsDone) {
    auto& gm = makeManager();
    runSeconds(1.0f);
    EXPECT_FALSE(gm.isApplicationPause);
    EXPECT_EQ(GameDataManager::instance().Domain().offLineSecond, 0) << "no check while loading";
    // The test sets this by hand in place of a real loading phase; the very next frame must then
    // run the check.
    gm.isLoadDone = true;
    engine().frame(0.02f);
    // The flag turns true although no pause was sent, so here it comes from the cold start check.
    EXPECT_TRUE(gm.isApplicationPause);
    EXPECT_GT(GameDataManager::instance().Domain().offLineSecond, 0) << "the resume branch stamps the time";
}

TEST_F(GameManagerTest, PauseAndQuitAreForwardedAndSaveTheRecord) {
    auto& gm = makeManager();
    engine().frame(0.02f);
    // The file must be absent first, or finding it after the pause would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(saveFile()));
    engine().pause(true);
    EXPECT_TRUE(gm.isApplicationPause);
    EXPECT_TRUE(std::filesystem::exists(saveFile())) << "pausing writes the record before suspension";
    const auto pausedAt = GameDataManager::instance().Domain().offLineSecond;
    EXPECT_GT(pausedAt, 0);
    // Removes the file written by the pause, so that the one found at the end must come from the
    // resume or the quit.
    std::filesystem::remove(saveFile());
    engine().pause(false);
    engine().quit();
    EXPECT_TRUE(std::filesystem::exists(saveFile())) << "quitting saves";
}

}  // namespace
