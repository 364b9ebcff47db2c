// The legendary screen and the management screen's promotion and property
// tabs over the shipped files and content, played as a player would: buying
// levels with diamonds and with videos, a campaign bought, run and ended, and
// the station's totals with one row per unlocked facility.
#include "ReportSpy.h"
#include "ScreensFixture.h"
#include "VideoNetwork.h"
#include "content/GameConfigManager.h"
#include "economy/Global.h"
#include "screens/LegendaryView.h"
#include "screens/PropagandaView.h"
#include "screens/PropertyView.h"
#include "services/AdManager.h"
#include "ui/NavigationGraph.h"
#include "ui/Toggle.h"

#include <tuple>

using namespace screenstest;

namespace {

using screenstest::VideoNetwork;

// Fixture for the upgrade list. The test and the ad manager share one fake video network, so a
// test can decide whether a video is ready and how it ends, and the level is then read from the
// player's record.
class LegendaryScreen : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Added after the base SetUp, and given the fake network at once, before a test opens the
        // screen that offers videos.
        ads = &engine::createObject("AdManager").addComponent<AdManager>();
        ads->setNetwork(network);
    }
    LegendaryView& view() { return *find("Legendary").getComponent<LegendaryView>(); }
    std::string row(int id) { return "Legendary/panel/Scroll/Content/legendary_" + std::to_string(id) + "/"; }
    const LegendaryData& data(int id) { return *GameConfigManager::instance().FindLegendary(id); }
    void openScreen() {
        now += 2;  // the ad manager asks its network afresh
        sendEvent("GoTo Legendary");
    }
    // Reads the level as saved, without clamping, which lets the tests tell a stored 25 from the
    // 20 shown on the row.
    int level(int id) { return gdm().GetLegendaryDomainById(id)->lv; }

    std::shared_ptr<VideoNetwork> network = std::make_shared<VideoNetwork>();
    AdManager* ads = nullptr;
};

// An upgrade without a mark is listed, one marked with a facility only if that facility is
// unlocked, 101 and 102 are listed and -1 is not.
TEST_F(LegendaryScreen, ListsUpgradesByTheirMarkAndAddsAFacilitysOnceItIsUnlocked) {
    // A new player owns the park and the bus hall (facility 1), not the burger shop (2).
    openScreen();
    const auto listed = [&](int id) {
        const auto& ids = view().ids();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    const struct {
        int id;
        const char* why;
        bool listed;
    } cases[] = {
        {1, "no mark", true},
        {8, "no mark", true},
        {9, "the bus hall, owned", true},
        {10, "the burger shop, locked", false},
        {29, "the halls' \"-1\"", false},
        {30, "the vending machine's 101", true},
        {31, "the courier's 102", true},
    };
    for (const auto& c : cases) EXPECT_EQ(listed(c.id), c.listed) << c.id << ": " << c.why;

    // Gives the player the burger shop while the screen is open. The list is expected to stay as
    // it was until the screen is shown again.
    setLevels(2, 1, 1, 1);
    EXPECT_FALSE(listed(10)) << "not before the list shows again";
    sendEvent("Back");
    openScreen();
    EXPECT_TRUE(listed(10));
    // Rows keep the table's order, the late one in its place.
    const auto& ids = view().ids();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    const auto& content = find("Legendary/panel/Scroll/Content").children();
    ASSERT_EQ(content.size(), ids.size());
    // Index 9 is the tenth row: upgrade 10 was added later but sits right after 1 to 9 instead of
    // at the end.
    EXPECT_EQ(content[9]->name(), "legendary_10");
}

TEST_F(LegendaryScreen, DiamondsBuyOneLevelAtItsPriceUpToTheTopLevel) {
    // Golden Tickets (1): 40 + 20 per level bought, 5% a level, 20 levels.
    const LegendaryData& tickets = data(1);
    // The expected prices below are worked out from these three numbers, so a change in the
    // content stops the test here instead of failing row after row.
    ASSERT_EQ(tickets.costBase, 40);
    ASSERT_EQ(tickets.costAdd, 20);
    ASSERT_EQ(tickets.maxLv, 20);
    // The price is 40 + 20 x level: at level 5 it is 140, so 500 diamonds leave 360, and the text
    // promises the bonus of level 6, 6 x 5 = 30%. At 19 it is 420, which exactly 420 diamonds
    // still pay.
    const struct {
        int saved, diamonds;
        int levelAfter, diamondsAfter;
        bool enabled;
        std::string shownLevel, cost, des;
    } cases[] = {
        {0, 40, 1, 0, true, "0", "40", "Next level: All prices +5%"},
        {0, 39, 0, 39, false, "0", "40", "Next level: All prices +5%"},
        {5, 500, 6, 360, true, "5", "140", "Next level: All prices +30%"},
        {19, 420, 20, 0, true, "19", "420", "Next level: All prices +100%"},
        // The top level: the bonus held, nothing for sale, nothing spent.
        {20, 5000, 20, 5000, false, "20", "440", "All prices +100%"},
        // Saved levels outside 0..20 show clamped, sell nothing and stay in the save.
        {25, 5000, 25, 5000, false, "20", "440", "All prices +100%"},
        {-3, 5000, -3, 5000, false, "0", "40", "Next level: All prices +5%"},
    };
    // Opened once before the loop because every case begins by going back, which makes the row
    // show the level and diamonds just set.
    openScreen();
    for (const auto& c : cases) {
        setLegendary(1, c.saved);
        domain().currency.diamond = c.diamonds;
        sendEvent("Back");
        openScreen();
        const std::string r = row(1);
        EXPECT_EQ(text(r + "Icon/Level/Text"), c.shownLevel) << c.saved;
        EXPECT_EQ(text(r + "Diamond/Text"), c.cost) << c.saved;
        EXPECT_EQ(text(r + "Des"), c.des) << c.saved;
        EXPECT_EQ(button(r + "Diamond").interactable(), c.enabled) << c.saved;
        // An enabled row is bought by a real tap. For a disabled one the purchase method is called
        // directly, so the refusal is shown to lie in the method and not just in the greyed
        // button.
        if (c.enabled)
            tap(r + "Diamond");
        else
            view().item(1)->LvUpByCost();  // the inert button's own call refuses too
        EXPECT_EQ(level(1), c.levelAfter) << c.saved;
        EXPECT_EQ(domain().currency.diamond, c.diamondsAfter) << c.saved;
    }
}

TEST_F(LegendaryScreen, OneWatchedVideoGivesOneLevelAndAFailedOneNone) {
    // Installed before the first video, so that both outcomes are recorded and can be compared at
    // the end.
    const auto reports = ReportSpy::install();
    openScreen();
    const std::string r = row(2);
    ASSERT_TRUE(button(r + "Free").interactable());
    tap(r + "Free");
    EXPECT_EQ(network->shown, 1);
    EXPECT_FALSE(button(r + "Free").interactable()) << "one video at a time";
    network->watched();
    // The reward is looked for only after some frames have run, not directly after the network's
    // call.
    frames(20);
    EXPECT_EQ(level(2), 1);
    EXPECT_EQ(text(r + "Des"), "Next level: Passengers walk 20% faster");
    // A success told again for the same video adds nothing.
    view().item(2)->WatchSuccess(ads->plf);
    EXPECT_EQ(level(2), 1);

    now += 2;  // the next video loaded
    frames(1);
    tap(r + "Free");
    EXPECT_EQ(network->shown, 2);
    // No watched() comes before this close, so the video counts as failed: the level stays at 1
    // and a failure is reported.
    network->listener->RewardedVideoAdClosedEvent();  // closed before its end
    frames(20);
    EXPECT_EQ(level(2), 1);
    now += 2;
    frames(1);
    EXPECT_TRUE(button(r + "Free").interactable()) << "offered again";
    // Each outcome reported from the upgrade's place, 102: watched, then closed early.
    ASSERT_EQ(reports->ads.size(), 2u);
    EXPECT_EQ(std::make_tuple(reports->ads[0].loc, reports->ads[0].type, reports->ads[0].opt),
              std::make_tuple(102, 1, 1));
    EXPECT_EQ(std::make_tuple(reports->ads[1].loc, reports->ads[1].opt), std::make_tuple(102, AdManager::kFailedOpt));

    network->ready = false;
    now += 2;  // the manager asks the network again after a second
    frames(1);
    EXPECT_FALSE(button(r + "Free").interactable());
    // The network is made ready again together with the top level, so the level alone is left as
    // the reason for the disabled button.
    setLegendary(2, data(2).maxLv);
    network->ready = true;
    now += 2;
    frames(1);
    EXPECT_FALSE(button(r + "Free").interactable()) << "at the top level";
}

// Fixture for the tabs of the management screen. The promotion and property views sit on child
// objects of one Management object, so a test can switch tabs and read either view.
class ManagementTabs : public ScreensTest {
protected:
    PropagandaView& campaigns() { return *find("Management/promotion").getComponent<PropagandaView>(); }
    PropertyView& totals() { return *find("Management/property").getComponent<PropertyView>(); }
    const PropagandaData& campaign(int id) { return *GameConfigManager::instance().FindPropaganda(id); }
    float timeLeft() { return domain().propaganda.timeLeft; }
    static constexpr const char* kPromo = "Management/promotion/";
};

// Calls the view's static calculations directly with no screen open, so time and price are checked
// apart from how they are shown.
TEST_F(ManagementTabs, CampaignPriceIsSecondsOfIncomeAndItsTimeGrowsWithLongCampaigns) {
    setLevels(1, 12, 3, 3);
    const BigInteger perSecond = gdm().GetFacilityEarnTotalPerS();
    // With no income every price would be zero and the comparison below would hold for any
    // multiplier.
    ASSERT_GT(perSecond, BigInteger(0));
    // Long Campaigns (legendary 8): 5 minutes a level.
    ASSERT_EQ(GameConfigManager::instance().FindLegendary(8)->valueBase, 5);
    // Each level adds 5 x 60 = 300 seconds: campaign 1 lasts 600, and with two levels 600 + 2 x
    // 300 = 1200. For campaign 5, ten levels account for 3000 of the 6600. A saved level of -4
    // counts as 0 and does not shorten the time.
    const struct {
        int campaign, longCampaigns;
        float seconds;
    } cases[] = {{1, 0, 600}, {1, 2, 1200}, {2, 1, 1200}, {5, 10, 6600}, {1, -4, 600}};
    for (const auto& c : cases) {
        setLegendary(8, c.longCampaigns);
        EXPECT_EQ(PropagandaView::Duration(campaign(c.campaign)), c.seconds) << c.campaign << "/" << c.longCampaigns;
        EXPECT_EQ(PropagandaView::Cost(campaign(c.campaign)),
                  perSecond * BigInteger::Parse(campaign(c.campaign).newCost));
    }
    // A copy is altered, so the shared table stays intact for other tests. A price that is not a
    // number yields no value rather than a price of zero.
    PropagandaData broken = campaign(1);
    broken.newCost = "lots";
    EXPECT_FALSE(PropagandaView::Cost(broken).has_value());
}

TEST_F(ManagementTabs, ACampaignStartsOnlyWithMoreMoneyThanItsPriceAndRunsItsTime) {
    setLevels(1, 12, 3, 3);
    // Two levels of Long Campaigns, which turn the 600 seconds of campaign 1 into the 1200
    // expected below.
    setLegendary(8, 2);
    open("GoTo Propaganda", 0);
    ASSERT_TRUE(shown("Management/promotion"));
    EXPECT_FALSE(shown("Management/panel"));
    EXPECT_TRUE(find("Management/Tabs/Propaganda").getComponent<ui::Toggle>()->isOn());
    EXPECT_EQ(text(std::string(kPromo) + "Title"), "Street Posters");
    EXPECT_EQ(text(std::string(kPromo) + "Add/Text"), "+50% more passengers");
    EXPECT_EQ(text(std::string(kPromo) + "Duration/Text"), Global::TimeFormat(1200));
    const BigInteger price = *campaigns().cost();
    EXPECT_EQ(text(std::string(kPromo) + "Start/Text"), Global::serializeNumber(price));

    domain().currency.money = price;  // exactly the price: enabled, but nothing starts
    frames(1);
    EXPECT_TRUE(button(std::string(kPromo) + "Start").interactable());
    tap(std::string(kPromo) + "Start");
    EXPECT_EQ(timeLeft(), 0.0f);
    EXPECT_EQ(money(), price);

    // One unit more than the price is the smallest balance that starts the campaign, and exactly
    // that unit is left afterwards.
    domain().currency.money = price + BigInteger(1);
    tap(std::string(kPromo) + "Start");
    EXPECT_EQ(money(), BigInteger(1));
    EXPECT_EQ(domain().propaganda.id, 1);
    // A tolerance is needed because time may already have run off the campaign by the time the tap
    // returns.
    EXPECT_NEAR(timeLeft(), 1200.0f, 0.1f);
    EXPECT_FALSE(shown(std::string(kPromo) + "Start"));
    EXPECT_TRUE(shown(std::string(kPromo) + "Running"));
    // About one second of game time. Slightly less than 1199 seconds are then left, and the label
    // shows whole seconds rounded down, 1198.
    frames(50);
    EXPECT_EQ(text(std::string(kPromo) + "Time/Left"), Global::TimeFormat(1198));

    // Another campaign chosen while one runs: shown, but not for sale.
    tap(std::string(kPromo) + "Campaigns/Campaign2");
    EXPECT_EQ(campaigns().index(), 2);
    EXPECT_EQ(text(std::string(kPromo) + "Title"), "TV Commercial");
    EXPECT_FALSE(shown(std::string(kPromo) + "Start"));

    // Less than one frame's worth of time, so the campaign runs out in the next frame and the
    // start button must return for the campaign chosen meanwhile.
    domain().propaganda.timeLeft = 0.01f;
    frames(2);
    EXPECT_TRUE(shown(std::string(kPromo) + "Start"));
    EXPECT_FALSE(shown(std::string(kPromo) + "Running"));
}

TEST_F(ManagementTabs, PropertyTabShowsTheTotalsAndOneRowPerUnlockedFacilityButThePark) {
    // Facilities 4 and 7 join the bus hall, which a new player already owns, and make the three
    // rows. The park is owned too but gets no row.
    setLevels(4, 3, 2, 2);
    setLevels(7, 1, 1, 1);
    open("GoTo Property", 0);
    ASSERT_TRUE(shown("Management/property"));
    EXPECT_EQ(totals().rowCount(), 3u) << "the bus hall, the train station and the snack restaurant";
    EXPECT_EQ(totals().row(0), nullptr) << "never the park";
    for (int id : {1, 4, 7}) EXPECT_NE(totals().row(id), nullptr) << id;
    EXPECT_EQ(text("Management/property/Earn/Value"),
              Global::serializeNumber(gdm().GetTotalEarnTotalPerS() * 60) + "/min");
    EXPECT_EQ(text("Management/property/Passengers/Value"), "6/min");  // the park's passenger flow at level 1

    // The total adds both kinds of queue: 2 + 3 at facility 1 and 4 in a building make 9. It is
    // read after a single frame without leaving the tab.
    game->facilityQueueDic[1] = {2, 3};
    game->buildQueueDic[0][1] = 4;
    frames(1);
    EXPECT_EQ(text("Management/property/Queue/Value"), "9") << "live while the tab shows";

    setLevels(2, 1, 1, 1);  // bought meanwhile: its row joins when the tab shows again
    // Leaving the tab and coming back is what brings in the new row, whereas the queue total above
    // changed while the tab stayed open.
    tap("Management/Tabs/Facility");
    EXPECT_TRUE(shown("Management/panel"));
    EXPECT_FALSE(shown("Management/property"));
    tap("Management/Tabs/Property");
    EXPECT_TRUE(shown("Management/property"));
    EXPECT_EQ(totals().rowCount(), 4u);
}

}  // namespace
