// The shop's sixteen products, by the index the store knows them by: what each
// costs, where the shop shows it, what buying it grants and what of that lasts.
//
//   index  name                    tab          price   grants
//   0      No_Ads                  NOad         $3.99   no-ads
//   1      Magnificent_Gate        supergate    $9.99   super gate, 300 diamonds
//   2      Professional_Manager    manager      $9.99   manager
//   3      Sale_9.99               discount     $9.99   no-ads and super gate
//   4      Gift_Package            tuhao        $89.99  gift package, no-ads, super gate, manager, 14000 diamonds
//   5-10   Diamond_<n>_<price>     dimand               14000, 6500, 2500, 1200, 500, 80 diamonds
//   11     Gems_Package_19.99      dimandpack   $19.99  gems package, 4000 diamonds
//   12     VIP_Monthly_Pass        yueka        $19.99  super card: 1000 diamonds now, 200 a day for a month
//   13     Monthly_Pass            yueka        $6.99   common card: 250 diamonds now, 50 a day for a month
//   14     Special_Gifts_1.99      discountA    $1.99   special gifts, 250 diamonds
//   15     Promotion_Gifts_2.99    discountB    $2.99   promotion gifts, 400 diamonds
//
// The flags of a product are what lasts for ever once it is bought (stored
// settings, SettingKeys.h); its diamonds go into the progress record; a month
// card runs for a month (MonthCards.h).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "progress/SettingKeys.h"

namespace PassengerOrvellan {

enum class MonthCardKind { Common, Super };

struct Product {
    int index = 0;
    std::string_view name;  // the analytics name, sent with "Iap_Buy" and "Iap_Buy_Success"
    std::string_view tab;   // the shop tab that sells it
    int priceCents = 0;
    // The crossed-out price shown beside the one-time packs' (0: none).
    int beforeDiscountCents = 0;
    int diamonds = 0;                      // granted at once
    std::vector<const IntSetting*> flags;  // set to 1 for ever
    std::optional<MonthCardKind> card;     // the month card it starts

    // "$3.99"
    std::string priceText() const;
    std::string beforeDiscountText() const;  // empty without one
    // Bought once and kept for ever: it sets flags and no month card.
    bool lasting() const { return !flags.empty() && !card; }
    // Owned now: every flag it sets is 1 (never true for diamond packs and cards).
    bool owned() const;
};

class Products {
public:
    static constexpr int kCount = 16;
    static constexpr int kFirstPackDiamonds = 120;  // the first-purchase gift

    static std::span<const Product> all();
    // The product with this index, or null.
    static const Product* find(int index);
    // The index a store message names: decimal digits only, no sign, no
    // leading zero, 0 to 15; nullopt for anything else.
    static std::optional<int> parseIndex(std::string_view text);
    // The products a shop tab sells, in the tab's order ("dimand": 5 to 10).
    static std::vector<const Product*> onTab(std::string_view tab);
    // "$" followed by the amount, with two decimals.
    static std::string dollars(int cents);
};

}  // namespace PassengerOrvellan
