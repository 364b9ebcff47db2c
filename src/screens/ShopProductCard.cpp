/*
 * Shows one product's price and availability and passes taps on its button to PurchaseConfig.
 * start() binds the button and remembers its label, then Refresh() redraws the card for the owned
 * or unowned state its caller gives. Buy() is static, so the shop popups use it without a card.
 */
#include "screens/ShopProductCard.h"

#include "engine/Log.h"
#include "flow/PurchaseConfig.h"

namespace PassengerOrvellan {

bool ShopProductCard::Buy(int index) {
    PurchaseConfig* shop = PurchaseConfig::instance();
    if (!shop) {
        engine::Log::error("shop: product " + std::to_string(index) + " asked for with no purchases in the game");
        return false;
    }
    return shop->Buy(index);
}

void ShopProductCard::start() {
    if ((bound_ = buyButton.get(sceneObject()))) {
        // Read before a Refresh() for an owned product replaces the label; otherwise the owned
        // text would be the one put back later.
        if (const ui::Text* label = bound_->labelText()) labelKey_ = label->textKey();
        click_ = bound_->onClick.add([this] { Buy(index); });
    }
    Refresh(false);
}

void ShopProductCard::onDestroy() {
    if (bound_) bound_->onClick.remove(click_);
    bound_ = nullptr;
}

void ShopProductCard::Refresh(bool owned, std::string_view ownedKey) {
    const engine::SceneObject& self = sceneObject();
    const Product* product = PurchaseConfig::GetProduct(index);
    const PurchaseConfig* shop = PurchaseConfig::instance();
    const std::string price = product ? product->priceText() : std::string();
    const std::string before = product ? product->beforeDiscountText() : std::string();
    screens::setText(priceText, self, price);
    screens::setText(oriPriceText, self, before);
    screens::setActive(priceTag, self, !owned);
    // The old price needs both conditions: the product is not owned and has a text for the price
    // before the discount.
    screens::setActive(oriPriceTag, self, !owned && !before.empty());
    ui::Button* button = buyButton.get(self);
    if (!button) return;
    ui::Text* label = button->labelText();
    const ui::Translator* translator = ui::UserInterface::get().translator();
    if (owned) {
        if (label && label->textKey() != ownedKey) label->setTextKey(std::string(ownedKey), translator);
    } else if (label && !labelKey_.empty() && label->textKey() != labelKey_) {
        label->setTextKey(labelKey_, translator);
    }
    // Ownership comes from the caller, the rest from the shop; without a PurchaseConfig the button
    // stays disabled.
    const bool buyable = !owned && shop && shop->CanBuy(index);
    if (button->interactable() != buyable) button->setInteractable(buyable);
}

}  // namespace PassengerOrvellan
