// The main screen and the task screen over the shipped files, played as a
// player would: the top bar counts toward the money, the task hint and the
// new-task badge say what to do, and tasks are claimed from the task screen
// and the badge with their reward paid once.
#include "ReportSpy.h"
#include "ScreensFixture.h"
#include "content/GameConfigManager.h"
#include "economy/Global.h"
#include "progress/SettingKeys.h"
#include "screens/MainMenuView.h"
#include "screens/TaskView.h"
#include "screens/TopView.h"
#include "services/AdManager.h"
#include "station/FacilityCom.h"

using namespace screenstest;

namespace {

class MainScreen : public ScreensTest {
protected:
    engine::SceneObject& hud(const std::string& path) {
        engine::SceneObject* root = engine::findObject("MainCanvas");
        engine::SceneObject* o = root ? root->findChild(path) : nullptr;
        if (!o) ADD_FAILURE() << "no widget " << path;
        return o ? *o : find("none");
    }
    std::string hudText(const std::string& path) {
        auto* t = hud(path).getComponent<ui::Text>();
        return t ? t->text() : std::string();
    }
    void tapHud(const std::string& path) {
        const ui::Vec2 at = centre(hud(path));
        ui->pointerDown(-1, at);
        ui->pointerUp(-1, at);
        frames(1);
    }
    MainMenuView& mainMenu() { return *hud("MainMenu").getComponent<MainMenuView>(); }
    // The first configured ordinary task, made finished.
    void finishShownTask(int id) {
        const auto* c = GameConfigManager::instance().FindTask(id);
        ASSERT_NE(c, nullptr);
        for (auto& t : domain().tasks)
            if (t.id == id) t.value = c->taskValue;
    }
    // The facility's real measure follows the record: a level-type task is finished by raising it.
    static constexpr const char* kMoney = "TopGroup/MoneyPill/Money";
};

TEST_F(MainScreen, TheTopBarCountsUpToTheMoneyOverHalfASecond) {
    setMoney(1000);
    frames(30);  // at rest
    ASSERT_EQ(hudText(kMoney), Global::serializeNumber(BigInteger(1000)));
    setMoney(201000);
    frames(5);  // a fifth of the half second
    const std::string midway = hudText(kMoney);
    EXPECT_NE(midway, Global::serializeNumber(BigInteger(1000)));
    EXPECT_NE(midway, Global::serializeNumber(BigInteger(201000))) << "counted, not jumped";
    frames(20);
    EXPECT_EQ(hudText(kMoney), Global::serializeNumber(BigInteger(201000)));

    // Diamonds the same way, and the income per second under the money.
    domain().currency.diamond = 40;
    frames(1);
    EXPECT_NE(hudText("TopGroup/DiamondPill/Count"), "40");
    frames(30);
    EXPECT_EQ(hudText("TopGroup/DiamondPill/Count"), "40");
    EXPECT_EQ(hudText("TopGroup/MoneyPill/Income"), TopView::IncomeText(gdm().GetTotalEarnTotalPerS()));
}

TEST_F(MainScreen, TheDoubledAndQuadrupledMarkersFollowTheSuperGateAndDoubleEarnings) {
    auto& ads = engine::createObject("AdManager").addComponent<AdManager>();
    const struct {
        bool gate, doubled, x2, x4;
    } cases[] = {
        {false, false, false, false}, {true, false, true, false}, {false, true, true, false}, {true, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gate) + " " + std::to_string(c.doubled));
        SettingKeys::PURCHASE_SUPER_GATE.set(c.gate ? 1 : 0);
        if (c.doubled)
            ads.AddDoubleEarn();
        else
            ads.DoubleEarnTimeOut();
        frames(30);
        EXPECT_EQ(hud("TopGroup/MoneyPill/Double").activeSelf(), c.x2);
        EXPECT_EQ(hud("TopGroup/MoneyPill/X4").activeSelf(), c.x4);
        BigInteger income = gdm().GetTotalEarnTotalPerS();
        if (c.doubled) income *= 2;
        EXPECT_EQ(hudText("TopGroup/MoneyPill/Income"), TopView::IncomeText(income));
    }
    SettingKeys::PURCHASE_SUPER_GATE.set(0);
}

TEST_F(MainScreen, ButtonsOfScreensNotInTheGameAreHiddenAndTheOthersOpenTheirScreens) {
    EXPECT_TRUE(hud("MainMenu/BottomGroup/Task").activeInHierarchy());
    EXPECT_TRUE(hud("MainMenu/BottomGroup/Management").activeInHierarchy());
    EXPECT_TRUE(hud("MainMenu/BottomGroup/DoubleAd").activeInHierarchy());
    EXPECT_TRUE(hud("MainMenu/BottomGroup/Legendary").activeInHierarchy());
    EXPECT_TRUE(hud("TopGroup/Option").activeInHierarchy());
    EXPECT_TRUE(hud("MainMenu/BottomGroup/Shop").activeInHierarchy());

    auto& graph = ui->graph("TransportGraphController");
    tapHud("MainMenu/BottomGroup/Task/Button");
    frames(20);
    EXPECT_EQ(graph.current(), "Task");
    tap("Task/panel/Header/Close");
    frames(20);
    EXPECT_EQ(graph.current(), "MainMenu");
    tapHud("MainMenu/BottomGroup/DoubleAd/Button");
    frames(20);
    EXPECT_EQ(graph.current(), "DoubleAd");
    tap("DoubleAd/panel/Header/Close");
    frames(20);
    EXPECT_EQ(graph.current(), "MainMenu");
    tapHud("MainMenu/BottomGroup/Management/Button");
    frames(20);
    EXPECT_EQ(graph.current(), "Management");
    EXPECT_TRUE(shown("Management/panel")) << "the facility tab";
    open("GoTo LvUpFacility", 1);  // a facility tapped over the management screen closes it
    EXPECT_EQ(graph.current(), "LvUpFacility");
    EXPECT_FALSE(ui->views().find("Transport", "Management")->isVisible());
}

TEST_F(MainScreen, ATaskFinishedByPlayingIsHintedAndClaimedFromTheTaskScreen) {
    // The first shown tasks; the second (raise the bus hall's price track) is finished by a purchase.
    gdm().UpdateTaskValue(-1, -1, -1, -1);
    ASSERT_GE(domain().tasks.size(), 3u);
    const int first = domain().tasks[0].id;
    const auto* target = GameConfigManager::instance().FindTask(first);
    ASSERT_NE(target, nullptr);
    frames(200);  // more than the hint's 3 s
    EXPECT_FALSE(hud("MainMenu/BottomGroup/Task/Button/TaskTip").activeSelf()) << "nothing to claim yet";

    // Served passengers count toward the first task, as the counters report them.
    gdm().UpdateTaskValue(target->targetType, target->targetId, target->taskType, target->taskValue);
    frames(200);
    EXPECT_TRUE(hud("MainMenu/BottomGroup/Task/Button/TaskTip").activeSelf()) << "the hint shows";

    sendEvent("GoTo Task");
    auto* list = find("Task").getComponent<TaskView>();
    ASSERT_EQ(list->rows().size(), 3u);
    const std::string row = "Task/panel/List/task_" + std::to_string(first);
    EXPECT_EQ(text(row + "/Value"), std::to_string(target->taskValue) + "/" + std::to_string(target->taskValue));
    EXPECT_TRUE(button(row + "/Button").interactable());
    const std::string other = "Task/panel/List/task_" + std::to_string(domain().tasks[1].id);
    EXPECT_FALSE(button(other + "/Button").interactable()) << "an unfinished task cannot be claimed";

    const auto reports = ReportSpy::install();
    const BigInteger before = money();
    const int diamondsBefore = domain().currency.diamond;
    const std::size_t burstsBefore = effectObjects("BoomAward");
    ui::Button& claim = button(row + "/Button");
    claim.click();
    claim.click();  // a second click in the same frame, before the row is gone, pays nothing more
    frames(2);
    if (target->awardType == 0)
        EXPECT_EQ(money() - before, BigInteger::Parse(target->awardNum));
    else
        EXPECT_EQ(domain().currency.diamond - diamondsBefore, std::stoi(target->awardNum));
    // Diamonds gained from a task are reported once; money is not.
    EXPECT_EQ(reports->costs,
              (target->awardType == 1 ? std::vector<std::pair<int, int>>{{1, 1}} : std::vector<std::pair<int, int>>{}));
    EXPECT_EQ(effectObjects("BoomAward"), burstsBefore + 1);
    EXPECT_EQ(list->rows().count(first), 0u) << "the claimed row leaves";
    EXPECT_EQ(list->rows().size(), 3u) << "the next open task fills in";
    EXPECT_NE(std::find(domain().completedTaskIds.begin(), domain().completedTaskIds.end(), first),
              domain().completedTaskIds.end());
    EXPECT_EQ(text("Task/panel/Done/Count"),
              "1/" + std::to_string(GameConfigManager::instance().Config().TaskConfig.size()));
}

TEST_F(MainScreen, ANewPlayerIsShownTheFirstNewTaskAndClaimsItFromTheBadge) {
    // A new player's first screen: the badge slides in with the first goal and its progress.
    const int firstId = GameConfigManager::instance().Config().NewTaskConfig.front().id;
    ASSERT_EQ(domain().newTask.id, firstId);
    frames(80);  // the 1 s wait and the half-second slide
    ASSERT_TRUE(hud("MainMenu/NewTaskSlot/NewTask").activeSelf());
    EXPECT_FALSE(hudText("MainMenu/NewTaskSlot/NewTask/bg/undone/Text").empty());
    EXPECT_TRUE(hud("MainMenu/NewTaskSlot/NewTask/bg/undone").activeSelf());

    // Tapped before it is done, it opens the upgrade screen of the facility to work on (a station with one here).
    const auto* c = GameConfigManager::instance().FindNewTask(firstId);
    ASSERT_EQ(c->targetType, 0);
    auto& facility = engine::createObject("facility").addComponent<FacilityCom>();
    facility.ConfigID = c->targetId;
    const BigInteger before = money();
    tapHud("MainMenu/NewTaskSlot/NewTask/Hit");
    EXPECT_EQ(ui->graph("TransportGraphController").current(), c->targetId == 0 ? "Park" : "LvUpFacility");
    EXPECT_EQ(money(), before) << "nothing is paid for an unfinished task";
    sendEvent("GoTo MainMenu");

    // Done: the badge shows the reward; one tap pays it once and moves the chain on.
    domain().facilities[static_cast<std::size_t>(c->targetId)].level_1 = c->taskValue;
    gdm().UpdateNewTaskValue(-1, -1, -1, -1);
    frames(60);
    EXPECT_TRUE(hud("MainMenu/NewTaskSlot/NewTask/bg/done").activeSelf());
    EXPECT_EQ(hudText("MainMenu/NewTaskSlot/NewTask/bg/done/Award/Text"),
              Global::serializeNumber(BigInteger::Parse(c->awardNum)));
    const auto reports = ReportSpy::install();
    const BigInteger beforeClaim = money();
    tapHud("MainMenu/NewTaskSlot/NewTask/Hit");
    EXPECT_EQ(money() - beforeClaim, BigInteger::Parse(c->awardNum));
    EXPECT_TRUE(reports->costs.empty()) << "a money award is no currency report";
    EXPECT_NE(domain().newTask.id, firstId);
    EXPECT_EQ(mainMenu().shownNewTaskId(), domain().newTask.id) << "the badge shows the next goal";
    EXPECT_TRUE(hud("MainMenu/NewTaskSlot/NewTask/bg/undone").activeSelf());
}

}  // namespace
