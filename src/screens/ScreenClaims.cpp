#include "screens/ScreenClaims.h"

#include <string>

#include "content/UiNames.h"
#include "progress/GameDataManager.h"
#include "screens/MainMenuView.h"
#include "screens/Popup_Offlinenew.h"
#include "screens/TaskView.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

namespace {

template <class C>
C* component(std::string_view canvas, std::string_view path) {
    engine::SceneObject* root = engine::findObject(canvas);
    engine::SceneObject* o = root ? root->findChild(path) : nullptr;
    return o ? o->getComponent<C>() : nullptr;
}

// Clicks the button as a tap does, keeping what it paid.
bool claimWith(ui::Button* button, std::string what, std::vector<GreedyAutoplayer::Claim>& out) {
    if (!button || !button->interactable() || !button->isActiveAndEnabled()) return false;
    auto& progress = GameDataManager::instance();
    const BigInteger money = progress.GetMoney();
    const int diamonds = progress.GetDiamond();
    button->click();
    out.push_back({std::move(what), progress.GetMoney() - money, progress.GetDiamond() - diamonds});
    return true;
}

}  // namespace

std::vector<GreedyAutoplayer::Claim> ClaimOnScreens() {
    using namespace UiNames;
    std::vector<GreedyAutoplayer::Claim> claims;
    auto& popups = ui::PopupQueue::canvas(Popup::Canvas);
    if (popups.isVisible(Popup::Offlinenew))
        if (auto* offer = component<Popup_Offlinenew>(Popup::Canvas, Popup::Offlinenew))
            claimWith(offer->continueBtn.get(offer->sceneObject()), "offline earnings", claims);
    if (popups.isAnyPopupVisible()) return claims;  // a popup covers the main screen

    MainMenuView* menu = component<MainMenuView>("MainCanvas", View::MainMenu);
    if (!menu) return claims;
    const engine::SceneObject& self = menu->sceneObject();
    if (screens::isActive(menu->taskDone, self) && screens::isActive(menu->NewTask, self))
        claimWith(menu->newTaskButton.get(self), "new task " + std::to_string(menu->shownNewTaskId()), claims);

    if (!screens::isActive(menu->TaskTip, self)) return claims;
    auto* taskButton = component<ui::Button>("MainCanvas", "MainMenu/BottomGroup/Task/Button");
    if (!taskButton || !taskButton->isActiveAndEnabled()) return claims;
    taskButton->click();
    if (auto* list = component<TaskView>(Popup::Canvas, View::Task)) {
        for (bool claimed = true; claimed;) {
            claimed = false;
            for (const auto& [id, row] : list->rows()) {
                const int taskId = id;
                if (claimWith(row->button.get(row->sceneObject()), "task " + std::to_string(taskId), claims)) {
                    // A claimed row leaves the list; one that stays was not claimed, and is not tapped again.
                    claimed = list->rows().count(taskId) == 0;
                    if (!claimed) claims.pop_back();
                    break;
                }
            }
        }
    }
    ui::UserInterface::get().events().send(Event::Back);  // the screen's close button
    return claims;
}

}  // namespace PassengerOrvellan
