// The shop's tabs, by the name the shop and the offer column open them with:
// each tab's title, the decoration the header shows with it, the products it
// sells and the page name its opening reports.
#pragma once

#include <array>
#include <string_view>

namespace PassengerOrvellan {

struct ShopTab {
    std::string_view name;       // "dimand", "yueka", "supergate", ...
    std::string_view titleKey;   // "text_200039"
    int decoration = 1;          // guan1 to guan4 of the header
    std::string_view pageLabel;  // "Iap_Page_Enter" Page when the shop is opened at it
};

class ShopTabs {
public:
    static constexpr std::string_view kFirst = "dimand";
    // The diamond tab chosen inside the shop wears this decoration instead of its own.
    static constexpr int kDiamondInsideDecoration = 4;

    static const std::array<ShopTab, 10>& all();
    // The tab of that name, or null.
    static const ShopTab* find(std::string_view name);
    // "dimand, yueka, ...", for a usage line.
    static std::string_view Names();
};

}  // namespace PassengerOrvellan
