#include "screens/Popup_NOad.h"

#include <string>

#include "content/UiNames.h"
#include "economy/Global.h"
#include "progress/GameDataManager.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

void Popup_NOad::OnShow() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::NOad); }

void Popup_NOad::start() {
    if (ui::Button* b = closeButton.get(sceneObject())) bound_.emplace_back(b, b->onClick.add([this] { OnClose(); }));
    if (ui::Button* b = shopButton.get(sceneObject())) {
        bound_.emplace_back(b, b->onClick.add([this] {
            OnClose();
            ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Shop);
        }));
    }
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] { Refresh(); });
        if (view_->isVisible()) Refresh();
    }
}

void Popup_NOad::onDestroy() {
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (view_) view_->onShow.remove(showId_);
    view_ = nullptr;
}

void Popup_NOad::Refresh() {
    const auto& progress = GameDataManager::instance();
    _showMoney = progress.GetMoney();
    _showDiamond = progress.GetDiamond();
    screens::setText(moneyText, sceneObject(), Global::serializeNumber(_showMoney));
    screens::setText(diamondText, sceneObject(), std::to_string(_showDiamond));
    if (ui::Button* b = shopButton.get(sceneObject()))
        b->sceneObject().setActive(screens::screenInGame(UiNames::View::Popup, UiNames::Popup::Shop));
}

void Popup_NOad::OnClose() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(UiNames::Popup::NOad); }

}  // namespace PassengerOrvellan
