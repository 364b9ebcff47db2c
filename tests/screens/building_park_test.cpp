// The building screen and the park page as a player meets them: build the
// next machine, raise machines (the button is enabled with money equal to the
// cost, but the upgrade needs more), the build row leaves once a building has
// all six, and the park's tracks stop at their caps.
#include "ScreensFixture.h"
#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "screens/LvUpBuildItem.h"
#include "screens/LvUpBuildingView.h"
#include "screens/ParkLvUpItem.h"

using namespace screenstest;

namespace {

class BuildingScreen : public ScreensTest {
protected:
    // Looked up by path on each call, so no test keeps a pointer to the view. The component is
    // dereferenced unchecked: a renamed widget crashes here instead of failing an expectation.
    LvUpBuildingView& screen() { return *find("LvUp Building").getComponent<LvUpBuildingView>(); }
    // Ends with a slash, as machine() does, so that a child's name can be appended directly.
    const std::string list = "LvUp Building/panel/Scroll/Content/";
    std::string machine(int i) { return list + "machine_" + std::to_string(i) + "/"; }
};

TEST_F(BuildingScreen, ABuildingWithOneMachineOffersTheSecondAndBuildsItWithTheExactPrice) {
    setMachines(0, {1});
    open("GoTo LvUpBuilding", 0);
    ASSERT_NE(screen().buildRow(), nullptr);
    EXPECT_EQ(screen().machineRows(), 1u);
    EXPECT_EQ(text(list + "build_new/Button/Text"), Global::serializeNumber(BigInteger(10000)));
    EXPECT_EQ(text(list + "build_new/Id/Text"), "2");
    EXPECT_EQ(text("LvUp Building/panel/Header/Title"), GameConfigManager::instance().GetBuildData(0).name);

    // One below the price of 10000. setMoney writes the progress record directly, so a frame has
    // to pass before the button's state is read.
    setMoney(9999);
    frames(1);
    EXPECT_FALSE(button(list + "build_new/Button").interactable());
    setMoney(10000);
    frames(1);
    tap(list + "build_new/Button");
    // The exact price is enough here and leaves nothing, whereas a machine upgrade needs more than
    // its cost.
    EXPECT_EQ(money(), BigInteger(0));
    // The vector holds one level per machine, so building appends a 1 and leaves the first machine
    // as it was.
    EXPECT_EQ(gdm().GetBuildingDomainById(0)->childrenlevels, (std::vector<int>{1, 1}));
    EXPECT_EQ(screen().machineRows(), 2u);
    EXPECT_EQ(text(list + "build_new/Button/Text"), Global::serializeNumber(BigInteger(150000)));
    EXPECT_EQ(text(list + "build_new/Id/Text"), "3");
    // The build row stays the last of the list.
    EXPECT_EQ(find("LvUp Building/panel/Scroll/Content").children().back()->name(), "build_new");
}

TEST_F(BuildingScreen, TheSixthMachineRemovesTheBuildRowAlsoForTheNextFullBuilding) {
    setMachines(0, {1, 1, 1, 1, 1});
    setMachines(1, {1, 1, 1, 1, 1, 1});
    open("GoTo LvUpBuilding", 0);
    setMoney(150'000'001);
    frames(1);
    // tap() presses at the widget's place on the screen, and the build row is the last of the
    // list, so the list is scrolled to its end first.
    scrollToEnd("LvUp Building/panel/Scroll");
    tap(list + "build_new/Button");
    EXPECT_EQ(screen().machineRows(), 6u);
    EXPECT_EQ(screen().buildRow(), nullptr);
    sendEvent("Back");
    open("GoTo LvUpBuilding", 1);
    EXPECT_EQ(screen().buildingId(), 1);
    // The row went with building 0's sixth machine, so building 1 opens full with no row left to
    // remove.
    EXPECT_EQ(screen().buildRow(), nullptr);
    // A building with fewer machines gets its build row back and loses the extra rows.
    setMachines(2, {1, 1});
    sendEvent("Back");
    open("GoTo LvUpBuilding", 2);
    EXPECT_EQ(screen().machineRows(), 2u);
    EXPECT_NE(screen().buildRow(), nullptr);
}

TEST_F(BuildingScreen, AMachineUpgradeNeedsMoreMoneyThanItsCost) {
    setMachines(0, {3});
    open("GoTo LvUpBuilding", 0);
    const BigInteger cost = Global::BuildingLvUpCost(0, 0);
    setMoney(*cost.toInt64());
    frames(1);
    // Enabled at equal money, unlike the park's button, so the refusal has to come from the click
    // itself: the tap below leaves both money and level unchanged.
    EXPECT_TRUE(button(machine(0) + "Button").interactable());
    tap(machine(0) + "Button");
    EXPECT_EQ(money(), cost);
    EXPECT_EQ(gdm().GetBuildingLvById(0, 0), 3);

    // The 5 left over after the tap shows that exactly the cost was taken, once.
    setMoney(*cost.toInt64() + 5);
    frames(1);
    // Both texts are read before the tap, because the wave count below depends on which of them
    // the upgrade changes.
    const std::string price = text("LvUp Building/panel/Stats/Price/num");
    const std::string service = text("LvUp Building/panel/Stats/Service/num");
    tap(machine(0) + "Button");
    EXPECT_EQ(money(), BigInteger(5));
    EXPECT_EQ(gdm().GetBuildingLvById(0, 0), 4);
    EXPECT_EQ(text(machine(0) + "Lv/Text"), "4");
    EXPECT_EQ(text("LvUp Building/panel/Stats/Price/num"), Global::serializeNumber(Global::BuildingPrice(0)));
    // One wave for each of the two values that changed.
    const bool priceChanged = price != text("LvUp Building/panel/Stats/Price/num");
    const bool serviceChanged = service != text("LvUp Building/panel/Stats/Service/num");
    EXPECT_TRUE(serviceChanged);
    // The flags add up as 0 or 1: a changed service alone expects one wave, both changed expect
    // two. waves() counts the effect objects still standing, so this has to follow the tap
    // closely.
    EXPECT_EQ(waves(), std::size_t(priceChanged) + std::size_t(serviceChanged));
}

TEST_F(BuildingScreen, MachinePicturesAndTheMaximumLabel) {
    setMachines(0, {100, 35});
    setMachines(2, {100, 35});
    open("GoTo LvUpBuilding", 0);
    EXPECT_TRUE(shown(machine(0) + "Max"));
    EXPECT_FALSE(shown(machine(0) + "Button"));
    EXPECT_FALSE(shown(machine(1) + "Max"));
    // Building 0's picture follows the machine's level: 100 gives picture 9 and 35 gives picture
    // 3.
    EXPECT_EQ(find(machine(0) + "Icon").getComponent<ui::Image>()->picture, "Sprites/BuildIcon/0/9");
    EXPECT_EQ(find(machine(1) + "Icon").getComponent<ui::Image>()->picture, "Sprites/BuildIcon/0/3");
    sendEvent("Back");
    // Building 2's machines always show the building.
    open("GoTo LvUpBuilding", 2);
    EXPECT_EQ(find(machine(0) + "Icon").getComponent<ui::Image>()->picture, "Sprites/BuildIcon/2/0");
    EXPECT_EQ(find(machine(1) + "Icon").getComponent<ui::Image>()->picture, "Sprites/BuildIcon/2/0");
    // The same row, shown again for a building below the maximum, gets its button back.
    sendEvent("Back");
    // Level 20 goes into the first row, which last showed a machine at level 100 with its button
    // hidden.
    setMachines(1, {20});
    open("GoTo LvUpBuilding", 1);
    EXPECT_TRUE(shown(machine(0) + "Button"));
    EXPECT_FALSE(shown(machine(0) + "Max"));
}

TEST_F(BuildingScreen, HoldingAMachineButtonTellsTheStationOnceAfterRelease) {
    setMachines(1, {1});
    open("GoTo LvUpBuilding", 1);
    setMoney(1'000'000'000'000LL);
    int heard = 0;
    // Declared after heard, which the callback captures by reference, so the listener is destroyed
    // first.
    auto listener = ui->events().listen("LvUpBuilding_1", [&](const ui::GameEvent&) { ++heard; });
    frames(1);
    press(machine(0) + "Button");
    // 60 frames of 0.02 s hold the button for 1.2 s. Going from level 1 to at least 5 takes four
    // or more raises in that time, and none of them may send the event yet.
    frames(60);
    EXPECT_GE(gdm().GetBuildingLvById(1, 0), 5);
    EXPECT_EQ(heard, 0);
    release();
    frames(2);
    EXPECT_EQ(heard, 1);
}

TEST_F(BuildingScreen, ClosingReportsEveryMachinesLevel) {
    setMachines(0, {7, 2});
    open("GoTo LvUpBuilding", 0);
    // Drops whatever was logged up to now, so that the single event expected below can only come
    // from closing.
    platform::JavaRuntime::clearCalls();
    sendEvent("Back");
    const auto events = analytics();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "售票大厅升级事件");
    // One entry per machine plus the number of machines, all as strings: levels {7, 2} give "7",
    // "2" and a count of "2".
    EXPECT_EQ(events[0].second,
              (std::map<std::string, std::string>{{"第1个等级", "7"}, {"第2个等级", "2"}, {"总共解锁个数", "2"}}));
}

TEST_F(BuildingScreen, TheQueueBarFollowsTheMachinesQueue) {
    setMachines(0, {10});
    open("GoTo LvUpBuilding", 0);
    // Indexed by building, then by machine; the fixture fills six zeros for each of buildings 0 to
    // 2. The bar picks the new value up on the next frame.
    game->buildQueueDic[0][0] = 2;
    frames(1);
    const auto* bar = find(machine(0) + "Queue").getComponent<ui::ProgressIndicator>();
    EXPECT_FLOAT_EQ(bar->value(), 2.0f);
    // The bar's end is the queue size for level 10, the level set at the start of this test, so
    // the two numbers have to change together.
    EXPECT_FLOAT_EQ(bar->maxValue(), static_cast<float>(Global::BuildingQueueNum(10)));
}

class ParkPage : public ScreensTest {
protected:
    const std::string page = "Park/panel/ParkPage/";
    // The item's index is also its track: items 0, 1 and 2 raise level_1, level_2 and level_3.
    std::string item(int i) { return page + "Items/Item" + std::to_string(i) + "/"; }
};

TEST_F(ParkPage, TracksStopAtTheirCaps) {
    const struct {
        int track, level;
        bool atEnd;
    } cases[] = {{0, Config::Park_Max_Level1, true},
                 {1, Config::Park_Max_Level2_3, true},
                 {2, Config::Park_Max_Level2_3 - 1, false}};
    // Facility 0 is the park. Tracks 0 and 1 start at their caps and track 2 one below, so a
    // single tap can take it to its end.
    setLevels(0, Config::Park_Max_Level1, Config::Park_Max_Level2_3, Config::Park_Max_Level2_3 - 1);
    setMoney(1'000'000'000'000LL);
    open("GoTo Park", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE("track " + std::to_string(c.track));
        EXPECT_EQ(shown(item(c.track) + "Max"), c.atEnd);
        // Button and label exclude each other: a track at its cap shows Max in place of the
        // button.
        EXPECT_EQ(shown(item(c.track) + "Button"), !c.atEnd);
    }
    tap(item(2) + "Button");
    frames(2);
    EXPECT_EQ(gdm().GetFacilityById(0)->level_3, Config::Park_Max_Level2_3);
    EXPECT_TRUE(shown(item(2) + "Max"));
}

TEST_F(ParkPage, RaisingTheCarFlowRewritesItsRateWithOneWave) {
    setLevels(0, 1, 1, 1);
    open("GoTo Park", 0);
    const std::string before = text(page + "Values/Cars/num");
    EXPECT_EQ(before, text(page + "Values/Cars/num"));
    EXPECT_EQ(text(page + "Values/Places/num"), std::to_string(Global::ParkCout()));
    const BigInteger cost = Global::ParkCarUpCost();
    EXPECT_EQ(text(item(1) + "Button/Text"), Global::serializeNumber(cost));
    setMoney(*cost.toInt64());
    frames(1);
    EXPECT_FALSE(button(item(1) + "Button").interactable()) << "money equal to the cost is not enough";
    // One more than the cost is the smallest amount that enables the button.
    setMoney(*cost.toInt64() + 1);
    int heard = 0;
    auto listener = ui->events().listen("LvUpFacility_0", [&](const ui::GameEvent&) { ++heard; });
    frames(1);
    tap(item(1) + "Button");
    frames(1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(gdm().GetFacilityById(0)->level_2, 2);
    EXPECT_NE(text(page + "Values/Cars/num"), before);
    // Only the car flow's number may play a wave, although the page shows other values beside it.
    EXPECT_EQ(waves(), 1u);
    // The parked count follows the game manager every frame.
    game->CarParkCount = 4;
    frames(1);
    EXPECT_EQ(text(page + "Values/Parked/num"), "4");
}

}  // namespace
