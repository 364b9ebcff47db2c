// The no-ads offer: what buying it does (every video reward free, no
// interstitials) over the player's money and diamonds as they are now. It is
// opened from the VIP reward popup's shop button; the purchase itself goes
// through the shop, whose button shows here while the shop is in the game.
#pragma once

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class Popup_NOad : public engine::Cloneable<Popup_NOad> {
public:
    ui::ChildRef<ui::Text> moneyText, diamondText;
    ui::ChildRef<ui::Button> closeButton, shopButton;

    // Shows the popup "Popup_NOad" through the popup queue.
    static void OnShow();
    void OnClose();

    void start() override;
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
