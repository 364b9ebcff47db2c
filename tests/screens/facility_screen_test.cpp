// The facility upgrade screen as a player meets it: a tap on a facility opens
// its page, the page shows the stage and the four values, the three upgrade
// items raise the tracks (a click, or held for a burst), and the arrows page
// through the facilities bought.
#include <tuple>

#include "ScreensFixture.h"
#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "screens/FacilityLvUpItem.h"
#include "screens/LvUpFacilityView.h"
#include "screens/Popup_Info.h"
#include "ui/PopupQueue.h"

using namespace screenstest;

namespace {

class FacilityScreen : public ScreensTest {
protected:
    LvUpFacilityView& pager() { return *find("LvUp Facility").getComponent<LvUpFacilityView>(); }
    std::string page(int id) { return "LvUp Facility/panel/facility_" + std::to_string(id) + "/"; }
    std::string item(int id, int idx) { return page(id) + "Items/Item" + std::to_string(idx) + "/"; }
    FacilityLvUpItem& upgrade(int id, int idx) { return *find(item(id, idx)).getComponent<FacilityLvUpItem>(); }
    // Counts game events of one name from now on.
    void listenFor(std::string name) {
        heard = 0;
        listener = ui->events().listen(name, [this](const ui::GameEvent&) { ++heard; });
    }
    int heard = 0;
    ui::GameEvents::Subscription listener;
};

TEST_F(FacilityScreen, ATapOnAFacilityOpensItsPageWithItsStageAndValues) {
    setLevels(1, 3, 2, 1);
    setLevels(2, 1, 0, 0);
    open("GoTo LvUpFacility", 2);
    EXPECT_TRUE(find("LvUp Facility").getComponent<ui::View>()->isVisible());
    EXPECT_EQ(pager().facilityIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(pager().currentIndex(), 1);
    EXPECT_TRUE(shown(page(2)));
    EXPECT_FALSE(shown(page(1)));

    const FacilityData& config = *GameConfigManager::instance().FindFacility(2);
    EXPECT_EQ(text(page(2) + "Header/Title"), config.name);
    EXPECT_EQ(text(page(2) + "Stage/Name"), gdm().GetFacilityCurrentChildIdById(2).name);
    EXPECT_EQ(text(page(2) + "Values/Price/num"), Global::serializeNumber(Global::FacilityPrice(2)));
    // A shop: its own row titles, no seats row.
    EXPECT_EQ(text(page(2) + "Values/Price/title"), TextManager::instance().getString("text_700"));
    EXPECT_FALSE(shown(page(2) + "Values/Seats"));
    EXPECT_TRUE(shown(page(2) + "Values/Queue"));
    EXPECT_EQ(text(page(2) + "Level/Min"), TextManager::instance().getString("text_702") + "1");
    // Each item names its track and shows its cost.
    EXPECT_EQ(text(item(2, 0) + "Title"), config.lvUpName.at(0));
    EXPECT_EQ(text(item(2, 1) + "Button/Text"), Global::serializeNumber(Global::FacilitySeatUpCost(2)));
    EXPECT_TRUE(shown(item(2, 0) + "Icon2"));
    EXPECT_FALSE(shown(item(2, 0) + "Icon"));
}

TEST_F(FacilityScreen, ATransportFacilityShowsSeatsAndItsOwnTitles) {
    setLevels(1, 1, 1, 1);
    open("GoTo LvUpFacility", 1);
    EXPECT_TRUE(shown(page(1) + "Values/Seats"));
    EXPECT_EQ(text(page(1) + "Values/Price/title"), TextManager::instance().getString("text_667"));
    EXPECT_EQ(text(page(1) + "Values/Interval/title"), TextManager::instance().getString("text_684"));
    EXPECT_EQ(text(page(1) + "Values/Seats/num"), std::to_string(Global::FacilitySeat(1)));
    EXPECT_TRUE(shown(item(1, 0) + "Icon"));
}

TEST_F(FacilityScreen, ThePagerWrapsAroundAndTheParkNeverGetsAPage) {
    setLevels(1, 1, 0, 0);
    open("GoTo LvUpFacility", 0);  // the park has no page: the first one opens
    EXPECT_EQ(pager().facilityIds(), (std::vector<int>{1}));
    EXPECT_EQ(pager().currentIndex(), 0);
    tap("LvUp Facility/panel/Next");  // a single page: nothing moves
    EXPECT_EQ(pager().currentIndex(), 0);
    EXPECT_TRUE(shown(page(1)));

    // Bought a moment ago: the facility gets its page at the next opening.
    setLevels(2, 1, 0, 0);
    setLevels(3, 1, 0, 0);
    open("GoTo LvUpFacility", 3);
    EXPECT_EQ(pager().facilityIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pager().currentIndex(), 2);
    tap("LvUp Facility/panel/Next");
    frames(40);
    EXPECT_EQ(pager().currentIndex(), 0);
    EXPECT_TRUE(shown(page(1)));
    EXPECT_FALSE(shown(page(3)));
    tap("LvUp Facility/panel/Prev");
    frames(40);
    EXPECT_EQ(pager().currentIndex(), 2);
    // Leaving a page reports the levels it showed.
    const auto events = analytics();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().first, "短途汽车大厅升级事件");
    EXPECT_EQ(events.front().second,
              (std::map<std::string, std::string>{{"设施等级", "1"}, {"level_2", "0"}, {"level_3", "0"}}));
}

// A page turn keeps the rules' delay before the next page shows, but the card
// is never empty meanwhile: the page left slides away towards the side it is
// left for while the next waits, then the next slides in from the other side.
TEST_F(FacilityScreen, APageTurnShowsOnePageGoingAndTheNextComing) {
    setLevels(1, 1, 0, 0);
    setLevels(2, 1, 0, 0);
    open("GoTo LvUpFacility", 1);
    const auto viewOf = [&](int id) { return find(page(id)).getComponent<ui::View>(); };
    const auto x = [&](int id) { return centre(find(page(id))).x; };
    const float rest = x(1);
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction > 0 ? "forward" : "back");
        const int from = direction > 0 ? 1 : 2, to = direction > 0 ? 2 : 1;
        tap(std::string("LvUp Facility/panel/") + (direction > 0 ? "Next" : "Prev"));
        // Until the delay is over: the page left still drawn and moving off, the next one not yet.
        for (float t = kStep; t < LvUpFacilityChildView::kTurnSeconds - kStep; t += kStep) {
            SCOPED_TRACE(t);
            EXPECT_TRUE(shown(page(from)) && viewOf(from)->alpha() > 0.0f) << "an empty card";
            EXPECT_FALSE(viewOf(to)->alpha() > 0.0f && shown(page(to))) << "the next page came before the delay";
            frames(1);
        }
        EXPECT_LT((x(from) - rest) * static_cast<float>(direction), 0.0f) << "slides towards the side it is left for";
        frames(40);
        EXPECT_FALSE(shown(page(from)));
        EXPECT_FLOAT_EQ(viewOf(to)->alpha(), 1.0f);
        EXPECT_NEAR(x(to), rest, 0.5f) << "the new page at rest in the card";
    }
    // Closed and opened again, a page comes as the screen's own, not as a turn.
    EXPECT_FLOAT_EQ(viewOf(1)->hideAnimation.duration, LvUpFacilityChildView::kTurnSeconds);
    open("GoTo LvUpFacility", 1);
    EXPECT_LT(viewOf(1)->hideAnimation.duration, LvUpFacilityChildView::kTurnSeconds);
}

// A shop has no seats row: the rows it has close up in the values grid.
TEST_F(FacilityScreen, TheValuesGridLeavesNoHoleWhereARowIsHidden) {
    setLevels(1, 1, 0, 0);
    setLevels(2, 1, 0, 0);
    setLevels(15, 1, 0, 0);
    for (int id : {1, 2, 15}) open("GoTo LvUpFacility", id);
    ui->layout();
    const auto cell = [&](int id, const char* row) { return centre(find(page(id) + "Values/" + row)); };
    // The transport facility's four rows stand in the file's four cells.
    const ui::Vec2 price = cell(1, "Price"), seats = cell(1, "Seats"), queue = cell(1, "Queue");
    EXPECT_FLOAT_EQ(cell(2, "Price").x, price.x);
    EXPECT_FLOAT_EQ(cell(2, "Queue").x, seats.x) << "the shop's queue row moves up beside the price";
    EXPECT_FLOAT_EQ(cell(2, "Queue").y, seats.y);
    EXPECT_FLOAT_EQ(cell(2, "Interval").x, queue.x);
    EXPECT_FLOAT_EQ(cell(2, "Interval").y, queue.y);
    EXPECT_FLOAT_EQ(cell(15, "Seats").x, seats.x) << "the filling station hides its queue row instead";
    EXPECT_FLOAT_EQ(cell(15, "Interval").x, queue.x);
    EXPECT_FLOAT_EQ(cell(15, "Interval").y, queue.y);
}

TEST_F(FacilityScreen, AnUpgradeNeedsMoreMoneyThanItsCost) {
    setLevels(1, 1, 0, 0);
    open("GoTo LvUpFacility", 1);
    const BigInteger cost = Global::FacilityLvUpCost(1);
    setMoney(*cost.toInt64());
    frames(1);
    EXPECT_FALSE(button(item(1, 0) + "Button").interactable());
    upgrade(1, 0).OnClick();  // even pressed by hand, nothing is spent
    EXPECT_EQ(money(), cost);
    EXPECT_EQ(gdm().GetFacilityById(1)->level_1, 1);
    EXPECT_EQ(effectObjects("ClickEF"), 1u);

    setMoney(*cost.toInt64() + 1);
    listenFor("LvUpFacility_1");
    frames(1);
    EXPECT_TRUE(button(item(1, 0) + "Button").interactable());
    tap(item(1, 0) + "Button");
    EXPECT_EQ(money(), BigInteger(1));
    EXPECT_EQ(gdm().GetFacilityById(1)->level_1, 2);
    EXPECT_EQ(upgrade(1, 0).level(), 2);
    EXPECT_EQ(text(item(1, 0) + "Button/Text"), Global::serializeNumber(Global::FacilityLvUpCost(1)));
    EXPECT_EQ(sounds.played.back(), "Tap");
    // The station hears of it on the frame after the click, once.
    frames(2);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(text(page(1) + "Level/Min"), TextManager::instance().getString("text_702") + "2");
    EXPECT_EQ(text(page(1) + "Values/Price/num"), Global::serializeNumber(Global::FacilityPrice(1)));
    EXPECT_GE(waves(), 1u);
}

TEST_F(FacilityScreen, HoldingTheButtonRepeatsFasterUntilTheMoneyRunsOut) {
    setLevels(1, 1, 0, 0);
    open("GoTo LvUpFacility", 1);
    setMoney(1'000'000'000'000LL);
    listenFor("LvUpFacility_1");
    frames(1);
    press(item(1, 0) + "Button");
    frames(24);  // 0.48 s: not yet
    EXPECT_EQ(gdm().GetFacilityById(1)->level_1, 1);
    frames(2);  // past 0.5 s: the first repeat
    EXPECT_EQ(gdm().GetFacilityById(1)->level_1, 2);
    frames(13);  // 0.26 s later: the second (0.255 s after the first)
    EXPECT_EQ(gdm().GetFacilityById(1)->level_1, 3);
    frames(20);
    const int held = gdm().GetFacilityById(1)->level_1;
    EXPECT_GE(held, 6);
    EXPECT_EQ(heard, 0) << "the station hears of a burst after it";
    EXPECT_TRUE(upgrade(1, 0).isButtonDown());

    // Out of money while still held: the repeats end, the station hears at once.
    setMoney(0);
    frames(20);
    EXPECT_FALSE(upgrade(1, 0).isButtonDown());
    EXPECT_EQ(heard, 1);
    release();
    frames(2);
    EXPECT_EQ(gdm().GetFacilityById(1)->level_1, held);
    EXPECT_EQ(heard, 1);
}

// An item takes its track's level when its page is made (on the first opening).
TEST_F(FacilityScreen, TracksEndAtTheirCaps) {
    const std::tuple<int, int, int, int, bool> cases[] = {
        // facility, track, level_2, level_3, at its end
        {3, 1, Config::Facility_SM_Max_Level2, 0, true},  // the supermarket's seats stop early
        {6, 1, Config::Facility_SM_Max_Level2, 0, false},  {1, 1, Config::Facility_Max_Level2, 0, true},
        {2, 1, Config::Facility_Max_Level2 - 1, 0, false}, {4, 2, 0, Config::Facility_Max_Level3, true},
        {5, 2, 0, Config::Facility_Max_Level3 - 1, false},
    };
    setMoney(1'000'000'000'000LL);
    for (const auto& [id, track, l2, l3, atEnd] : cases) setLevels(id, 1, l2, l3);
    for (const auto& [id, track, l2, l3, atEnd] : cases) {
        SCOPED_TRACE("facility " + std::to_string(id) + " track " + std::to_string(track));
        open("GoTo LvUpFacility", id);
        EXPECT_EQ(shown(item(id, track) + "Max"), atEnd);
        EXPECT_EQ(shown(item(id, track) + "Button"), !atEnd);
    }
    // A click at the end spends nothing.
    const BigInteger before = money();
    upgrade(3, 1).LvUp();
    EXPECT_EQ(money(), before);
    EXPECT_EQ(gdm().GetFacilityById(3)->level_2, Config::Facility_SM_Max_Level2);
}

TEST_F(FacilityScreen, TheLastStageFillsTheBarAndEndsTrackZero) {
    const FacilityData& config = *GameConfigManager::instance().FindFacility(1);
    const FacilityChild& last = config.children.back();
    ASSERT_EQ(last.maxLv, -1);
    setLevels(1, last.minLv, 0, 0);
    setMoney(1'000'000'000'000LL);
    open("GoTo LvUpFacility", 1);
    EXPECT_TRUE(shown(item(1, 0) + "Max"));
    EXPECT_EQ(text(page(1) + "Level/Max"), TextManager::instance().getString("text_703"));
    const auto* bar = find(page(1) + "Level/Bar").getComponent<ui::ProgressIndicator>();
    EXPECT_FLOAT_EQ(bar->normalizedValue(), 1.0f);
    EXPECT_FALSE(shown(page(1) + "Stage/Add"));
}

TEST_F(FacilityScreen, CrossingIntoANewStagePlaysTheLevelUpSound) {
    const FacilityData& config = *GameConfigManager::instance().FindFacility(1);
    const int edge = config.children.front().maxLv;
    ASSERT_GT(edge, 1);
    setLevels(1, edge - 1, 0, 0);
    setMoney(1'000'000'000'000LL);
    open("GoTo LvUpFacility", 1);
    const std::size_t before = sounds.played.size();
    tap(item(1, 0) + "Button");
    EXPECT_EQ(sounds.played.size() - before, 3u);  // the button's click, LvUp and Tap
    EXPECT_EQ(sounds.count("LvUp"), 1u);
    tap(item(1, 0) + "Button");
    EXPECT_EQ(sounds.played.size() - before, 5u);  // the click and Tap only
    EXPECT_EQ(sounds.count("LvUp"), 1u);
    frames(40);
    EXPECT_TRUE(find(page(1) + "Level/Bar/Spark").activeSelf());
}

TEST_F(FacilityScreen, ThePagesInfoButtonListsTheFacilitysStages) {
    setLevels(1, 1, 0, 0);
    setLevels(2, 1, 0, 0);
    auto& popups = ui::PopupQueue::canvas("MasterCanvas");
    const std::string rows = "Popup_Info/panel/Scroll/Content";
    const auto stages = [](int id) { return GameConfigManager::instance().FindFacility(id)->children; };
    ASSERT_GT(stages(1).size(), stages(2).size());

    // The bus hall first, then a shop with fewer stages: the rows beyond its own go.
    for (int id : {1, 2}) {
        SCOPED_TRACE("facility " + std::to_string(id));
        open("GoTo LvUpFacility", id);
        tap(page(id) + "Header/Info");
        frames(20);
        EXPECT_EQ(popups.current(), "Popup_Info");
        EXPECT_TRUE(find("Popup_Info").getComponent<ui::View>()->isVisible());
        EXPECT_EQ(text("Popup_Info/panel/Header/Title"), GameConfigManager::instance().FindFacility(id)->name);
        const auto expected = stages(id);
        ASSERT_EQ(find(rows).children().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::string row = rows + "/stage_" + std::to_string(i) + "/";
            EXPECT_EQ(text(row + "title"), std::to_string(expected[i].minLv));
            EXPECT_EQ(find(row + "Icon_bg/Icon").getComponent<ui::Image>()->picture,
                      "Sprites/FacilityChildren/child_" + std::to_string(id) + "/" + std::to_string(i));
        }
        EXPECT_EQ(text(rows + "/stage_0/add/add_text"), "+0%");
        EXPECT_EQ(text(rows + "/stage_1/add/add_text"), id == 1 ? "+20%" : "+35%");
        // The popup closes on its own button and leaves the page open beneath it.
        tap("Popup_Info/panel/Header/Close");
        frames(20);
        EXPECT_FALSE(popups.isAnyPopupVisible());
        EXPECT_TRUE(shown(page(id)));
        sendEvent("Back");
    }
}

}  // namespace
