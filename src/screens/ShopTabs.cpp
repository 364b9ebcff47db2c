/*
 * Holds the fixed table of shop tabs and looks them up by name.
 */
#include "screens/ShopTabs.h"

#include "economy/Config.h"

namespace PassengerOrvellan {

// Names() repeats these names by hand, so a change of tab has to be made in both places, and the
// array size has to follow.
const std::array<ShopTab, 10>& ShopTabs::all() {
    static constexpr std::array<ShopTab, 10> kTabs{{
        {"dimand", "text_200039", 1, Config::Diamond_Shop},
        {"yueka", "text_200048", 4, Config::Monthly_Pass},
        {"supergate", "text_200007", 2, Config::Magnificent_Gate},
        {"NOad", "text_200014", 4, Config::No_Ads},
        {"tuhao", "text_200012", 3, Config::Gift_Package},
        {"discount", "text_200010", 3, Config::Sale_9_99},
        {"manager", "text_200002", 2, Config::Professional_Manager},
        {"dimandpack", "text_200018", 2, Config::Gems_Package_19_99},
        {"discountA", "text_200024", 3, Config::Special_Gifts_1_99},
        {"discountB", "text_200025", 3, Config::Promotion_Gifts_2_99},
    }};
    return kTabs;
}

// The match is exact, case included: "NOad" finds its tab, "noad" gives null. The pointer leads
// into the static table, so callers may keep it.
const ShopTab* ShopTabs::find(std::string_view name) {
    for (const ShopTab& tab : all())
        if (tab.name == name) return &tab;
    return nullptr;
}

std::string_view ShopTabs::Names() {
    return "dimand, yueka, supergate, NOad, tuhao, discount, manager, dimandpack, discountA, discountB";
}

}  // namespace PassengerOrvellan
