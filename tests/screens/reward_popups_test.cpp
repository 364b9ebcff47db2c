// The offline earnings popup and the time-limited task popup over the shipped
// files, played as a player would: coming back after an absence, choosing how
// to collect, watching a video through a stand-in ad network, and a
// time-limited task started, shown, finished, paid and ended.
#include <tuple>
#include "ReportSpy.h"

#include "ScreensFixture.h"
#include "VideoNetwork.h"
#include "content/GameConfigManager.h"
#include "economy/Global.h"
#include "flow/SessionAdHost.h"
#include "flow/SessionProgressHost.h"
#include "platform/Settings.h"
#include "progress/SettingKeys.h"
#include "screens/MainMenuView.h"
#include "screens/Popup_Offlinenew.h"
#include "services/AdManager.h"
#include "services/StandInAdNetwork.h"
#include "ui/PopupQueue.h"

using namespace screenstest;

namespace {

// Plays the reward popups and the double-earnings screen against an ad network whose outcome the
// test decides. This base fixture gives the ad manager that network and the station an income; its
// two descendants add the time-limited task and the session hosts. A test moves two clocks: `now`,
// in whole seconds, decides absences and when the ad manager asks for a video again, while frames
// carry animations, countdowns and game time. Balances are compared before and after a choice, so
// a reward paid twice or to the wrong currency shows up as a wrong difference.
class RewardPopups : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ads = &engine::createObject("AdManager").addComponent<AdManager>();
        ads->setNetwork(network);
        // A station that earns: the bus hall raised a little.
        setLevels(1, 12, 3, 3);
    }
    ui::PopupQueue& popups() { return ui::PopupQueue::canvas("MasterCanvas"); }
    // The player comes back after this many seconds away.
    void returnAfter(std::int64_t seconds) {
        // Writes the quit time backwards from the current clock, then reports the end of a pause,
        // which is what makes the game weigh the absence. A negative argument puts the quit time
        // in the future.
        domain().offLineSecond = now - seconds;
        gdm().OnPauseChanged(false);
        frames(20);
    }
    // Half the income for the counted seconds, multiplied before it is divided so that little is
    // lost to whole numbers: an income of 3 a second over 300 s gives 900 / 2 = 450. The caller
    // passes the seconds after any cap, 7200 for a three-hour absence.
    BigInteger offered(std::int64_t countedSeconds) {
        return gdm().GetTotalEarnTotalPerS() * BigInteger(countedSeconds) / BigInteger(2);
    }

    // Shared with the ad manager, so the test can still change `ready` and raise outcomes after
    // handing it over.
    std::shared_ptr<VideoNetwork> network = std::make_shared<VideoNetwork>();
    // Filled in by SetUp and owned by its scene object; not to be used before that.
    AdManager* ads = nullptr;
};

TEST_F(RewardPopups, AThreeHourAbsenceOffersTwoHoursOfHalfTheIncomeCollectedOneOfFourWays) {
    // Worked out once for all cases, so nothing in the loop may change the station's income. The
    // check below keeps the test from passing on an offer of zero, where every multiplier would
    // look right.
    const BigInteger base = offered(7200);
    ASSERT_GT(base, BigInteger(0));
    enum class Choice { Collect, Diamonds, Video, FailedVideo, Close };
    const struct {
        const char* name;
        Choice choice;
        int diamonds;
        int multiplier;  // 0: nothing credited
        // A final balance, not a difference, because each case sets its own starting balance: 21
        // less the price of 20 leaves 1.
        int diamondsAfter;
        bool stillOpen;
        std::size_t spendingReports;  // currency reports "diamonds spent on offline earnings" (2, 1)
    } cases[] = {
        {"collect, once the button comes", Choice::Collect, 0, 1, 0, false, 0},
        {"doubled for 20 of 21 diamonds", Choice::Diamonds, 21, 2, 1, false, 1},
        {"exactly 20 diamonds: the double is disabled", Choice::Diamonds, 20, 0, 20, true, 0},
        {"tripled after a watched video", Choice::Video, 0, 3, 0, false, 0},
        {"a failed video credits nothing", Choice::FailedVideo, 0, 0, 0, true, 0},
        {"closed: the offer is forgone", Choice::Close, 0, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed anew for each case, so the expected lists further down hold one case's reports
        // and not a running total.
        const auto reports = ReportSpy::install();
        now += 2;  // the ad manager asks its network again
        domain().currency.diamond = c.diamonds;
        returnAfter(3 * 3600);
        ASSERT_TRUE(popups().isVisible("Popup_Offlinenew"));
        // The absence is 3 * 3600 = 10800 s, but the counted interval stops at 7200 s, and the
        // amounts shown below rest on that figure.
        EXPECT_EQ(gdm().OfflineInterval, 7200);
        EXPECT_EQ(text("Popup_Offlinenew/panel/Earned/Money"), Global::serializeNumber(base));
        EXPECT_EQ(text("Popup_Offlinenew/panel/Choices/Diamond/Amount/Text"),
                  Global::serializeNumber(base * BigInteger(2)));
        EXPECT_FALSE(shown("Popup_Offlinenew/panel/Continue")) << "collect waits 3 s";
        // Read once the popup is open, so the later difference measures the choice alone.
        const BigInteger before = money();
        switch (c.choice) {
            case Choice::Collect:
                // Long enough to outlast the 3 s for which the collect button stays hidden.
                frames(160);
                tap("Popup_Offlinenew/panel/Continue");
                break;
            case Choice::Diamonds:
                // The button asks for more than 20 diamonds, not for at least 20. The tap follows
                // even when it is disabled, to show that it then has no effect.
                EXPECT_EQ(button("Popup_Offlinenew/panel/Choices/Diamond").interactable(), c.diamonds > 20);
                tap("Popup_Offlinenew/panel/Choices/Diamond");
                break;
            case Choice::Video:
            case Choice::FailedVideo:
                tap("Popup_Offlinenew/panel/Choices/Ad");
                EXPECT_EQ(money(), before) << "nothing before the video ends";
                EXPECT_EQ(network->shown, 1) << "the video was asked for";
                // Both video cases expect a count of exactly 1, so the first must not leave its
                // showing behind for the second.
                network->shown = 0;
                if (c.choice == Choice::Video) {
                    network->watched();
                    frames(20);
                    // Raised straight at the listener after the reward was paid; a second payment
                    // would make the difference 6 times the base instead of 3.
                    network->listener->RewardedVideoAdRewardedEvent();  // a late second notice grants nothing
                } else {
                    network->closed();
                }
                break;
            case Choice::Close:
                tap("Popup_Offlinenew/panel/Header/Close");
                break;
        }
        frames(20);
        EXPECT_EQ(money() - before, base * BigInteger(c.multiplier));
        EXPECT_EQ(domain().currency.diamond, c.diamondsAfter);
        EXPECT_EQ(popups().isVisible("Popup_Offlinenew"), c.stillOpen);
        // Builds a list of `spendingReports` copies of the pair, so 0 means that no currency
        // report may appear at all.
        EXPECT_EQ(reports->costs, (std::vector<std::pair<int, int>>(c.spendingReports, {2, 1})));
        // A video's outcome is reported once from place 4: opt 1 when watched, the manager's 2 when not.
        std::vector<std::pair<int, int>> adReports;
        for (const auto& a : reports->ads) adReports.emplace_back(a.loc, a.opt);
        using Reports = std::vector<std::pair<int, int>>;
        // Choices without a video expect an empty list, so a stray ad report fails those cases
        // too.
        const Reports expected = c.choice == Choice::Video         ? Reports{{4, 1}}
                                 : c.choice == Choice::FailedVideo ? Reports{{4, 2}}
                                                                   : Reports{};
        EXPECT_EQ(adReports, expected);
        // Refused and failed choices leave the popup open; it is closed here so that the next
        // absence starts with a free queue.
        popups().Close("Popup_Offlinenew");
        frames(20);
    }
}

TEST_F(RewardPopups, TheVideoChoiceShowsOnlyWhileTheAdManagerHasAVideo) {
    // Set before the player returns, so the popup opens without a video and has to reveal the
    // choice later, while it is already on screen.
    network->ready = false;
    returnAfter(3 * 3600);
    EXPECT_FALSE(shown("Popup_Offlinenew/panel/Choices/Ad"));
    network->ready = true;
    now += 2;  // the manager asks the network again after a second
    frames(2);
    EXPECT_TRUE(shown("Popup_Offlinenew/panel/Choices/Ad"));
    // The manager is not bought: the popup offers it, and its button opens the manager's own popup.
    ASSERT_TRUE(shown("Popup_Offlinenew/panel/Hire"));
    tap("Popup_Offlinenew/panel/Hire");
    frames(20);
    EXPECT_TRUE(popups().isVisible("Popup_hire"));
}

TEST_F(RewardPopups, WhatAnAbsenceOffers) {
    // 299 and 300 s stand on either side of the shortest absence that pays: at 300 s the offer is
    // 300 / 2 = 150 s of income. The last case puts the quit time an hour ahead, where a plain
    // subtraction would give a negative absence.
    const struct {
        const char* name;
        std::int64_t leftAt;  // seconds before now; negative: after now (the clock was moved back)
        bool offered;
        std::int64_t counted;
    } cases[] = {
        {"299 s: nothing", 299, false, 0},
        {"300 s: 150 s of income", 300, true, 300},
        {"the clock moved back: nothing, no money", -3600, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BigInteger before = money();
        returnAfter(c.leftAt);
        EXPECT_EQ(popups().isVisible("Popup_Offlinenew"), c.offered);
        if (c.offered) {
            EXPECT_EQ(text("Popup_Offlinenew/panel/Earned/Money"), Global::serializeNumber(offered(c.counted)));
            frames(160);
            tap("Popup_Offlinenew/panel/Continue");
            frames(20);
            EXPECT_EQ(money() - before, offered(c.counted));
        } else {
            // Guards the balance as well as the popup: an absence that offers nothing must not
            // change the money silently either.
            EXPECT_EQ(money(), before) << "no money is minted";
        }
        popups().Close("Popup_Offlinenew");
        frames(20);
    }
    // A new player who never left: a quit time of 0 offers nothing.
    domain().offLineSecond = 0;
    // With a quit time of 0 the whole clock value would otherwise count as an absence, so 0 has to
    // be treated as no absence.
    gdm().OnPauseChanged(false);
    frames(20);
    EXPECT_FALSE(popups().isAnyPopupVisible());
    EXPECT_EQ(gdm().OfflineInterval, 0);
}

class TimeLimitedPopup : public RewardPopups {
protected:
    // Game time passes as the station's frames do.
    void play(float seconds) { frames(static_cast<int>(seconds / kStep)); }
    // Returns a reference to the live record, so its values change as frames run. Copy a field
    // first if it is needed after the task has moved on or ended.
    const Core::Utilities::TimeLimitedDomain& task() { return domain().timeLimited; }
    // Reaches the popup as the player does, through the badge, whose slide needs the first 80
    // frames. A failed ASSERT leaves this helper but not the test that called it, so later
    // failures may be mere consequences.
    void openFromBadge() {
        frames(80);
        engine::SceneObject* hud = engine::findObject("MainCanvas");
        // A missing canvas yields a null badge as well, and the check below stops before it is
        // dereferenced.
        engine::SceneObject* badge = hud ? hud->findChild("MainMenu/TimeLimitedSlot/TimeLimited") : nullptr;
        ASSERT_NE(badge, nullptr);
        ASSERT_TRUE(badge->activeSelf()) << "the badge slid in";
        badge->getComponent<ui::Button>()->click();
        frames(20);
        ASSERT_TRUE(popups().isVisible("Popup_TimeLimited"));
    }
    void finish() {
        // Sets the progress to exactly the target, the smallest value that should count as
        // finished. The task must be running, since its id picks the configuration.
        domain().timeLimited.value = GameConfigManager::instance().GetTimeLimitedTaskById(task().id).targetBase;
    }
};

TEST_F(TimeLimitedPopup, ATaskStartsAfterItsIdleTimeIsShownFinishedPaidAndEnded) {
    const struct {
        const char* name;
        bool video;
        int multiplier;
    } cases[] = {{"the plain claim", false, 1}, {"after a video: three times", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 170 s stay below the idle time of 180 s and the further 15 s bring the total to 185 s.
        // The same wait works for the second case because the claim before it emptied the slot.
        play(170);
        ASSERT_EQ(task().id, 0) << "the slot stays free for 180 s";
        play(15);
        ASSERT_NE(task().id, 0);
        // Copied while the task is running: the claim resets the id to 0, after which the award
        // could no longer be looked up.
        const auto config = GameConfigManager::instance().GetTimeLimitedTaskById(task().id);
        openFromBadge();
        EXPECT_FALSE(button("Popup_TimeLimited/panel/Claims/Get").interactable()) << "not finished yet";
        EXPECT_FALSE(shown("Popup_TimeLimited/panel/Claims/AdGet"));
        finish();
        frames(2);
        EXPECT_TRUE(button("Popup_TimeLimited/panel/Claims/Get").interactable());
        EXPECT_TRUE(shown("Popup_TimeLimited/panel/Claims/AdGet"));
        const int diamonds = domain().currency.diamond;
        const BigInteger before = money();
        if (c.video) {
            tap("Popup_TimeLimited/panel/Claims/AdGet");
            network->watched();
        } else {
            tap("Popup_TimeLimited/panel/Claims/Get");
        }
        frames(20);
        const int award = config.awardBase * c.multiplier;
        // The award is paid in one of two currencies, diamonds for type 1 and money for other
        // types, so just the matching balance is compared.
        if (config.awardType == 1)
            EXPECT_EQ(domain().currency.diamond - diamonds, award);
        else
            EXPECT_EQ(money() - before, BigInteger(award));
        EXPECT_EQ(task().id, 0) << "the claim ends the task";
        EXPECT_FALSE(popups().isAnyPopupVisible());
    }
}

TEST_F(TimeLimitedPopup, AnUnfinishedTaskWhoseTimeRunsOutClosesItsPopupAndEnds) {
    play(185);
    ASSERT_NE(task().id, 0);
    openFromBadge();
    // A copy, because the countdown in the live record falls while the frames below run.
    const float left = task().timeLeft;
    network->closed();  // nothing was asked: nothing happens
    // One second beyond the limit closes the popup; the task itself lasts until the badge has slid
    // away, which is why more time follows before its id is checked.
    play(left + 1.0f);
    EXPECT_FALSE(popups().isVisible("Popup_TimeLimited")) << "the popup closed itself";
    play(2);
    EXPECT_EQ(task().id, 0) << "the badge slid away and ended it";
}

}  // namespace

namespace {

// The double-earnings screen over a network the test drives, and the sponsor
// screen over our stand-in.
class DoubleEarnings : public RewardPopups {
protected:
    // The session's hosts: the record is the progress record's, and AddMoney doubles while it runs.
    void SetUp() override {
        // The base runs first because it creates the ad manager that the next line gives its host.
        RewardPopups::SetUp();
        ads->setHost(&adHost);
        gdm().SetHost(&progressHost);
    }
    void TearDown() override {
        // Both hosts are members of this fixture and were handed over by address, so they are
        // detached before they are destroyed with it.
        gdm().SetHost(nullptr);
        ads->setHost(nullptr);
        RewardPopups::TearDown();
    }
    SessionAdHost adHost;
    SessionProgressHost progressHost;
    void openScreen() {
        sendEvent("GoTo Ad");
        // Opening the screen also moves the clock past the manager's one-second pause between
        // questions to the network, so a change of `ready` made beforehand is already visible.
        now += 2;  // the manager asks the network again
        frames(2);
    }
    float left() { return ads->DoubleEarnTime(); }
    // Whether each of the three pips is lit.
    std::string pips() {
        std::string lit;
        // One character per pip from left to right, so "100" also tells which pip is lit, where a
        // plain count would not.
        for (int i = 0; i < 3; ++i) lit += shown("DoubleAd/panel/Pips/Pip" + std::to_string(i)) ? '1' : '0';
        return lit;
    }
};

TEST_F(DoubleEarnings, AWatchedVideoGrantsFiveMinutesOfDoubledIncomeAndAFailedOneNothing) {
    const auto reports = ReportSpy::install();
    domain().guideStepId = -1;
    openScreen();
    ASSERT_TRUE(shown("DoubleAd/panel/Watch"));
    EXPECT_FALSE(shown("DoubleAd/panel/Free"));
    // Closed before its end: nothing.
    tap("DoubleAd/panel/Watch");
    EXPECT_EQ(network->shown, 1);
    network->closed();
    frames(20);
    EXPECT_EQ(left(), 0.0f);
    EXPECT_FALSE(ads->doubleSwitch);
    // Watched: 300 s, income doubled while it runs, the bar counting down.
    now += 2;
    // Without the time passed above and these frames the manager might not have a new video ready
    // after the failed one.
    frames(2);
    tap("DoubleAd/panel/Watch");
    network->watched();
    frames(20);
    EXPECT_NEAR(left(), 300.0f - 10 * kStep, 0.05f);
    EXPECT_TRUE(ads->doubleSwitch);
    EXPECT_EQ(pips(), "100");
    EXPECT_EQ(domain().doubleEarn.count, 1) << "kept in the progress record";
    EXPECT_TRUE(progressHost.DoubleEarnings()) << "what AddMoney reads to double income";
    // The ad reports: the close (opt 2, no error), then the watched one (opt 1).
    ASSERT_EQ(reports->ads.size(), 2u);
    // The failed video is reported in full, so that a plain close cannot be confused with a
    // network error.
    EXPECT_EQ(
        std::make_tuple(reports->ads[0].loc, reports->ads[0].type, reports->ads[0].opt, reports->ads[0].errorCode),
        std::make_tuple(5, 1, 2, 0));
    EXPECT_EQ(std::make_tuple(reports->ads[1].loc, reports->ads[1].opt), std::make_tuple(5, 1));
    frames(50);
    // A grant's outcome is told once: a repeated notice after it pays nothing.
    network->watched();
    frames(20);
    EXPECT_EQ(domain().doubleEarn.count, 1);
    // Run out: off again.
    frames(static_cast<int>(300 / kStep));
    // The 300 s just run come on top of the frames since the grant, so the period has surely
    // ended, provided the repeated notice added nothing to it.
    EXPECT_FALSE(ads->doubleSwitch);
    EXPECT_EQ(left(), 0.0f);
}

TEST_F(DoubleEarnings, EveryThirdVideoBrings60DiamondsOnceAndItsPipsGoOut) {
    const auto reports = ReportSpy::install();
    openScreen();
    const int diamonds = domain().currency.diamond;
    for (int i = 0; i < 3; ++i) {
        now += 2;
        frames(2);
        tap("DoubleAd/panel/Watch");
        network->watched();
        frames(15);
        // The first two videos must leave the diamonds untouched; otherwise 20 per video would
        // also add up to the 60 expected at the end.
        if (i < 2) {
            EXPECT_EQ(domain().currency.diamond, diamonds);
        }
    }
    EXPECT_EQ(domain().currency.diamond - diamonds, 60);
    EXPECT_EQ(reports->costs, (std::vector<std::pair<int, int>>{{1, 2}})) << "the diamonds gained, reported once";
    EXPECT_EQ(domain().doubleEarn.count, 3);
    // Periods add up instead of starting over: 3 * 300 = 900 s, less the short time run between
    // the videos, which the tolerance of 1 s covers.
    EXPECT_NEAR(left(), 900.0f, 1.0f);
    EXPECT_EQ(pips(), "111");
    // The full row is shown for a moment before it clears, so the pips are read twice, just after
    // the third grant and again 60 frames later.
    frames(60);
    EXPECT_EQ(pips(), "000") << "out a second after the third";
}

TEST_F(DoubleEarnings, WithoutAVideoTheWatchButtonIsDisabled) {
    network->ready = false;
    openScreen();
    EXPECT_FALSE(button("DoubleAd/panel/Watch").interactable());
    // Tapped although disabled: neither a video nor a period may come of it.
    tap("DoubleAd/panel/Watch");
    frames(20);
    EXPECT_EQ(network->shown, 0);
    EXPECT_EQ(left(), 0.0f);
}

TEST_F(DoubleEarnings, TheNewPlayersTaskOffersTheFirstPeriodFreeOnce) {
    // Set before the screen opens, because the choice between Free and Watch is expected as soon
    // as it is shown.
    domain().newTask.id = 18;
    openScreen();
    EXPECT_TRUE(shown("DoubleAd/panel/Free"));
    EXPECT_FALSE(shown("DoubleAd/panel/Watch"));
    tap("DoubleAd/panel/Free");
    frames(20);
    EXPECT_EQ(network->shown, 0) << "no video";
    EXPECT_TRUE(ads->doubleSwitch);
    EXPECT_EQ(SettingKeys::_isFirstDoubleAd.get(), 1);
    // The free grant leads back to the main menu, so the screen is opened a second time to see
    // that the stored mark now brings the Watch button instead.
    EXPECT_EQ(ui->graph("TransportGraphController").current(), "MainMenu");
    openScreen();
    EXPECT_FALSE(shown("DoubleAd/panel/Free"));
    EXPECT_TRUE(shown("DoubleAd/panel/Watch"));
}

TEST_F(DoubleEarnings, TheSponsorScreenCountsDownAndClosingItEarlyPaysNothing) {
    auto settings = platform::Settings::fromText(R"({"ads": {"loadSeconds": 0.5, "videoSeconds": 4}})");
    auto standIn = std::make_shared<StandInAdNetwork>(StandInAdSettings::from(settings));
    // Takes the place of the network from SetUp, so from here on outcomes come from time passing
    // and from taps on the sponsor card, not from calls by the test.
    ads->setNetwork(standIn);
    frames(40);
    openScreen();
    EXPECT_FALSE(shown("Sponsor/Card"));
    // The early close has to come first: a video watched to its end switches doubling on for
    // minutes, and the check that it is off would then fail.
    for (const bool closeEarly : {true, false}) {
        SCOPED_TRACE(closeEarly ? "closed after a second" : "watched to its end");
        now += 2;
        frames(40);  // the next video loads
        tap("DoubleAd/panel/Watch");
        // Enough frames for about one second of the 4 s video, so the counter reads 3 and the card
        // can still be closed early.
        frames(55);
        ASSERT_TRUE(shown("Sponsor/Card"));
        EXPECT_EQ(text("Sponsor/Card/Panel/Seconds"), "3");
        if (closeEarly) tap("Sponsor/Card/Panel/Close");
        // An early close needs just the time to put the card away; the other case must run through
        // the remaining 3 s, and 200 frames outlast them.
        frames(closeEarly ? 20 : 200);
        EXPECT_FALSE(shown("Sponsor/Card"));
        EXPECT_EQ(ads->doubleSwitch, !closeEarly);
    }
}

}  // namespace
