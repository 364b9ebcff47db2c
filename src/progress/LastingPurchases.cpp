#include "progress/LastingPurchases.h"

#include <algorithm>

namespace PassengerOrvellan {

std::span<const LastingPurchase> LastingPurchases() {
    using namespace SettingKeys;
    static const std::vector<LastingPurchase> kCatalogue = {
        {0, {&PURCHASE_NO_AD}},
        {1, {&PURCHASE_SUPER_GATE}},
        {2, {&PURCHASE_MANAGER}},
        {3, {&PURCHASE_NO_AD, &PURCHASE_SUPER_GATE}},
        {4, {&PURCHASE_TUHAO, &PURCHASE_NO_AD, &PURCHASE_SUPER_GATE, &PURCHASE_MANAGER}},
        {11, {&PURCHASE_DIAMOND_BAG}},
        {14, {&PURCHASE_DISCOUNT_1}},
        {15, {&PURCHASE_DISCOUNT_2}},
    };
    return kCatalogue;
}

std::vector<const IntSetting*> RestoreLastingPurchases(const std::vector<int>& bought) {
    std::vector<const IntSetting*> set;
    for (const auto& product : LastingPurchases()) {
        if (std::find(bought.begin(), bought.end(), product.productIndex) == bought.end()) continue;
        for (const IntSetting* flag : product.flags)
            if (std::find(set.begin(), set.end(), flag) == set.end()) set.push_back(flag);
    }
    // Catalogue order of the flags, whichever product named them first.
    std::vector<const IntSetting*> ordered;
    for (const IntSetting* flag : SettingKeys::intSettings())
        if (std::find(set.begin(), set.end(), flag) != set.end()) ordered.push_back(flag);
    for (const IntSetting* flag : ordered) flag->set(1);
    return ordered;
}

}  // namespace PassengerOrvellan
