// The manager's life cycle: loading, DEBUG money, the per-frame tick with its
// timers, periodic saves, pause, resume with the offline caps, and quit.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "progress/save/SaveLoadManager.h"
#include "support/EconTestEnv.h"
#include "ui/PopupQueue.h"

using namespace PassengerOrvellan;
using Core::Utilities::SaveLoadManager;

namespace {

// Reads the save file itself, so a check sees what was written and not what the manager still
// holds in memory. The result is empty until a first save exists, so a test checks for that before
// it looks inside.
std::optional<Core::Utilities::SavedGameData> onDisk() {
    return SaveLoadManager::Load(GameDataManager::_saveFileName, GameDataManager::_saveFolderName);
}

ui::PopupQueue& popups() { return ui::PopupQueue::canvas("MasterCanvas"); }

class ManagerLifecycle : public EconTestEnv {
protected:
    // Runs frames of the given length, ticking the manager after each.
    void play(float seconds, float step = 0.25f) {
        // The small slack keeps rounding in the summed steps from adding a frame: 9.75 s in steps
        // of 0.25 s is exactly 39 frames.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            // Tick is given no time of its own, so the engine frame has to run first for the
            // manager to see the step as elapsed.
            engine().frame(step);
            gdm().Tick();
        }
    }
};

TEST_F(ManagerLifecycle, ANewRunLoadsWhatThePreviousOneSaved) {
    // A new player starts with 50000, so taking 49877 away leaves the 123 expected below.
    gdm().AddMoney(BigInteger::Parse("-49877"), false);
    gdm().AddDiamond(7);
    gdm().UnlockFacilityById(6);
    gdm().SaveData();
    // Without the restart the checks would only read back the values still in memory.
    restart();
    EXPECT_EQ(domain().currency.money.ToString(), "123");
    EXPECT_EQ(gdm().GetDiamond(), 7);
    EXPECT_FALSE(gdm().IsLockFacilityById(6));
}

TEST_F(ManagerLifecycle, DebugMoneyReplacesTheLoadedAmount) {
    gdm().SaveData();
    // The flag has to be set before the restart, because the amount is replaced while the manager
    // loads.
    Config::DEBUG = true;
    restart();
    EXPECT_EQ(domain().currency.money.ToString(), "99999999999999999999999999999999999");
    // The flag is global and outlives the manager. The check above is an EXPECT, so this line is
    // reached even when that check fails.
    Config::DEBUG = false;
}

TEST_F(ManagerLifecycle, SavedMoneyThatIsNotAnAmountFallsBackAndIsLogged) {
    // A copy of the valid record with one text changed leaves the money as the only unreadable
    // value.
    auto saved = Core::Utilities::SavedGameData::from(domain());
    saved.currency->money = "12x4";
    ASSERT_TRUE(SaveLoadManager::Save(saved, GameDataManager::_saveFileName, GameDataManager::_saveFolderName));
    GameDataManager::resetForTests();
    // The capture must start before domain() is called: after the reset, that call is what loads
    // the file and logs the error.
    engine::Log::Capture log;
    // The whole text is rejected and a new player's amount is used, not the 12 that its leading
    // digits would give.
    EXPECT_EQ(domain().currency.money.ToString(), "50000");
    EXPECT_TRUE(log.containsError("12x4"));
}

// Progress the save cannot hold (money beyond the longest text a save keeps)
// is not written: the save before it stays on disk, and the outcome the front
// ends report says why. The next save that fits is written again.
TEST_F(ManagerLifecycle, ProgressTheSaveCannotHoldKeepsTheLastSaveAndSaysWhy) {
    gdm().AddDiamond(7);
    // This good save, with 50000 in it, is the one that has to survive the failure below.
    gdm().SaveData();
    ASSERT_FALSE(gdm().Saves().lastFailed);
    domain().currency.money = BigInteger::Parse(std::string(5000, '9'));
    engine::Log::Capture log;
    gdm().SaveData();
    EXPECT_TRUE(gdm().Saves().lastFailed);
    EXPECT_EQ(gdm().Saves().failures, 1);
    EXPECT_NE(gdm().Saves().lastError.find("longer than the 4096 a save holds"), std::string::npos)
        << gdm().Saves().lastError;
    EXPECT_TRUE(log.containsError("the previous save is kept"));
    EXPECT_EQ(onDisk()->currency->money, "50000");
    domain().currency.money = 5;
    gdm().SaveData();
    // The flag describes the latest save only, so a success clears it.
    EXPECT_FALSE(gdm().Saves().lastFailed);
    EXPECT_EQ(onDisk()->currency->money, "5");
}

// With the configuration missing, the first access fails, and so does every
// later one: no manager of a new player with 0 facilities is left behind for
// the formulas or the second caller to find.
TEST_F(ManagerLifecycle, AFailedFirstCreationLeavesNothingHalfBuilt) {
    GameDataManager::resetForTests();
    const auto empty = dataDir() / "no-content";
    std::filesystem::create_directories(empty);
    settings.assetsRoot = empty.string();
    restart();
    // The second attempt matters: an instance left behind by the first failure would be returned
    // here instead of failing again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_ANY_THROW(GameDataManager::instance()) << "attempt " << attempt;
        EXPECT_FALSE(GameDataManager::created()) << "attempt " << attempt;
        EXPECT_FALSE(EconomyState::exists()) << "attempt " << attempt;
        // With no economy state registered, a formula throws rather than computing a price from an
        // empty record.
        EXPECT_THROW(Global::FacilityPrice(1), std::logic_error) << "attempt " << attempt;
    }
    // Content back in place: the next access builds a whole manager.
    settings.assetsRoot = STATION_TEST_DATA "/econ";
    restart();
    EXPECT_EQ(gdm().GetMoney(), BigInteger(50000));
    EXPECT_FALSE(gdm().Domain().facilities.empty());
    // The manager is itself the state the formulas read, so both must be the same object.
    EXPECT_EQ(&EconomyState::current(), &gdm());
}

TEST_F(ManagerLifecycle, SavesEveryTenSecondsOfGameTime) {
    play(9.75f);
    EXPECT_FALSE(onDisk());
    play(0.25f);
    ASSERT_TRUE(onDisk());
    // Added just after the first save, so the file shows 0 until the second period is full and 3
    // afterwards.
    gdm().AddDiamond(3);
    play(9.75f);
    EXPECT_EQ(onDisk()->currency->diamond, 0);
    play(0.25f);
    EXPECT_EQ(onDisk()->currency->diamond, 3);
}

TEST_F(ManagerLifecycle, CountdownsRunWithGameTimeAndStopAtZero) {
    gdm().StartPropaganda(1, 1.0f);
    gdm().StartTimeLimitedTask(0);
    domain().timeLimited.timeLeft = 2.0f;
    // Six frames of 0.25 s: the campaign had only 1 s and stops at 0 instead of -0.5, while the
    // task keeps 2 - 1.5 = 0.5 s.
    play(1.5f);
    EXPECT_FLOAT_EQ(domain().propaganda.timeLeft, 0.0f);
    EXPECT_FLOAT_EQ(domain().timeLimited.timeLeft, 0.5f);
    play(1.0f);
    EXPECT_FLOAT_EQ(domain().timeLimited.timeLeft, 0.0f);
    EXPECT_EQ(domain().timeLimited.id, 1);  // ending it is the screens' business
}

TEST_F(ManagerLifecycle, TimeLimitedTaskStartsOnceTheSlotHasBeenFreeFor180Seconds) {
    // Exactly 180 s is not yet enough; the task starts on the next frame.
    play(180.0f);
    EXPECT_EQ(domain().timeLimited.id, 0);
    play(0.25f);
    ASSERT_NE(domain().timeLimited.id, 0);
    // Were the timer running during the task, these 300 s would exceed the 180 and a new task
    // would follow at once. The second wait below shows that it counts from zero again.
    play(300.0f);  // the timer stands still while a task runs
    gdm().EndTimeLimitedTask();
    play(180.0f);
    EXPECT_EQ(domain().timeLimited.id, 0);
    play(0.25f);
    EXPECT_NE(domain().timeLimited.id, 0);
}

TEST_F(ManagerLifecycle, PauseWritesTheTimeOfLeavingToDisk) {
    auto& ads = adManager();
    gdm().AddDiamond(4);
    engine::Log::Capture log;
    gdm().OnPauseChanged(true);
    auto saved = onDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->offLineSecond, now);
    EXPECT_EQ(saved->currency->diamond, 4);
    EXPECT_TRUE(log.contains("进入后台：" + std::to_string(now)));
    // The ad manager is told of both changes, so the count goes to 2 on resume and the last state
    // turns false.
    EXPECT_EQ(ads.pauseNotices(), 1);
    EXPECT_TRUE(ads.lastPauseState());
    gdm().OnPauseChanged(false);
    EXPECT_EQ(ads.pauseNotices(), 2);
    EXPECT_FALSE(ads.lastPauseState());
}

TEST_F(ManagerLifecycle, QuitSavesTheTimeOfLeaving) {
    gdm().OnQuit();
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->offLineSecond, now);
}

TEST_F(ManagerLifecycle, OfflineIntervalIsCapped) {
    struct Case {
        std::int64_t away;
        bool manager;
        std::int64_t counted;
        bool popup;
    };
    // Without the manager at most 2 hours count, with it at most 10: 12 hours away give 7200 or
    // 36000. The popup needs at least 300 s, so 299 shows none.
    const Case cases[] = {
        {3 * 3600, false, 7200, true},  {3 * 3600, true, 10800, true}, {12 * 3600, true, 36000, true},
        {12 * 3600, false, 7200, true}, {7200, false, 7200, true},     {299, false, 299, false},
        {300, false, 300, true},        {240, true, 240, false},
    };
    for (const auto& c : cases) {
        // Each pause writes a save that the next case loads again, so every case sets its guide
        // step and manager itself. The popup queue is emptied so that a popup of the case before
        // is neither seen nor in the way.
        GameDataManager::resetForTests();
        ui::PopupQueue::resetAll();
        domain().guideStepId = -2;
        setManager(c.manager);
        gdm().OnPauseChanged(true);
        // Moving the clock between pause and resume is the whole absence; no frames are played.
        now += c.away;
        gdm().OnPauseChanged(false);
        EXPECT_EQ(gdm().OfflineInterval, c.counted) << c.away << " s, manager " << c.manager;
        EXPECT_EQ(popups().isVisible("Popup_Offlinenew"), c.popup) << c.away << " s";
        // Resume moves the stored time up to the present, so the same absence is not counted a
        // second time.
        EXPECT_EQ(domain().offLineSecond, now);
    }
}

TEST_F(ManagerLifecycle, ResumeShortensTheCountdowns) {
    domain().guideStepId = -2;
    gdm().StartPropaganda(1, 600.0f);
    gdm().StartTimeLimitedTask(0);
    domain().timeLimited.timeLeft = 300.0f;
    gdm().OnPauseChanged(true);
    now += 240;  // 4 minutes: no popup, but the timers lose 240 s
    gdm().OnPauseChanged(false);
    EXPECT_FALSE(popups().isAnyPopupVisible());
    EXPECT_FLOAT_EQ(domain().propaganda.timeLeft, 360.0f);
    EXPECT_FLOAT_EQ(domain().timeLimited.timeLeft, 60.0f);
    EXPECT_EQ(domain().timeLimited.id, 1);
    // 100 s left, 200 s away: the task ends; the campaign stops at 0.
    domain().timeLimited.timeLeft = 100.0f;
    // A value other than the default makes the comparison below show that the whole task record is
    // cleared, not just its id.
    domain().timeLimited.value = 1;
    gdm().OnPauseChanged(true);
    now += 200;
    gdm().OnPauseChanged(false);
    EXPECT_EQ(domain().timeLimited, Core::Utilities::TimeLimitedDomain{});
    // The campaign has 360 - 200 = 160 s left here, so 1000 s away would take it far below zero
    // without the limit.
    gdm().OnPauseChanged(true);
    now += 1000;
    gdm().OnPauseChanged(false);
    EXPECT_FLOAT_EQ(domain().propaganda.timeLeft, 0.0f);
}

TEST_F(ManagerLifecycle, OfflinePopupWaitsForTheTutorialAndOtherPopups) {
    struct Case {
        int guideStep;
        bool otherPopup;
        bool shown;
    };
    // Steps 0 and 99 hold the popup back, 100 and -1 let it through. The last case has a step that
    // would allow it, but the shop is already open.
    const Case cases[] = {
        {0, false, false}, {99, false, false}, {100, false, true}, {-1, false, true}, {-2, true, false}};
    for (const auto& c : cases) {
        GameDataManager::resetForTests();
        ui::PopupQueue::resetAll();
        if (c.otherPopup) popups().Show("Popup_Shop");
        domain().guideStepId = c.guideStep;
        gdm().OnPauseChanged(true);
        now += 3600;
        gdm().OnPauseChanged(false);
        EXPECT_EQ(popups().isVisible("Popup_Offlinenew"), c.shown) << "guide step " << c.guideStep;
        // The absence is counted even when the popup is held back; one hour lies below the 2-hour
        // cap.
        EXPECT_EQ(gdm().OfflineInterval, 3600);
    }
}

TEST_F(ManagerLifecycle, ANewPlayerOrABackwardClockCountsNoAbsence) {
    domain().guideStepId = -2;
    gdm().OnPauseChanged(false);  // the cold-start check of a new player
    EXPECT_EQ(gdm().OfflineInterval, 0);
    EXPECT_EQ(domain().offLineSecond, now);
    gdm().StartPropaganda(1, 50.0f);
    gdm().OnPauseChanged(true);
    // The clock now stands 5000 s before the stored time of leaving. The negative difference
    // counts as 0, otherwise the campaign would gain time instead of keeping its 50 s.
    now -= 5000;
    engine::Log::Capture log;
    gdm().OnPauseChanged(false);
    EXPECT_EQ(gdm().OfflineInterval, 0);
    EXPECT_FLOAT_EQ(domain().propaganda.timeLeft, 50.0f);
    EXPECT_FALSE(popups().isAnyPopupVisible());
    EXPECT_TRUE(log.containsError("离线时间"));
}

}  // namespace
