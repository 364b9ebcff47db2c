/*
 * Holds the shop's fixed product table and answers questions about it by index, by shop tab and by
 * store text. Prices are whole cents and become text only when asked for. The table itself never
 * changes: whether a product is owned is read from the stored settings its flags point to, at the
 * moment of the call.
 */
#include "progress/Products.h"

#include <algorithm>
#include <cstdio>

#include "economy/Config.h"

namespace PassengerOrvellan {

std::string Products::dollars(int cents) {
    char buf[32];
    // 399 splits into 3 and 99; %02d keeps the zero in an amount such as 1005, "$10.05".
    std::snprintf(buf, sizeof buf, "$%d.%02d", cents / 100, cents % 100);
    return buf;
}

std::string Product::priceText() const { return Products::dollars(priceCents); }

std::string Product::beforeDiscountText() const {
    return beforeDiscountCents > 0 ? Products::dollars(beforeDiscountCents) : std::string();
}

// lasting() has to come first: all_of is true for an empty list, so a diamond pack would otherwise
// count as owned.
bool Product::owned() const {
    return lasting() && std::all_of(flags.begin(), flags.end(), [](const IntSetting* f) { return f->get() == 1; });
}

// Built on the first call and kept until the program ends, so pointers into it stay good. Each row
// must stand at the position of its own index and kCount must match the number of rows, because
// find() uses the index as a subscript.
std::span<const Product> Products::all() {
    using namespace SettingKeys;
    // The one-time packs show a crossed-out price five times their own.
    static const std::vector<Product> kProducts = {
        {0, Config::No_Ads, "NOad", 399, 5 * 399, 0, {&PURCHASE_NO_AD}, {}},
        {1, Config::Magnificent_Gate, "supergate", 999, 5 * 999, 300, {&PURCHASE_SUPER_GATE}, {}},
        {2, Config::Professional_Manager, "manager", 999, 5 * 999, 0, {&PURCHASE_MANAGER}, {}},
        {3, Config::Sale_9_99, "discount", 999, 5 * 999, 0, {&PURCHASE_NO_AD, &PURCHASE_SUPER_GATE}, {}},
        {4,
         Config::Gift_Package,
         "tuhao",
         8999,
         5 * 8999,
         14000,
         {&PURCHASE_TUHAO, &PURCHASE_NO_AD, &PURCHASE_SUPER_GATE, &PURCHASE_MANAGER},
         {}},
        {5, "Diamond_14000_89.99", "dimand", 8999, 0, 14000, {}, {}},
        {6, "Diamond_6500_49.99", "dimand", 4999, 0, 6500, {}, {}},
        {7, "Diamond_2500_19.99", "dimand", 1999, 0, 2500, {}, {}},
        {8, "Diamond_1200_9.99", "dimand", 999, 0, 1200, {}, {}},
        {9, "Diamond_500_4.99", "dimand", 499, 0, 500, {}, {}},
        {10, "Diamond_80_0.99", "dimand", 99, 0, 80, {}, {}},
        {11, Config::Gems_Package_19_99, "dimandpack", 1999, 5 * 1999, 4000, {&PURCHASE_DIAMOND_BAG}, {}},
        {12, Config::VIP_Monthly_Pass, "yueka", 1999, 0, 1000, {}, MonthCardKind::Super},
        {13, Config::Monthly_Pass, "yueka", 699, 0, 250, {}, MonthCardKind::Common},
        {14, Config::Special_Gifts_1_99, "discountA", 199, 5 * 199, 250, {&PURCHASE_DISCOUNT_1}, {}},
        {15, Config::Promotion_Gifts_2_99, "discountB", 299, 5 * 299, 400, {&PURCHASE_DISCOUNT_2}, {}},
    };
    return kProducts;
}

const Product* Products::find(int index) {
    if (index < 0 || index >= kCount) return nullptr;
    return &all()[static_cast<std::size_t>(index)];
}

std::optional<int> Products::parseIndex(std::string_view text) {
    // Two characters at most bound the number at 99, so the sum below cannot overflow.
    if (text.empty() || text.size() > 2) return std::nullopt;
    // Refuses "07" but lets "0" through, so each product has a single spelling.
    if (text.size() == 2 && text[0] == '0') return std::nullopt;
    int index = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        index = index * 10 + (c - '0');
    }
    if (index >= kCount) return std::nullopt;
    return index;
}

// Matches the tab name exactly; an unknown tab gives an empty list. The pointers lead into the
// static table and are not the caller's to free.
std::vector<const Product*> Products::onTab(std::string_view tab) {
    std::vector<const Product*> out;
    for (const auto& p : all())
        if (p.tab == tab) out.push_back(&p);
    // The diamond tab shows the smallest pack first.
    if (tab == "dimand") std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace PassengerOrvellan
