// The shop and the main screen's offer column, played in a whole game run
// (the shipped screens, the purchase rules, the desktop store paying at
// once): tabs opened by name, the offer column's choice and order, a tap
// opening the shop at the product's tab, and a purchase laying the column out
// again and marking the shop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/UiNames.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"
#include "flow/GameSession.h"
#include "flow/PurchaseConfig.h"
#include "platform/DesktopNative.h"
#include "progress/GameDataManager.h"
#include "screens/MainMenuleftBTgroup.h"
#include "screens/Popup_shop.h"
#include "screens/ScreenWidgetKinds.h"
#include "screens/ShopTabs.h"
#include "ui/Button.h"
#include "ui/DrawList.h"
#include "ui/PopupQueue.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

using namespace PassengerOrvellan;
namespace fs = std::filesystem;

namespace {

// Runs a real GameSession for each test over its own temporary folder, with a wall clock the test
// moves by hand. Tests act through pointer taps or through the shop's and column's own methods,
// step the session with frames(), then read the widgets, settings and analytics lines that result.
// The singletons reached through shop(), column() and purchases() are looked up again on each
// call, so nothing here holds on to an object from a session that start() has replaced, except ui,
// which start() sets anew.
class ShopScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus counter keeps folders apart both between test processes running at once
        // and between the tests inside one process.
        static std::atomic<int> counter{0};
        engine::Log::setEcho(false);
        root_ = fs::temp_directory_path() /
                ("station-shop-screens-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A folder left behind by an earlier process that had the same id would otherwise hand its
        // files to this run.
        fs::remove_all(root_);
        fs::create_directories(root_);
        options.assetsRoot = STATION_TEST_ASSETS;
        options.dataFolder = root_.string();
        options.addWidgetKinds = AddScreenWidgetKinds;
        // The fixture and the session share this one clock, so advancing it in a test moves the
        // date the running game sees.
        clock = std::make_shared<engine::ManualWallClock>(kJanuaryFirst);
        options.wallClock = clock;
        // Comes last because the session is built from options; a field changed afterwards counts
        // only after another start().
        start();
    }
    // A run on a player past the tutorial, in a landscape window.
    void start() {
        // Assigning a new session directly would construct it while the old one is still alive,
        // and both would use the same data folder. The explicit reset ends the old run first. The
        // folder and the clock are kept, so a second start() is a restart, not a fresh player.
        session.reset();
        session = std::make_unique<GameSession>(options);
        GameDataManager::instance().Domain().guideStepId = -1;
        ui = &ui::UserInterface::get();
        ui->setScreenSize({1280.0f, 720.0f});
        frames(3);
    }
    void TearDown() override {
        // The session ends before its data folder is deleted, so the run never loses the folder
        // while it is still going.
        session.reset();
        fs::remove_all(root_);
    }

    // A frame is 0.02 seconds of game time: frames(20) gives a popup 0.4 seconds to open or close,
    // frames(60) makes 1.2 seconds. The manual wall clock is moved separately.
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame(0.02f);
    }
    // A wrong canvas or path is recorded as a failure with the full path, but ADD_FAILURE does not
    // leave the function. A placeholder object is therefore returned, so the caller still gets a
    // valid reference.
    engine::SceneObject& widget(const char* canvas, const std::string& path) {
        engine::SceneObject* root = engine::findObject(canvas);
        engine::SceneObject* o = root ? root->findChild(path) : nullptr;
        if (!o) {
            ADD_FAILURE() << "no widget " << canvas << "/" << path;
            return engine::createObject("none");
        }
        return *o;
    }
    engine::SceneObject& shopWidget(const std::string& path) { return widget("MasterCanvas", "Popup_shop/" + path); }
    engine::SceneObject& hud(const std::string& path) { return widget("MainCanvas", path); }
    // Lays out first so that the rectangle is current, then presses and releases at its centre.
    // The tap goes in as pointer input instead of calling the button, so a tap on a disabled
    // button is a real check that nothing happens. The two frames afterwards let the result reach
    // the screen.
    void tap(engine::SceneObject& o) {
        ui->layout();
        const ui::Vec2 at = o.getComponent<ui::RectTransform>()->screenRect().center();
        ui->pointerDown(-1, at);
        ui->pointerUp(-1, at);
        frames(2);
    }
    ui::Button& buttonOf(engine::SceneObject& o) {
        auto* b = o.getComponent<ui::Button>();
        EXPECT_NE(b, nullptr) << o.name();
        return *b;
    }
    // Compares the text's key and not its wording, so the checks do not depend on the language. A
    // button without a label text gives an empty string.
    std::string labelKey(engine::SceneObject& o) {
        const ui::Text* t = buttonOf(o).labelText();
        return t ? t->textKey() : std::string();
    }
    Popup_shop& shop() { return *Popup_shop::Find(); }
    MainMenuleftBTgroup& column() { return *MainMenuleftBTgroup::instance(); }
    PurchaseConfig& purchases() { return *PurchaseConfig::instance(); }
    bool shopShown() { return ui::PopupQueue::canvas(UiNames::Popup::Canvas).isVisible(UiNames::Popup::Shop); }
    // The views under the shop's content that show now.
    std::vector<std::string> shownTabViews() {
        // Callers compare the whole list with a single name, so a second view left active fails as
        // surely as a missing one.
        std::vector<std::string> out;
        for (const engine::SceneObject* v : shopWidget("Content").children())
            if (v->activeSelf()) out.push_back(v->name());
        return out;
    }
    // The offer column's product buttons shown now, top to bottom.
    std::vector<std::string> shownOffers() {
        // FirstBT is left out because it is the featured offer, which is chosen by other rules and
        // checked on its own.
        std::vector<std::string> out;
        for (const engine::SceneObject* b : hud("MainMenu/Offers").children())
            if (b->activeSelf() && b->name() != "FirstBT") out.push_back(b->name());
        return out;
    }
    // Matches the event's name as a quoted JSON field, so an event whose name merely begins the
    // same way is not picked up. Lines add up during a run, which is why callers look at the last
    // one or compare the count before and after.
    std::vector<std::string> analytics(const std::string& event) {
        std::vector<std::string> out;
        for (const auto& line : platform::DesktopNative::analyticsLines())
            if (line.find("\"name\":\"" + event + "\"") != std::string::npos) out.push_back(line);
        return out;
    }
    // Nothing owned, no card running, no gift waiting.
    void ownNothing() {
        // Goes by the prefix of the stored key, so a setting added to intSettings() under that
        // prefix is cleared too. Only the settings change here: a column already on screen has to
        // be laid out again with Disi().
        for (const IntSetting* s : SettingKeys::intSettings())
            if (std::string_view(s->key).starts_with("PURCHASE_")) s->set(0);
    }
    // Buys through the desktop store, which pays at once in a run that asks no one.
    void buy(int product) {
        ASSERT_TRUE(purchases().Buy(product)) << product;
        frames(10);
    }

    static constexpr std::int64_t kJanuaryFirst = 1798761600;  // 2027-01-01 00:00 UTC
    SessionOptions options;
    std::shared_ptr<engine::ManualWallClock> clock;
    std::unique_ptr<GameSession> session;
    // Not owned, and null until start() has run.
    ui::UserInterface* ui = nullptr;

private:
    fs::path root_;
};

TEST_F(ShopScreens, EachTabOpensByItsNameAndAnUnknownNameOpensTheFirstTabWithALogLine) {
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Shop);
    frames(20);
    ASSERT_TRUE(shopShown());
    for (const ShopTab& tab : ShopTabs::all()) {
        SCOPED_TRACE(std::string(tab.name));
        shop().Topclicked3(tab.name);
        EXPECT_EQ(shop().currentTab(), tab.name);
        EXPECT_EQ(shownTabViews(), std::vector<std::string>{std::string(tab.name)});
        EXPECT_EQ(shopWidget("Header/Title").getComponent<ui::Text>()->textKey(), tab.titleKey);
        // One decoration at most may be on: for a tab with decoration 2, guan2 has to be active
        // and guan1, guan3 and guan4 inactive.
        for (int d = 1; d <= 4; ++d)
            EXPECT_EQ(shopWidget("Header/Deco/guan" + std::to_string(d)).activeSelf(), d == tab.decoration) << d;
        // Only the chosen tab's button is disabled: it marks the tab.
        for (const ShopTab& other : ShopTabs::all())
            EXPECT_EQ(buttonOf(shopWidget("Tabs/" + std::string(other.name) + "BT")).interactable(),
                      other.name != tab.name)
                << other.name;
    }

    engine::Log::Capture log;
    // One letter too many, no name at all, and a real name in the wrong case: names have to match
    // exactly.
    for (const char* wrong : {"yuekaa", "", "NOAD"}) {
        SCOPED_TRACE(wrong);
        // Leaves the first tab before each wrong name. Without this the second and third names
        // would start on the tab they should fall back to, and the check would pass even if
        // nothing happened.
        shop().Topclicked3("manager");
        // Cleared after the move to the manager tab, so only what the wrong name itself logs can
        // satisfy the check below.
        log.clear();
        shop().Topclicked3(wrong);
        EXPECT_EQ(shop().currentTab(), ShopTabs::kFirst);
        EXPECT_EQ(shownTabViews(), std::vector<std::string>{"dimand"});
        EXPECT_TRUE(log.contains("no tab \"" + std::string(wrong) + "\"")) << "said once in the log";
    }

    // A tap on a tab button chooses it; the diamond tab chosen inside the shop wears the fourth decoration.
    tap(shopWidget("Tabs/supergateBT"));
    EXPECT_EQ(shownTabViews(), std::vector<std::string>{"supergate"});
    tap(shopWidget("Tabs/dimandBT"));
    EXPECT_EQ(shownTabViews(), std::vector<std::string>{"dimand"});
    EXPECT_TRUE(shopWidget("Header/Deco/guan4").activeSelf());

    // Opened by the shop button, the shop shows its first tab again.
    tap(shopWidget("Header/Close"));
    frames(20);
    EXPECT_FALSE(shopShown());
    tap(hud("MainMenu/BottomGroup/Shop/Button"));
    frames(20);
    EXPECT_TRUE(shopShown());
    EXPECT_EQ(shop().currentTab(), "dimand");
}

TEST_F(ShopScreens, TheCardsShowTheStoresPricesAndABuyMarksTheProductOwnedWithItsTabMovedLast) {
    ownNothing();
    // The shop has not been shown yet: Topclicked2 opens it at the named tab, whereas Topclicked3
    // is used in these tests to change tabs.
    shop().Topclicked2("tuhao");
    frames(20);
    EXPECT_EQ(shopWidget("Content/tuhao/PriceTag/Text").getComponent<ui::Text>()->text(),
              PurchaseConfig::GetProduct(4)->priceText());
    EXPECT_EQ(shopWidget("Content/tuhao/Was/Text").getComponent<ui::Text>()->text(),
              PurchaseConfig::GetProduct(4)->beforeDiscountText());
    // Read while the tuhao tab is the one showing, so the cards of a tab that is not in front must
    // have their prices filled in as well.
    EXPECT_EQ(shopWidget("Content/dimand/Pack6/Buy/Text").getComponent<ui::Text>()->text(),
              PurchaseConfig::GetProduct(5)->priceText())
        << "the 14000 diamonds";
    const auto pages = analytics("Iap_Page_Enter");
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages.back().find("Gift_Package"), std::string::npos) << pages.back();

    // Balances are compared as differences from here, so the test does not depend on how many
    // diamonds a new player starts with.
    const int diamonds = GameDataManager::instance().GetDiamond();
    tap(shopWidget("Content/tuhao/Buy"));
    frames(10);
    EXPECT_EQ(GameDataManager::instance().GetDiamond(), diamonds + 14000);
    EXPECT_TRUE(shopWidget("Boughtsuc").activeSelf());
    EXPECT_TRUE(shopWidget("Fistsuc").activeSelf()) << "the first purchase offers the gift";
    // The gift package brings no ads, the super gate and the manager: their tabs are owned too, and go last.
    for (const char* tab : {"tuhao", "supergate", "NOad", "discount", "manager"}) {
        SCOPED_TRACE(tab);
        engine::SceneObject& buyButton = shopWidget("Content/" + std::string(tab) + "/Buy");
        EXPECT_FALSE(buttonOf(buyButton).interactable());
        // The manager tab has its own wording for an owned product; the other four share one key.
        EXPECT_EQ(labelKey(buyButton), std::string(tab) == "manager" ? "text_200031" : "text_200035");
        EXPECT_FALSE(shopWidget("Content/" + std::string(tab) + "/PriceTag").activeSelf());
    }
    // The gem package is not part of the gift package, so it must stay on sale. This catches a
    // purchase that switches off too much.
    EXPECT_TRUE(buttonOf(shopWidget("Content/dimandpack/Buy")).interactable());
    const std::vector<std::string> order = shop().tabOrder();
    // With ten tabs, the two checks of five below cover the whole order: the five owned tabs at
    // the end, the five still for sale in front.
    ASSERT_EQ(order.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(order.end() - 5, order.end()),
              (std::vector<std::string>{"supergate", "NOad", "discount", "tuhao", "manager"}));
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
              (std::vector<std::string>{"dimand", "yueka", "dimandpack", "discountA", "discountB"}));

    // "Bought" stands over the gift; put away, the gift is claimed once: 120 diamonds, then the button
    // says so and stays off.
    tap(shopWidget("Boughtsuc/panel/OK"));
    EXPECT_FALSE(shopWidget("Boughtsuc").activeSelf());
    EXPECT_TRUE(shopWidget("Fistsuc").activeSelf());
    tap(shopWidget("Fistsuc/panel/Claim"));
    EXPECT_EQ(GameDataManager::instance().GetDiamond(), diamonds + 14000 + 120);
    EXPECT_FALSE(buttonOf(shopWidget("Fistsuc/panel/Claim")).interactable());
    EXPECT_EQ(labelKey(shopWidget("Fistsuc/panel/Claim")), "text_200037");
    // The second tap lands on the disabled button, so the total must stay at 14000 + 120 = 14120
    // above the starting balance.
    tap(shopWidget("Fistsuc/panel/Claim"));
    EXPECT_EQ(GameDataManager::instance().GetDiamond(), diamonds + 14000 + 120);

    // A later purchase shows its "bought" popup but no gift, and a diamond pack no popup at all.
    tap(shopWidget("Fistsuc/panel/Close"));
    shop().Topclicked3("dimand");
    tap(shopWidget("Content/dimand/Pack1/Buy"));
    frames(10);
    EXPECT_FALSE(shopWidget("Boughtsuc").activeSelf());
    EXPECT_FALSE(shopWidget("Fistsuc").activeSelf());
}

TEST_F(ShopScreens, TheMonthCardTabShowsACardRunningWithTodaysDiamondsToClaimOnce) {
    ownNothing();
    shop().Topclicked2("yueka");
    frames(20);
    EXPECT_TRUE(shopWidget("Content/yueka/Card0/Buy").activeSelf());
    EXPECT_FALSE(shopWidget("Content/yueka/Card0/Claim").activeSelf());
    tap(shopWidget("Content/yueka/Card0/Buy"));
    frames(10);
    // What came of it stands over the shop until put away: bought, then the first-purchase gift.
    ASSERT_TRUE(shopWidget("Boughtsuc").activeSelf());
    tap(shopWidget("Boughtsuc/panel/OK"));
    ASSERT_TRUE(shopWidget("Fistsuc").activeSelf());
    tap(shopWidget("Fistsuc/panel/Close"));
    EXPECT_FALSE(shopWidget("Fistsuc").activeSelf());
    EXPECT_TRUE(shopWidget("Content/yueka/Card0/Running").activeSelf());
    EXPECT_FALSE(shopWidget("Content/yueka/Card0/Buy").activeSelf());
    // The same object is tapped again after the claim and on the next day, so the shop has to
    // switch this button on and off, not replace it.
    engine::SceneObject& claim = shopWidget("Content/yueka/Card0/Claim");
    ASSERT_TRUE(claim.activeSelf());
    EXPECT_TRUE(buttonOf(claim).interactable()) << "the first claim is open right after the purchase";
    // Read after the purchase, so diamonds the card may bring when bought do not mix with the
    // daily claim.
    const int diamonds = GameDataManager::instance().GetDiamond();
    tap(claim);
    EXPECT_EQ(GameDataManager::instance().GetDiamond(), diamonds + MonthCards::kCommonDaily);
    EXPECT_FALSE(buttonOf(claim).interactable());
    EXPECT_EQ(labelKey(claim), "text_200037");
    tap(claim);
    EXPECT_EQ(GameDataManager::instance().GetDiamond(), diamonds + MonthCards::kCommonDaily) << "once a day";
    // The super card is still for sale beside it.
    EXPECT_TRUE(shopWidget("Content/yueka/Card1/Buy").activeSelf());
    EXPECT_FALSE(shopWidget("Content/yueka/Card1/Running").activeSelf());

    // The next day the claim opens again; claimed, a day fewer is left.
    const std::string daysBefore = shopWidget("Content/yueka/Card0/Days").getComponent<ui::Text>()->text();
    // The run starts at midnight on 1 January, so this lands exactly on 2 January, the next
    // calendar day.
    clock->advance(std::chrono::hours(24));
    // 60 frames of 0.02 seconds are 1.2 seconds, enough for that look to happen at least once.
    frames(60);  // the shop looks at the date once a second
    ASSERT_TRUE(buttonOf(claim).interactable());
    tap(claim);
    EXPECT_EQ(GameDataManager::instance().GetDiamond(), diamonds + 2 * MonthCards::kCommonDaily);
    // Only asks that the text has changed, because its wording around the number depends on the
    // language.
    EXPECT_NE(shopWidget("Content/yueka/Card0/Days").getComponent<ui::Text>()->text(), daysBefore);

    // Past its month the card ends: the shop says so and sells it again.
    clock->advance(std::chrono::hours(24 * 40));
    // Going to another tab and back makes the shop lay the card tab out again. The two frames that
    // follow are only 0.04 seconds, too short to rely on the once-a-second look at the date.
    shop().Topclicked3("supergate");
    shop().Topclicked3("yueka");
    frames(2);
    EXPECT_TRUE(shopWidget("yuekaend").activeSelf());
    tap(shopWidget("yuekaend/panel/OK"));
    EXPECT_FALSE(shopWidget("yuekaend").activeSelf());
    EXPECT_TRUE(shopWidget("Content/yueka/Card0/Buy").activeSelf());
    EXPECT_FALSE(shopWidget("Content/yueka/Card0/Claim").activeSelf());
}

TEST_F(ShopScreens, TheManagerOfferHiresOnceAndSaysSo) {
    ownNothing();
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Hire);
    frames(20);
    engine::SceneObject& buyButton = widget("MasterCanvas", "Popup_hire/panel/Buy");
    EXPECT_EQ(widget("MasterCanvas", "Popup_hire/panel/Price/Text").getComponent<ui::Text>()->text(),
              PurchaseConfig::GetProduct(2)->priceText());
    ASSERT_TRUE(buttonOf(buyButton).interactable());
    tap(buyButton);
    frames(10);
    EXPECT_EQ(purchases().GetManager(), 1);
    EXPECT_TRUE(widget("MasterCanvas", "Popup_hire/Boughtsuc").activeSelf());
    EXPECT_FALSE(buttonOf(buyButton).interactable());
    EXPECT_EQ(labelKey(buyButton), "text_200031");
    // Here OK closes the whole popup, unlike in the shop, where putting the same message away
    // leaves the shop open.
    tap(widget("MasterCanvas", "Popup_hire/Boughtsuc/panel/OK"));
    frames(20);
    EXPECT_FALSE(ui::PopupQueue::canvas(UiNames::Popup::Canvas).isVisible(UiNames::Popup::Hire));
    // Opened again, it stays hired.
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Hire);
    frames(20);
    // Showing the popup lays it out again, and that must not put the manager back on sale.
    EXPECT_FALSE(buttonOf(buyButton).interactable());
    EXPECT_EQ(labelKey(buyButton), "text_200031");
}

TEST_F(ShopScreens, TheOfferColumnShowsAtMostThreeProductsNotBoughtInItsFixedOrder) {
    using namespace SettingKeys;
    struct Case {
        const char* name;
        std::vector<const IntSetting*> owned;
        std::vector<std::string> shown;
    };
    // With only no ads owned, NOadBT drops out and dimandpackBT moves up into the third place.
    // With the first five owned just two products are left, and the column stays short instead of
    // being filled with owned ones. In the last case the sale has no setting of its own in the
    // list, yet it must be gone too.
    const Case cases[] = {
        {"nothing bought", {}, {"NOadBT", "SupergateBT", "managerBT"}},
        {"no ads (the sale goes too)", {&PURCHASE_NO_AD}, {"SupergateBT", "managerBT", "dimandpackBT"}},
        {"the first five",
         {&PURCHASE_NO_AD, &PURCHASE_SUPER_GATE, &PURCHASE_MANAGER, &PURCHASE_DIAMOND_BAG, &PURCHASE_DISCOUNT_2},
         {"discountABT", "tuhaoBT"}},
        {"only the sale's two left out",
         {&PURCHASE_MANAGER, &PURCHASE_DIAMOND_BAG, &PURCHASE_DISCOUNT_2, &PURCHASE_DISCOUNT_1, &PURCHASE_TUHAO},
         {"NOadBT", "SupergateBT", "discountBT"}},
        {"everything",
         {&PURCHASE_NO_AD, &PURCHASE_SUPER_GATE, &PURCHASE_MANAGER, &PURCHASE_DIAMOND_BAG, &PURCHASE_DISCOUNT_2,
          &PURCHASE_DISCOUNT_1, &PURCHASE_TUHAO},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from nothing owned, since the settings would otherwise carry over from
        // the case before.
        ownNothing();
        for (const IntSetting* s : c.owned) s->set(1);
        // Setting the values does not redraw the column; Disi() reads them and lays it out.
        // Without this call the offers of the previous case would still be showing.
        column().Disi();
        EXPECT_EQ(shownOffers(), c.shown);
        EXPECT_LE(shownOffers().size(), 3u);
    }
}

TEST_F(ShopScreens, TheFeaturedOfferFallsBackToAnOfferNotTakenAndHidesWithBothCardsRunning) {
    using namespace SettingKeys;
    // Owning the gift package owns no ads, the super gate and the manager too (the sale goes with them).
    const std::vector<const IntSetting*> tycoon{&PURCHASE_TUHAO, &PURCHASE_NO_AD, &PURCHASE_SUPER_GATE,
                                                &PURCHASE_MANAGER};
    // Inputs come first: index is the offer asked for, followed by what is owned, running or
    // waiting. Then come the expected results. A featured value of 0 means no product is featured,
    // but the button may still show because a gift is waiting.
    struct Case {
        const char* name;
        int index;
        std::vector<const IntSetting*> owned;
        bool superCard, commonCard, giftReady;
        bool shown;
        int featured;
        const char* exposed;  // the analytics label, "" for none
    };
    // Index 1 is no ads, which already stands in the column below, so the choice falls to 3, the
    // gift package; 0, 11 and -4 end there too. If the gift package is owned the sale, 5, is next.
    // A running super card, 9, gives way to the common card, 10, and with both running there is
    // nothing to feature, so the button hides unless the gift waits.
    const Case cases[] = {
        {"gems package, not shown below", 6, {}, false, false, false, true, 6, ""},
        {"no ads shown below: the gift package", 1, {}, false, false, false, true, 3, "Gift_Package"},
        {"index 0 falls back", 0, {}, false, false, false, true, 3, "Gift_Package"},
        {"index 11 falls back", 11, {}, false, false, false, true, 3, "Gift_Package"},
        {"negative falls back", -4, {}, false, false, false, true, 3, "Gift_Package"},
        {"the sale when the gift package is owned alone",
         0,
         {&PURCHASE_TUHAO},
         false,
         false,
         false,
         true,
         5,
         "Sale_9.99"},
        {"the super card", 9, tycoon, false, false, false, true, 9, "VIP_Monthly_Pass"},
        {"the super card running: the common one", 9, tycoon, true, false, false, true, 10, "Monthly_Pass"},
        {"the common card", 10, tycoon, true, false, false, true, 10, "Monthly_Pass"},
        {"both cards running: no offer", 9, tycoon, true, true, false, false, 0, ""},
        {"both cards running, from index 10", 10, tycoon, true, true, false, false, 0, ""},
        {"both cards running and the gift waiting", 10, tycoon, true, true, true, true, 0, ""},
        {"the gift waiting beside an offer", 6, {}, false, false, true, true, 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownNothing();
        for (const IntSetting* s : c.owned) s->set(1);
        PURCHASE_CHAOKA.set(c.superCard ? 1 : 0);
        PURCHASE_PUKA.set(c.commonCard ? 1 : 0);
        PURCHASE_READYFIRST.set(c.giftReady ? 1 : 0);
        // Taken just before the layout, so the lines of earlier cases do not count towards this
        // one.
        const std::size_t exposedBefore = analytics("Iap_Expose").size();
        // Must be set before Disi(), which makes its choice from it.
        column().CloudIndex = c.index;
        column().Disi();
        EXPECT_EQ(hud("MainMenu/Offers/FirstBT").activeSelf(), c.shown);
        EXPECT_EQ(column().curIndex, c.featured);
        EXPECT_EQ(column().type, c.exposed);
        const auto exposed = analytics("Iap_Expose");
        // Tests the first character: an empty label ends at once and takes the branch where no new
        // line may appear. A named label must add exactly one.
        if (*c.exposed) {
            ASSERT_EQ(exposed.size(), exposedBefore + 1);
            EXPECT_NE(exposed.back().find(c.exposed), std::string::npos) << exposed.back();
        } else {
            EXPECT_EQ(exposed.size(), exposedBefore);
        }
    }
}

TEST_F(ShopScreens, ATapOnTheColumnOpensTheShopAtTheProductsTabAndAPurchaseLaysItOutAgain) {
    ownNothing();
    // Asks for the gem package, which is not among the three buttons below, so FirstBT features it
    // and should lead to the dimandpack tab in the round of taps.
    column().CloudIndex = 6;
    column().Disi();
    ASSERT_EQ(shownOffers(), (std::vector<std::string>{"NOadBT", "SupergateBT", "managerBT"}));

    struct Tap {
        const char* button;
        const char* tab;
        const char* page;
    };
    for (const Tap t : {Tap{"NOadBT", "NOad", "No_Ads"}, Tap{"managerBT", "manager", "Professional_Manager"},
                        Tap{"FirstBT", "dimandpack", "Gems_Package_19.99"}}) {
        SCOPED_TRACE(t.button);
        tap(hud("MainMenu/Offers/" + std::string(t.button)));
        frames(20);
        EXPECT_TRUE(shopShown());
        EXPECT_EQ(shop().currentTab(), t.tab);
        const auto pages = analytics("Iap_Page_Enter");
        ASSERT_FALSE(pages.empty());
        EXPECT_NE(pages.back().find(t.page), std::string::npos) << pages.back();
        // The shop has to be gone before the next round, so that the next tap reaches the column
        // and shopShown() proves that this tap opened it.
        shop().OnClose();
        frames(20);
    }

    // No ads bought in the shop: the column moves up, the sale goes with it, and the gift waits.
    shop().Topclicked2("NOad");
    frames(20);
    tap(shopWidget("Content/NOad/Buy"));
    frames(10);
    // No Disi() is called here: the purchase itself has to lay the column out again.
    EXPECT_EQ(shownOffers(), (std::vector<std::string>{"SupergateBT", "managerBT", "dimandpackBT"}));
    EXPECT_EQ(column().curIndex, 3) << "the gems package shows below now: the gift package is featured";
    shop().OnClose();
    frames(20);

    // With nothing left to feature but the waiting gift, the featured button opens the gift's popup.
    for (const IntSetting* s :
         {&SettingKeys::PURCHASE_TUHAO, &SettingKeys::PURCHASE_SUPER_GATE, &SettingKeys::PURCHASE_MANAGER,
          &SettingKeys::PURCHASE_CHAOKA, &SettingKeys::PURCHASE_PUKA})
        s->set(1);
    // These settings are written directly, without a purchase, so the column has to be told to
    // look at them. The gift still waiting comes from the no ads purchase above, which was never
    // claimed.
    column().Disi();
    ASSERT_EQ(column().curIndex, 0);
    ASSERT_TRUE(hud("MainMenu/Offers/FirstBT").activeSelf());
    tap(hud("MainMenu/Offers/FirstBT"));
    frames(20);
    EXPECT_TRUE(ui::PopupQueue::canvas(UiNames::Popup::Canvas).isVisible(UiNames::Popup::Firstpack));
    const int diamonds = GameDataManager::instance().GetDiamond();
    tap(widget("MasterCanvas", "Popup_Firstpack/panel/Claim"));
    EXPECT_EQ(GameDataManager::instance().GetDiamond(), diamonds + Products::kFirstPackDiamonds);
    // Again without Disi(): claiming the gift must itself take the button away.
    EXPECT_FALSE(hud("MainMenu/Offers/FirstBT").activeSelf()) << "nothing is left to offer";
}

// Walks up from the object through its parents and counts the object itself as inside. A null
// ancestor never matches, because the walk stops before comparing null.
bool inside(const engine::SceneObject& o, const engine::SceneObject* ancestor) {
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Every tab of the shop and every small popup, in a landscape and a portrait
// window and in three languages: all inside the window, readable, fitting.
TEST_F(ShopScreens, EveryShopScreenFitsTheWindowWithReadableText) {
    // An empty tab marks a popup that has no tabs to choose from.
    struct Screen {
        std::string_view popup, tab;
    };
    std::vector<Screen> screens;
    for (const ShopTab& tab : ShopTabs::all()) screens.push_back({UiNames::Popup::Shop, tab.name});
    for (std::string_view p :
         {UiNames::Popup::Hire, UiNames::Popup::Quickshop, UiNames::Popup::Supergate, UiNames::Popup::Legendpack,
          UiNames::Popup::Dimandpack, UiNames::Popup::Shopicon, UiNames::Popup::Restore, UiNames::Popup::Firstpack})
        screens.push_back({p, {}});
    using engine::SystemLanguage;
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::Russian, SystemLanguage::ChineseSimplified}) {
        // The language is an option of the session, so each one needs a new start(). That also
        // puts the window back to 1280 by 720, which is why the sizes are set afterwards.
        options.systemLanguage = language;
        start();
        for (const ui::Vec2 window : {ui::Vec2{1280, 720}, ui::Vec2{450, 800}}) {
            ui->setScreenSize(window);
            for (const Screen& s : screens) {
                SCOPED_TRACE(std::to_string(static_cast<int>(language)) + " " + std::to_string(int(window.x)) + " " +
                             std::string(s.popup) + " " + std::string(s.tab));
                ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(s.popup);
                // Show() alone leaves the choice of tab to the shop, so the wanted one is chosen
                // after it, before the frames that let the popup open.
                if (!s.tab.empty()) shop().Topclicked3(s.tab);
                frames(20);
                // Positions have to be worked out before collect() copies them into the draw list;
                // otherwise the checks could read the rectangles of the previous screen or window
                // size.
                ui->layout();
                ui::DrawList list;
                ui->collect(list);
                const engine::SceneObject* popup = engine::findObject("MasterCanvas")->findChild(s.popup);
                int texts = 0;
                for (const ui::DrawItem& item : list.items) {
                    // Fully transparent items and those scrolled out of their clip are not seen by
                    // the player, so their place and size do not matter.
                    if (item.color.a <= 0.0f || item.rect.intersect(item.clip).empty()) continue;
                    // The list holds everything drawn, including the main screen beneath. Only
                    // graphics belonging to this popup are judged, and an item without a graphic
                    // cannot be traced to one.
                    if (!item.graphic || !inside(item.graphic->sceneObject(), popup)) continue;
                    const std::string what = item.graphic ? item.graphic->sceneObject().name() : "?";
                    // Half a pixel of rounding is allowed on each side: in the window 450 wide, a
                    // right edge at 450.5 still passes and 451 does not.
                    EXPECT_TRUE(item.rect.x >= -0.5f && item.rect.y >= -0.5f && item.rect.right() <= window.x + 0.5f &&
                                item.rect.bottom() <= window.y + 0.5f)
                        << what << " reaches out of the window";
                    if (item.kind != ui::DrawKind::Text || item.text.empty()) continue;
                    ++texts;
                    // Stands for a minimum of 12 pixels, with a little room for floating-point
                    // error after scaling.
                    EXPECT_GE(item.fontSize, 11.99f) << what << " \"" << item.text << "\"";
                    // The cast gives null for a graphic that is not a ui::Text, and such an item
                    // is not asked whether it overflows.
                    const auto* text = dynamic_cast<const ui::Text*>(item.graphic);
                    EXPECT_FALSE(text && text->overflows()) << what << " \"" << item.text << "\" does not fit";
                }
                // If the popup had not opened, the loop would have found nothing to check and
                // passed, so at least three texts must have been seen.
                EXPECT_GT(texts, 2) << "the popup shows";
                // Closed and given time to go, so the next screen is measured without this one
                // still open.
                ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(s.popup);
                frames(20);
            }
        }
    }
}

}  // namespace
