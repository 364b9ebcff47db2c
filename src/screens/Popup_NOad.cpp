/*
 * Keeps the no-ads offer in step with the shop while it is on screen. Each showing runs Refresh,
 * which copies the balances to the labels and ends in update; update then sets the buy button
 * every frame and closes the popup once the product is owned. OnBuy only starts the order, so the
 * closing comes from update seeing the ownership, not from the tap.
 */
#include "screens/Popup_NOad.h"

#include <string>

#include "content/UiNames.h"
#include "economy/Global.h"
#include "flow/PurchaseConfig.h"
#include "progress/GameDataManager.h"
#include "screens/Popup_Vip.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

void Popup_NOad::OnShow() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::NOad); }

void Popup_NOad::start() {
    if (ui::Button* b = closeButton.get(sceneObject())) bound_.emplace_back(b, b->onClick.add([this] { OnClose(); }));
    if (ui::Button* b = buyButton.get(sceneObject())) bound_.emplace_back(b, b->onClick.add([this] { OnBuy(); }));
    if (const Product* product = PurchaseConfig::GetProduct(kProduct))
        screens::setText(priceText, sceneObject(), product->priceText());
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] { Refresh(); });
        // A view already visible here was shown before the handler was added, so the first refresh
        // is made by hand.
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
    // Sets the buy button at once, without waiting for the next frame.
    update();
}

// The buy button while the shop can sell it; bought, the popup closes.
void Popup_NOad::update() {
    const PurchaseConfig* shop = PurchaseConfig::instance();
    // Without a shop, ownership comes from NoAdsOwned(), so an owned offer still closes although
    // nothing can be bought.
    const bool owned = shop ? shop->Owns(kProduct) : NoAdsOwned();
    if (ui::Button* b = buyButton.get(sceneObject())) {
        if (b->sceneObject().activeSelf() != (shop != nullptr && !owned)) b->sceneObject().setActive(shop && !owned);
        screens::setInteractable(buyButton, sceneObject(), shop && shop->CanBuy(kProduct));
    }
    // Both the view and the queue must report the popup visible, so a hidden popup does not ask to
    // be closed each frame.
    if (owned && view_ && view_->isVisible() &&
        ui::PopupQueue::canvas(UiNames::Popup::Canvas).isVisible(UiNames::Popup::NOad))
        OnClose();
}

void Popup_NOad::OnBuy() {
    if (PurchaseConfig* shop = PurchaseConfig::instance(); shop && shop->CanBuy(kProduct)) shop->Buy(kProduct);
}

void Popup_NOad::OnClose() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(UiNames::Popup::NOad); }

}  // namespace PassengerOrvellan
