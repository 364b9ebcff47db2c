#include "screens/ScreenClaims.h"

#include <string>

#include "content/GameConfigManager.h"
#include "content/UiNames.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "screens/AdView.h"
#include "screens/MainMenuView.h"
#include "screens/Popup_Inter.h"
#include "screens/Popup_Offlinenew.h"
#include "screens/Popup_Praise.h"
#include "screens/Popup_TimeLimited.h"
#include "screens/Popup_Vip.h"
#include "screens/TaskView.h"
#include "services/AdManager.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

namespace {

// Game seconds the player waits on the offline popup for its triple's video to load.
constexpr double kOfflineVideoWait = 10.0;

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

// Taps a live video choice: counted as offered, and as a video out when the manager took it.
bool watchWith(ui::Button* button, GreedyAutoplayer::AdTally& tally) {
    if (!button || !button->interactable() || !button->isActiveAndEnabled()) return false;
    ++tally.offered;
    button->click();
    return true;
}

// The VIP reward popup: its video when one is live, the free claim with the
// no-ads purchase; without either (a video failed, none loads) it is closed,
// so the visitor leaves and the next one comes. True while the popup is up.
bool answerVipPopup(GreedyAutoplayer::AdTally& tally) {
    using namespace UiNames;
    if (!ui::PopupQueue::canvas(Popup::Canvas).isVisible(Popup::Vip)) return false;
    auto* popup = component<Popup_Vip>(Popup::Canvas, Popup::Vip);
    if (!popup) return true;
    const AdManager* ads = AdManager::instance();
    if (ads && ads->isVideoPending()) return true;  // its outcome comes first
    const engine::SceneObject& self = popup->sceneObject();
    if (ui::Button* free = popup->NoWatchBtn.get(self); free && free->isActiveAndEnabled()) {
        free->click();
        return true;
    }
    if (!watchWith(popup->WatchBtn.get(self), tally)) popup->OnClose();
    return true;
}

// The main screen's bonuses: a visitor's prompt, then the ad offer; each opens the reward popup.
bool tapBonus(MainMenuView& menu) {
    const engine::SceneObject& self = menu.sceneObject();
    for (const auto* group : {&menu.VipCarGroup, &menu.TuHaoGroup, &menu.AdGroup}) {
        if (!screens::isActive(*group, self)) continue;
        const auto& button = group == &menu.VipCarGroup  ? menu.vipCarButton
                             : group == &menu.TuHaoGroup ? menu.tuHaoButton
                                                         : menu.adButton;
        if (ui::Button* b = button.get(self); b && b->isActiveAndEnabled() && b->interactable()) {
            b->click();
            return true;
        }
    }
    return false;
}

}  // namespace

void WatchAdsOnScreens(GreedyAutoplayer::AdTally& tally) {
    using namespace UiNames;
    if (answerVipPopup(tally)) return;
    auto& popups = ui::PopupQueue::canvas(Popup::Canvas);
    const auto& limited = GameDataManager::instance().Domain().timeLimited;
    if (!popups.isVisible(Popup::TimeLimited)) tally.timeLimitedTried = false;
    if (limited.id == 0 || limited.timeLeft <= 0) tally.timeLimitedGivenUp = 0;
    AdManager* ads = AdManager::instance();
    auto* doubleView = component<AdView>(Popup::Canvas, View::DoubleAd);
    const ui::View* doubleShown = doubleView ? doubleView->sceneObject().getComponent<ui::View>() : nullptr;
    const bool doubleOpen = doubleShown && doubleShown->isVisible();
    if (!ads || ads->isVideoPending() || !ads->isRewardLoaded()) {
        if (doubleOpen && !(ads && ads->isVideoPending())) ui::UserInterface::get().events().send(Event::Back);
        return;
    }
    if (popups.isVisible(Popup::Offlinenew)) {
        if (auto* offer = component<Popup_Offlinenew>(Popup::Canvas, Popup::Offlinenew))
            watchWith(offer->AdGetButton.get(offer->sceneObject()), tally);
        return;
    }
    if (popups.isVisible(Popup::TimeLimited)) {
        // Its video came back without paying (it failed or was closed): the
        // player gives up on this task's triple rather than try it for ever,
        // which would hold every other offer (a VIP visitor's) back.
        if (tally.timeLimitedTried) {
            tally.timeLimitedGivenUp = limited.id;
            popups.Close(Popup::TimeLimited);
            return;
        }
        auto* task = component<Popup_TimeLimited>(Popup::Canvas, Popup::TimeLimited);
        if (task && watchWith(task->AdAwardBtn.get(task->sceneObject()), tally)) {
            tally.timeLimitedTried = true;
        } else {
            popups.Close(Popup::TimeLimited);
        }
        return;
    }
    if (popups.isAnyPopupVisible()) return;
    MainMenuView* menu = component<MainMenuView>("MainCanvas", View::MainMenu);
    if (!menu) return;
    const engine::SceneObject& self = menu->sceneObject();
    // A finished time-limited task: its popup, opened from the badge, offers the triple.
    if (const auto& d = limited; d.id != 0 && d.timeLeft > 0 && d.id != tally.timeLimitedGivenUp)
        if (ui::Button* badge = menu->timeLimitedButton.get(self); badge && badge->isActiveAndEnabled()) {
            const auto config = GameConfigManager::instance().GetTimeLimitedTaskById(d.id);
            if (d.value >= Global::GetTimeLimitedTargetValue(d.id, config.targetBase)) {
                badge->click();
                return;  // the popup comes in; its video is watched on the next look
            }
        }
    if (tapBonus(*menu)) return;
    if (!doubleView) return;
    if (ads->doubleSwitch) {
        if (doubleOpen) ui::UserInterface::get().events().send(Event::Back);
        return;
    }
    // The screen comes in first (its buttons are wired on its first frame); its video is watched on the next look.
    if (!doubleOpen) {
        ui::UserInterface::get().events().send(Event::GoToAd);
        return;
    }
    AdView* view = doubleView;
    ui::Button* watch = view->WatchBtn.get(view->sceneObject());
    if (!watchWith(watch, tally)) {
        if (ui::Button* free = view->FreeBtn.get(view->sceneObject())) watchWith(free, tally);
    }
    ui::UserInterface::get().events().send(Event::Back);
}

OfflineEarnings OfflineEarningsOnScreen() {
    const auto* popup = component<Popup_Offlinenew>(UiNames::Popup::Canvas, UiNames::Popup::Offlinenew);
    if (!popup) return {};
    return {popup->_willAwardNum, popup->Paid()};
}

std::vector<GreedyAutoplayer::Claim> ClaimOnScreens() {
    using namespace UiNames;
    std::vector<GreedyAutoplayer::Claim> claims;
    // A video out covers the screens: nothing under it can be tapped (the
    // offline popup's collect button would pay once while its triple plays).
    if (const AdManager* ads = AdManager::instance(); ads && ads->isVideoPending()) return claims;
    auto& popups = ui::PopupQueue::canvas(Popup::Canvas);
    // The rating prompt asks for nothing a player claims: closed, as a player in a hurry does.
    if (popups.isVisible(Popup::Praise))
        if (auto* praise = component<Popup_Praise>(Popup::Canvas, Popup::Praise))
            if (ui::Button* close = praise->CloseBtn.get(praise->sceneObject()); close && close->isActiveAndEnabled())
                close->click();
    // The interstitial's bonus is paid already: its popup is only read and closed.
    if (popups.isVisible(Popup::Inter))
        if (auto* bonus = component<Popup_Inter>(Popup::Canvas, Popup::Inter))
            if (ui::Button* go = bonus->continueImg.get(bonus->sceneObject()); go && go->isActiveAndEnabled())
                go->click();
    // The offline popup's plain collect, once its triple's video has had a
    // moment to load and did not come: a player back after hours waits a few
    // seconds for it.
    static double offlineSeenAt = -1;
    if (!popups.isVisible(Popup::Offlinenew)) {
        offlineSeenAt = -1;
    } else if (auto* offer = component<Popup_Offlinenew>(Popup::Canvas, Popup::Offlinenew)) {
        if (offlineSeenAt < 0) offlineSeenAt = engine::Time::time();
        const AdManager* ads = AdManager::instance();
        // The triple is taken by the video watcher as soon as the video is there.
        const bool videoMayCome = ads && engine::Time::time() - offlineSeenAt < kOfflineVideoWait;
        if (!videoMayCome) claimWith(offer->continueBtn.get(offer->sceneObject()), "offline earnings", claims);
    }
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
