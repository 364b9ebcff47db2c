// The no-ads offer (product 0): what buying it does (every video reward
// free) over the player's money and diamonds as they are now, and its buy
// button with the price, which asks the shop (PurchaseConfig) for it. Opened
// from the VIP reward popup's no-ads link; once the product is owned, or
// while its order is with the store, the button is not offered.
#pragma once

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class Popup_NOad : public engine::Cloneable<Popup_NOad> {
public:
    static constexpr int kProduct = 0;  // the shop's no-ads product

    ui::ChildRef<ui::Text> moneyText, diamondText, priceText;
    ui::ChildRef<ui::Button> closeButton, buyButton;

    // Shows the popup "Popup_NOad" through the popup queue.
    static void OnShow();
    void OnClose();
    void OnBuy();

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_NOad"; }

private:
    void Refresh();

    BigInteger _showMoney;
    int _showDiamond = 0;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

}  // namespace PassengerOrvellan
