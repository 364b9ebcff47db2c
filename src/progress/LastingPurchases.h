// The products whose purchase lasts for ever, and the stored flags each one
// sets: no-ads, the super gate, the manager, and the packs that switch on an
// offer's "bought" state. Diamonds live in the save and month cards run out,
// so neither is here.
//
// Used to put the flags back when the stored settings had to be replaced (a
// damaged store is set aside and a fresh one made): the native part's purchase
// history still lists every product bought.
#pragma once

#include <span>
#include <vector>

#include "progress/SettingKeys.h"

namespace PassengerOrvellan {

struct LastingPurchase {
    int productIndex;
    std::vector<const IntSetting*> flags;
};

// The lasting products of the shop (Products.h), by product index: 0 no-ads, 1
// super gate, 2 manager, 3 the two together, 4 the gift package with all three,
// 11 the gems package, 14 and 15 the special and promotion gifts.
std::span<const LastingPurchase> LastingPurchases();

// Sets to 1 the flags of every lasting product in `bought` (indexes of other
// products are passed over); answers the keys set, each once, in catalogue order.
std::vector<const IntSetting*> RestoreLastingPurchases(const std::vector<int>& bought);

}  // namespace PassengerOrvellan
