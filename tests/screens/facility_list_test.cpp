// The facility list: facilities are bought one after another in the
// configuration's order, the park is always owned, and buying one spends its
// price, tells the station and returns to the main screen.
#include "ScreensFixture.h"
#include "content/GameConfigManager.h"
#include "economy/Global.h"
#include "screens/FacilityView.h"
#include "ui/NavigationGraph.h"

using namespace screenstest;

namespace {

class FacilityList : public ScreensTest {
protected:
    FacilityView& list() { return *find("Management").getComponent<FacilityView>(); }
    std::string row(int id) { return "Management/panel/Scroll/Content/facility_" + std::to_string(id) + "/"; }
    // The ids in the configuration's order.
    std::vector<int> order() {
        std::vector<int> ids;
        for (const auto& f : GameConfigManager::instance().Config().FacilityConfig) ids.push_back(f.id);
        return ids;
    }
    void lock(int id) { gdm().GetFacilityById(id)->isLock = true; }
};

TEST_F(FacilityList, RowsShowBuyOwnedOrWaitingByTheFacilityBefore) {
    const auto ids = order();
    ASSERT_GE(ids.size(), 6u);
    for (std::size_t i = 1; i < ids.size(); ++i) lock(ids[i]);
    setLevels(ids[1], 1, 0, 0);  // owned, after the park
    setLevels(ids[3], 1, 0, 0);  // owned although the one before is not
    sendEvent("GoTo Facility");
    ASSERT_EQ(list().rows().size(), ids.size());
    const struct {
        int id;
        bool buy, owned, waiting;
    } cases[] = {
        {ids[0], false, true, false},  // the park
        {ids[1], false, true, false},  // the one before owned, this owned
        {ids[2], true, false, false},  // the one before owned, this locked
        {ids[3], false, true, false},  // the one before locked, this owned
        {ids[4], true, false, false},  // the one before owned again: for sale
        {ids[5], false, false, true},  // both locked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("facility " + std::to_string(c.id));
        EXPECT_EQ(shown(row(c.id) + "Button"), c.buy);
        EXPECT_EQ(shown(row(c.id) + "Owned"), c.owned);
        EXPECT_EQ(shown(row(c.id) + "Waiting"), c.waiting);
    }
    const FacilityData& third = GameConfigManager::instance().Config().FacilityConfig[2];
    EXPECT_EQ(text(row(ids[2]) + "Title"), third.name);
    EXPECT_EQ(text(row(ids[2]) + "Button/Text"), Global::serializeNumber(third.newCost));
}

TEST_F(FacilityList, BuyingTheNextFacilitySpendsItsPriceAndReturnsToTheStation) {
    const auto ids = order();
    for (std::size_t i = 2; i < ids.size(); ++i) lock(ids[i]);
    sendEvent("GoTo Facility");
    const int next = ids[2];
    const BigInteger price = BigInteger::Parse(GameConfigManager::instance().Config().FacilityConfig[2].newCost);
    setMoney(*price.toInt64());
    frames(1);
    EXPECT_FALSE(button(row(next) + "Button").interactable());
    list().row(next)->OnClick();  // equal money: nothing bought
    EXPECT_TRUE(gdm().IsLockFacilityById(next));

    setMoney(*price.toInt64() + 7);
    int heard = 0;
    auto listener = ui->events().listen("LvUpFacility_" + std::to_string(next), [&](const ui::GameEvent&) { ++heard; });
    frames(1);
    tap(row(next) + "Button");
    EXPECT_FALSE(gdm().IsLockFacilityById(next));
    EXPECT_EQ(money(), BigInteger(7));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ui->findGraph("TransportGraphController")->current(), "MainMenu");
    frames(40);
    EXPECT_FALSE(find("Management").getComponent<ui::View>()->isVisible());
    // Shown again, the row is owned and the next one is for sale.
    sendEvent("GoTo Facility");
    EXPECT_TRUE(shown(row(next) + "Owned"));
    EXPECT_TRUE(shown(row(ids[3]) + "Button"));
}

}  // namespace
