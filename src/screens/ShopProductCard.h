// One product on a shop screen: its buy button, the price the store asks and,
// for the packs on sale, the price before the discount. A tap on the button
// asks the store for the product; once owned, the button is disabled and says
// so, and the prices hide.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class ShopProductCard : public engine::Cloneable<ShopProductCard> {
public:
    int index = -1;  // the product's index in the store's catalogue
    ui::ChildRef<ui::Button> buyButton;
    ui::ChildRef<ui::Text> priceText;
    // Optional: where the price hides when owned, the price before the discount.
    screens::ObjectRef priceTag, oriPriceTag;
    ui::ChildRef<ui::Text> oriPriceText;

    // Asks the store for the product (the purchase rules send "Iap_Buy");
    // false, with a log line, when it cannot be bought now.
    static bool Buy(int index);

    // Shows the store's prices and whether the product can be bought now;
    // owned: the button disabled and labelled with `ownedKey`, the prices hidden.
    void Refresh(bool owned, std::string_view ownedKey = "text_200035");

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "ShopProductCard"; }

private:
    ui::Button* bound_ = nullptr;
    ui::Connection click_ = 0;
    std::string labelKey_;  // the button's own label, put back when it is for sale again
};

}  // namespace PassengerOrvellan
