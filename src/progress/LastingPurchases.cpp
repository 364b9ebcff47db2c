/*
 * Filters the shop's product table once down to the products with lasting flags, then uses that
 * list to turn bought product indexes back into stored settings. A restore gathers the flags,
 * sorts them and only then writes them.
 */
#include "progress/LastingPurchases.h"

#include <algorithm>

#include "progress/Products.h"

namespace PassengerOrvellan {

std::span<const LastingPurchase> LastingPurchases() {
    static const std::vector<LastingPurchase> kCatalogue = [] {
        std::vector<LastingPurchase> out;
        for (const Product& p : Products::all())
            if (p.lasting()) out.push_back({p.index, p.flags});
        return out;
    }();
    return kCatalogue;
}

std::vector<const IntSetting*> RestoreLastingPurchases(const std::vector<int>& bought) {
    std::vector<const IntSetting*> set;
    for (const auto& product : LastingPurchases()) {
        if (std::find(bought.begin(), bought.end(), product.productIndex) == bought.end()) continue;
        // Products can share flags: with 3 and 4 bought, both name no-ads and the super gate, and
        // each is taken once.
        for (const IntSetting* flag : product.flags)
            if (std::find(set.begin(), set.end(), flag) == set.end()) set.push_back(flag);
    }
    // Catalogue order of the flags, whichever product named them first.
    std::vector<const IntSetting*> ordered;
    // A flag missing from intSettings() would drop out here, neither set nor answered.
    for (const IntSetting* flag : SettingKeys::intSettings())
        if (std::find(set.begin(), set.end(), flag) != set.end()) ordered.push_back(flag);
    for (const IntSetting* flag : ordered) flag->set(1);
    return ordered;
}

}  // namespace PassengerOrvellan
