// The VIP reward popup and the main screen's bonuses over the shipped files:
// what a visitor's award is, which buttons the popup offers by what the
// player owns, that a claim pays once per opening, and the main screen's ad
// offer every minute with its bus and cashier speed-up, the visitors'
// prompts and the double-earnings bar.
#include <map>
#include <tuple>
#include <vector>

#include "ReportSpy.h"
#include "ScreensFixture.h"
#include "VideoNetwork.h"
#include "economy/EconomyState.h"
#include "economy/Global.h"
#include "engine/Random.h"
#include "progress/SettingKeys.h"
#include "screens/MainMenuView.h"
#include "screens/Popup_Vip.h"
#include "screens/VipAward.h"
#include "services/AdManager.h"
#include "station/InitialSpawnPoint.h"
#include "station/VipMessages.h"
#include "ui/PopupQueue.h"

using namespace screenstest;

namespace {

// The running game's economy, earning exactly 10 a second.
struct TenASecond final : EconomyState {
    // Lookups are forwarded to this state, held by reference, so it must outlive the object; only
    // the income is replaced.
    const EconomyState& real;
    explicit TenASecond(const EconomyState& r) : real(r) {}
    const EconomyTables& Tables() const override { return real.Tables(); }
    FacilityLevels FacilityLevelsById(int id) const override { return real.FacilityLevelsById(id); }
    std::span<const int> BuildingMachineLevels(int id) const override { return real.BuildingMachineLevels(id); }
    int LegendaryLv(int id) const override { return real.LegendaryLv(id); }
    int GuideStepId() const override { return real.GuideStepId(); }
    // A fixed income turns an award back into time: an award of 6000 stands for 600 seconds.
    BigInteger GetTotalEarnTotalPerS() const override { return BigInteger(10); }
};

// Puts an AdManager over a hand-driven network into the screens fixture and records each VipReward
// message, so a test can count how often a claim was answered and with what amount.
class VipBonuses : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ads = &engine::createObject("AdManager").addComponent<AdManager>();
        ads->setNetwork(network);
        answers_ = ui->messages().subscribe<VipReward>([this](const VipReward& r) { answers.push_back(r); });
        frames(2);
    }
    void TearDown() override {
        // The handler captures this fixture, so the subscription goes before the base class takes
        // the screens down.
        answers_.reset();
        // One test sets the purchase to 1; putting it back keeps it from changing the buttons in
        // the tests that run later.
        SettingKeys::PURCHASE_NO_AD.set(0);
        ScreensTest::TearDown();
    }
    ui::PopupQueue& popups() { return ui::PopupQueue::canvas("MasterCanvas"); }
    Popup_Vip& popup() { return *find("Popup_Vip").getComponent<Popup_Vip>(); }
    // Looks a widget up by its path under MainCanvas. ADD_FAILURE records the problem without
    // leaving the function, and since a reference has to be returned, the lookup then falls back
    // to find("none").
    engine::SceneObject& hud(const std::string& path) {
        engine::SceneObject* root = engine::findObject("MainCanvas");
        engine::SceneObject* o = root ? root->findChild(path) : nullptr;
        if (!o) ADD_FAILURE() << "no widget " << path;
        return o ? *o : find("none");
    }
    MainMenuView& menu() { return *hud("MainMenu").getComponent<MainMenuView>(); }
    // Presses and releases at the same point, the widget's centre, then runs one frame.
    void tapHud(const std::string& path) {
        const ui::Vec2 at = centre(hud(path));
        ui->pointerDown(-1, at);
        ui->pointerUp(-1, at);
        frames(1);
    }
    // Opens the reward popup for a type and an amount, as the main screen does.
    void open(VipType type, long long num) {
        // Show comes before Init because popup() finds the object by its name in the scene.
        popups().Show("Popup_Vip");
        popup().Init(type, BigInteger(num));
        frames(20);
    }
    void videoReady(bool ready) {
        // Changing the flag alone could go unnoticed: the manager keeps the network's last answer
        // for up to a second, so the clock has to move past that.
        network->ready = ready;
        now += 2;  // the manager asks the network again
        frames(1);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just below a whole
    // number does not lose a frame.
    void waitSeconds(float seconds) { frames(static_cast<int>(seconds / kStep + 0.5f)); }

    // Shared with the manager, so a test can send the notices of a video while the manager is
    // using the same network.
    std::shared_ptr<VideoNetwork> network = std::make_shared<VideoNetwork>();
    AdManager* ads = nullptr;
    std::vector<VipReward> answers;

private:
    // Declared after answers and so destroyed before it: the handler never outlives the vector it
    // writes to.
    ui::Messages::Subscription answers_;
};

}  // namespace

TEST_F(VipBonuses, AnAwardIsHighOrLowSecondsOfIncomeAndAlwaysHighAfterThreeLows) {
    const TenASecond station(EconomyState::current());
    const EconomyState* real = &EconomyState::current();
    // The current economy is a plain pointer, here to a local object, so the former one is kept in
    // real to be put back at the end.
    EconomyState::setCurrent(&station);
    struct Range {
        const char* what;
        long long from, to;
    };
    // At 10 a second these are 600 to 719 seconds and 240 to 359 seconds. The ranges do not touch,
    // so comparing with 6000 is enough to tell them apart; an amount in the gap counts as low and
    // then fails the upper bound.
    const Range high{"high", 6000, 7190}, low{"low", 2400, 3590};
    // A fixed seed gives the same 3000 draws on each run, so the measured share does not vary
    // between runs.
    engine::Random random(7);
    VipAward award;
    int highs = 0, free = 0, run = 0;
    for (int i = 0; i < 3000; ++i) {
        // Read before Draw, because Draw itself moves the counter.
        const int lowsBefore = award._lowTimes;
        const BigInteger money = award.Draw(random);
        const bool isHigh = money >= BigInteger(high.from);
        const Range& r = isHigh ? high : low;
        EXPECT_GE(money, BigInteger(r.from)) << r.what << " award " << i;
        EXPECT_LE(money, BigInteger(r.to)) << r.what << " award " << i;
        EXPECT_EQ(money % BigInteger(10), BigInteger(0)) << "whole seconds of 10 a second";
        if (lowsBefore == 3) {
            EXPECT_TRUE(isHigh) << "the fourth after three lows, award " << i;
        }
        // A high award clears the counter and a low one adds one: 0, 1, 2, 3 after three lows,
        // then 0 after the forced high.
        EXPECT_EQ(award._lowTimes, isHigh ? 0 : lowsBefore + 1);
        // Counted from the amounts alone, so the limit of three lows is checked without relying on
        // the award's own counter.
        run = isHigh ? 0 : run + 1;
        EXPECT_LE(run, 3);
        // Only draws that could go either way enter the share. With the forced ones it would be
        // about 0.43 instead of 0.35, as one high comes in every 1 + 0.65 + 0.65² + 0.65³, or
        // about 2.35, draws.
        if (lowsBefore < 3) {
            ++free;
            highs += isHigh;
        }
    }
    // The free draws are high about 35 times in 100.
    EXPECT_NEAR(static_cast<double>(highs) / free, 0.35, 0.03);
    // The local station is about to go out of scope. The checks above are EXPECTs, which do not
    // leave the test early, so this line is reached even when one fails.
    EconomyState::setCurrent(real);
}

TEST_F(VipBonuses, ThePopupsButtonsFollowTheNoAdsPurchase) {
    struct Case {
        bool noAds;
        bool watch, free, shop;
        // Without the purchase the diamond button comes only after a delay of three seconds; with
        // it the button stays away at both moments checked.
        bool diamondsAtOnce, diamondsAfter3s;
    } cases[] = {
        {false, true, false, true, false, true},
        {true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noAds ? "no-ads owned" : "no-ads not owned");
        // Set before the popup opens, so that the opening already sees the purchase.
        SettingKeys::PURCHASE_NO_AD.set(c.noAds ? 1 : 0);
        open(VipType::Car, 5000);
        EXPECT_EQ(shown("Popup_Vip/panel/Claims/Watch"), c.watch);
        EXPECT_EQ(shown("Popup_Vip/panel/Claims/Free"), c.free);
        EXPECT_EQ(shown("Popup_Vip/panel/NoAds"), c.shop);
        EXPECT_EQ(shown("Popup_Vip/panel/Claims/Diamond"), c.diamondsAtOnce);
        // These 3.1 seconds come on top of the 20 frames that open() has run, so the three-second
        // delay is certainly over.
        waitSeconds(3.1f);
        EXPECT_EQ(shown("Popup_Vip/panel/Claims/Diamond"), c.diamondsAfter3s);
        EXPECT_EQ(text("Popup_Vip/panel/Award/Text"), Global::serializeNumber(BigInteger(5000)));
        popup().OnClose();
        frames(20);
    }
    // Without a video the watch button is there but disabled.
    videoReady(false);
    open(VipType::TuHao, 5000);
    EXPECT_FALSE(button("Popup_Vip/panel/Claims/Watch").interactable());
}

TEST_F(VipBonuses, AClaimPaysOncePerOpeningAndAFailedVideoLeavesThePopupOpen) {
    const auto reports = ReportSpy::install();
    open(VipType::Car, 5000);
    // A failed video: reported with the manager's outcome, the popup stays.
    tap("Popup_Vip/panel/Claims/Watch");
    // Closed with no reward notice before it, which makes the video a failure.
    network->closed();
    frames(20);
    EXPECT_TRUE(popups().isVisible("Popup_Vip"));
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(reports->ads.size(), 1u);
    // The last value is the outcome: 2 for a video closed without a reward, against 1 for the
    // watched one further down.
    EXPECT_EQ(std::make_tuple(reports->ads[0].loc, reports->ads[0].type, reports->ads[0].opt),
              std::make_tuple(0, 1, 2));
    // Watched: one answer with the amount; a second notice after it pays nothing.
    videoReady(true);
    tap("Popup_Vip/panel/Claims/Watch");
    network->watched();
    frames(20);
    // The first notice has been answered by now, so this one finds no claim waiting.
    network->watched();
    frames(20);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Type, VipType::Car);
    EXPECT_EQ(answers[0].Num, BigInteger(5000));
    EXPECT_FALSE(popups().isVisible("Popup_Vip"));
    EXPECT_EQ(reports->ads.back().opt, 1);
    // A video asked in one opening pays nothing in the next.
    open(VipType::TuHao, 7000);
    videoReady(true);
    tap("Popup_Vip/panel/Claims/Watch");
    // Without a video out, the close and the late notice below would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(ads->isVideoPending());
    popup().OnClose();  // closed while its video plays
    frames(20);
    // Type and amount differ from the opening before, so a payment for the wrong claim would show
    // in the answer.
    open(VipType::Car, 3000);
    // This notice belongs to the video asked for in the closed opening, not to the popup now on
    // screen.
    network->watched();
    frames(20);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].Num, BigInteger(-1)) << "closed: -1";
    EXPECT_TRUE(popups().isVisible("Popup_Vip")) << "the new opening waits for its own claim";
    videoReady(true);
    tap("Popup_Vip/panel/Claims/Watch");
    network->watched();
    frames(20);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].Type, VipType::Car);
    EXPECT_EQ(answers[2].Num, BigInteger(3000));
    // The list runs on across openings and holds the paid claims, 5000 and 3000; the failed video
    // and the abandoned one add nothing.
    EXPECT_EQ(popup().Claims().size(), 2u);
}

TEST_F(VipBonuses, DiamondsBuyTheClaimWhenThereAreThirty) {
    const auto reports = ReportSpy::install();
    // One below the price of 30; the later 31 leaves exactly 1 after paying.
    domain().currency.diamond = 29;
    open(VipType::TuHao, 7000);
    // The diamond button is not there until three seconds after the opening.
    waitSeconds(3.1f);
    tap("Popup_Vip/panel/Claims/Diamond");
    EXPECT_TRUE(answers.empty()) << "29 diamonds are too few";
    EXPECT_EQ(domain().currency.diamond, 29);
    // The refused tap left the popup open, so the same opening can still be paid for.
    domain().currency.diamond = 31;
    tap("Popup_Vip/panel/Claims/Diamond");
    tap("Popup_Vip/panel/Claims/Diamond");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Num, BigInteger(7000));
    EXPECT_EQ(domain().currency.diamond, 1);
    EXPECT_EQ(reports->costs, (std::vector<std::pair<int, int>>{{2, 2}})) << "the spending is reported once";
    // The refused tap left no entry; only the paid one is listed.
    ASSERT_EQ(popup().Claims().size(), 1u);
    EXPECT_EQ(popup().Claims()[0].diamonds, 30);
}

TEST_F(VipBonuses, TheAdOfferComesEveryMinuteWhileAVideoIsReadyAndRestartsWhenAnswered) {
    videoReady(false);
    // More than the minute between offers, so the offer is due and only the video holds it back.
    waitSeconds(70);
    EXPECT_FALSE(menu().OfferShown()) << "no video: the offer waits";
    videoReady(true);
    EXPECT_TRUE(menu().OfferShown()) << "on the first frame with a video";
    // Tapped: the popup for the offered bonus; answered, the offer hides and
    // comes again a minute later.
    tapHud("MainMenu/AdGroup/Button - Ad");
    frames(20);
    ASSERT_TRUE(popups().isVisible("Popup_Vip"));
    const VipType offered = menu().OfferedType();
    EXPECT_EQ(popup().CurrentType(), offered);
    // Closing answers with -1, which grants nothing but still counts as an answer and restarts the
    // minute.
    popup().OnClose();
    frames(1);
    EXPECT_FALSE(menu().OfferShown());
    // The two waits, 59 and 60.5 seconds in all, lie on either side of the minute.
    waitSeconds(59);
    EXPECT_FALSE(menu().OfferShown());
    waitSeconds(1.5f);
    EXPECT_TRUE(menu().OfferShown());
    // Both bonuses are offered over a few rounds.
    std::map<VipType, int> seen;
    for (int round = 0; round < 12; ++round) {
        seen[menu().OfferedType()]++;
        // Answers the offer directly, without opening the popup; the 60.5 seconds after it bring
        // the next offer before its type is read.
        ui->messages().send(VipReward{menu().OfferedType(), BigInteger(-1)});
        waitSeconds(60.5f);
    }
    EXPECT_GT(seen[VipType::Bus], 0);
    EXPECT_GT(seen[VipType::CashSpeed], 0);
}

TEST_F(VipBonuses, TheCashierSpeedUpRunsItsSecondsAndANewGrantReplacesWhatIsLeft) {
    // For this bonus the number in the answer is seconds, not money.
    auto answer = [&](long long seconds) { ui->messages().send(VipReward{VipType::CashSpeed, BigInteger(seconds)}); };
    answer(-1);
    EXPECT_FALSE(game->isCashSpeedUp) << "closed: nothing";
    answer(120);
    frames(1);
    EXPECT_TRUE(game->isCashSpeedUp);
    EXPECT_TRUE(hud("TopGroup/cashSpeedTimer").activeSelf());
    auto* countdown = hud("TopGroup/cashSpeedTimer/Text").getComponent<ui::Text>();
    // One frame has already gone from the 120 seconds, and the fraction is dropped, so the text
    // shows 119 and not 120.
    EXPECT_EQ(countdown->text(), Global::TimeFormatNoWord(119)) << "whole seconds left";
    waitSeconds(100);
    EXPECT_NEAR(menu().CashCountdown(), 20.0f, 0.1f);
    EXPECT_EQ(countdown->text(), Global::TimeFormatNoWord(static_cast<std::int64_t>(menu().CashCountdown())));
    answer(120);  // replaces the 20 s left
    // Tells replacing from the alternatives: added to the 20 seconds left, the grant would leave
    // 30 after this wait, and ignored it would have ended long ago. Only a replacement leaves 120
    // - 110 = 10.
    waitSeconds(110);
    EXPECT_TRUE(game->isCashSpeedUp);
    EXPECT_NEAR(menu().CashCountdown(), 10.0f, 0.1f);
    waitSeconds(10.5f);
    EXPECT_FALSE(game->isCashSpeedUp);
    EXPECT_FALSE(hud("TopGroup/cashSpeedTimer").activeSelf());
}

TEST_F(VipBonuses, TheBusOfferGrantsTheFullCoachesLoadAndAsksTheAdManagerForOneBus) {
    struct Spy final : AdBusSpawnPoint {
        int buses = 0;
        void SpawnOneBus() override { ++buses; }
    } spy;
    // The manager keeps a plain pointer to this local spy, so it is cleared again before the test
    // ends.
    ads->ADBusSpawner = &spy;
    popups().Show("Popup_Vip");
    // Calls the handler directly, so no popup has to be claimed to see what each answer does.
    menu().OnMessage({VipType::Bus, BigInteger(-1)});
    EXPECT_EQ(spy.buses, 0) << "closed: no bus";
    menu().OnMessage({VipType::Bus, BigInteger(40)});
    EXPECT_EQ(spy.buses, 1);
    // The same amount as the accepted bus answer, so only the type can make the difference.
    menu().OnMessage({VipType::Car, BigInteger(40)});
    EXPECT_EQ(spy.buses, 1) << "a visitor's answer is not the bus's";
    ads->ADBusSpawner = nullptr;
    EXPECT_EQ(MainMenuView::BusAmount(Global::PersonPerMinute()),
              Objects::InitialSpawnPoint::FullVehicleLoad(Global::PersonPerMinute()));
}

TEST_F(VipBonuses, AVisitorsPromptOpensThePopupOnceTheCameraIsThereAndASecondWaitsForIt) {
    auto notice = [&](VipType type, VipVisitorNotice::What what) {
        ui->messages().send(VipVisitorNotice{type, what, glm::vec3(0.0f)});
    };
    notice(VipType::Car, VipVisitorNotice::What::Arrived);
    notice(VipType::TuHao, VipVisitorNotice::What::Arrived);
    frames(1);
    EXPECT_TRUE(hud("MainMenu/VipCarGroup").activeSelf());
    EXPECT_TRUE(hud("MainMenu/TuHaoGroup").activeSelf());
    tapHud("MainMenu/VipCarGroup/Button");
    // Both taps come before the camera can arrive, so two visitors are waiting for one popup.
    tapHud("MainMenu/TuHaoGroup/Button");
    EXPECT_FALSE(hud("MainMenu/VipCarGroup").activeSelf());
    EXPECT_FALSE(hud("MainMenu/TuHaoGroup").activeSelf());
    EXPECT_FALSE(popups().isVisible("Popup_Vip")) << "the camera is on its way";
    waitSeconds(MainMenuView::kCameraFlight + 0.1f);
    ASSERT_TRUE(popups().isVisible("Popup_Vip"));
    // The order of the two visitors is left open: whichever comes first is noted, and the next
    // popup must be for the other.
    const VipType first = popup().CurrentType();
    const BigInteger firstAward = popup().AwardNum();
    waitSeconds(5);
    EXPECT_EQ(popup().CurrentType(), first) << "the second visitor waits for the popup";
    popup().OnClose();
    waitSeconds(1);
    ASSERT_TRUE(popups().isVisible("Popup_Vip"));
    EXPECT_NE(popup().CurrentType(), first) << "then its own popup comes";
    EXPECT_GT(popup().AwardNum(), BigInteger(0));
    EXPECT_GT(firstAward, BigInteger(0));
    popup().OnClose();
    frames(20);
    // One answer for each of the two closings, and none from the prompts themselves.
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(VipBonuses, TheDoubleEarningsBarCountsDownOverItsButtonWhichHopsWithoutThem) {
    engine::SceneObject& bar = hud("MainMenu/BottomGroup/DoubleAd/Bar");
    engine::SceneObject& hopper = hud("MainMenu/BottomGroup/DoubleAd/Button");
    auto* rect = hopper.getComponent<ui::RectTransform>();
    const float home = rect->anchoredPosition.y;
    EXPECT_FALSE(bar.activeSelf());
    float highest = home;
    // Looks at the button after every frame, because a hop is short and a single look could miss
    // it.
    for (int i = 0; i < static_cast<int>(6 / kStep); ++i) {
        frames(1);
        highest = std::min(highest, rect->anchoredPosition.y);
    }
    EXPECT_LT(highest, home - 5) << "it hops (up is a smaller y)";
    ads->AddDoubleEarn();
    // Six seconds also let a hop that was under way finish before the position is compared.
    waitSeconds(6);
    EXPECT_TRUE(bar.activeSelf());
    auto* track = hud("MainMenu/BottomGroup/DoubleAd/Bar/Track").getComponent<ui::ProgressIndicator>();
    // 300 seconds is what one grant adds, so a single grant starts with a full bar.
    EXPECT_EQ(track->maxValue(), 300.0f);
    EXPECT_NEAR(track->value(), ads->DoubleEarnTime(), 0.05f);
    // This countdown rounds up, unlike the cashier's, which drops the fraction: 293.5 seconds left
    // reads as 294 here.
    EXPECT_EQ(hud("MainMenu/BottomGroup/DoubleAd/Bar/Time").getComponent<ui::Text>()->text(),
              Global::TimeFormatNoWord(static_cast<std::int64_t>(std::ceil(ads->DoubleEarnTime()))));
    const float y = rect->anchoredPosition.y;
    waitSeconds(6);
    EXPECT_EQ(rect->anchoredPosition.y, y) << "no hops while double earnings run";
    // Staying still is not enough: the button must also have come to rest at its starting height,
    // not partway through a hop.
    EXPECT_EQ(y, home);
}
