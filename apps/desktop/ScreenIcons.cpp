#include "ScreenIcons.h"

#include <charconv>

namespace desktop {

namespace {

struct Named {
    std::string_view name;
    const char* glyph;
};

// Font Awesome 4.7 code points, in UTF-8.
constexpr Named kValueIcons[] = {
    {"money", "\xef\x83\x96"},   // U+F0D6 money
    {"seat", "\xef\x83\x80"},    // U+F0C0 users
    {"queue", "\xef\x83\x8b"},   // U+F0CB list-ol
    {"clock", "\xef\x80\x97"},   // U+F017 clock-o
    {"bus", "\xef\x88\x87"},     // U+F207 bus
    {"shop", "\xef\x81\xba"},    // U+F07A shopping-cart
    {"car", "\xef\x86\xb9"},     // U+F1B9 car
    {"road", "\xef\x80\x98"},    // U+F018 road
    {"people", "\xef\x83\x80"},  // U+F0C0 users
    {"parked", "\xef\x81\x81"},  // U+F041 map-marker
    {"bolt", "\xef\x83\xa7"},    // U+F0E7 bolt
    {"tasks", "\xef\x82\xae"},   // U+F0AE tasks
    // The shop's products.
    {"noads", "\xef\x81\x9e"},     // U+F05E ban
    {"gate", "\xef\x86\x9c"},      // U+F19C university
    {"gift", "\xef\x81\xab"},      // U+F06B gift
    {"manager", "\xef\x82\xb1"},   // U+F0B1 briefcase
    {"sale", "\xef\x8a\x95"},      // U+F295 percent
    {"gems", "\xef\x86\xb3"},      // U+F1B3 cubes
    {"star", "\xef\x80\x85"},      // U+F005 star
    {"bullhorn", "\xef\x82\xa1"},  // U+F0A1 bullhorn
    {"calendar", "\xef\x81\xb3"},  // U+F073 calendar
    {"check", "\xef\x80\x8c"},     // U+F00C check
    {"restore", "\xef\x80\xa1"},   // U+F021 refresh
};

// Facilities by id: the glyph of their kind and their colour in the station.
constexpr ScreenIcon kFacilities[] = {
    {"\xef\x86\xb9", 0x6B7280},  // 0 parking lot: car
    {"\xef\x88\x87", 0x3E8ED0},  // 1 bus hall
    {"\xef\x83\xb5", 0xF29E4C},  // 2 burgers: cutlery
    {"\xef\x81\xba", 0x4CC38A},  // 3 supermarket: cart
    {"\xef\x88\xb8", 0x2BB3A3},  // 4 train station
    {"\xef\x87\xbd", 0xE86A92},  // 5 cakes
    {"\xef\x88\x87", 0x2F6FA8},  // 6 coach station
    {"\xef\x83\xb4", 0xE2574C},  // 7 snacks: coffee
    {"\xef\x88\xb9", 0x1E8A7D},  // 8 high-speed rail
    {"\xef\x84\x9b", 0xC2459C},  // 9 arcade: gamepad
    {"\xef\x8a\x90", 0x9B6BD3},  // 10 fashion: bag
    {"\xef\x81\xb2", 0x3E8ED0},  // 11 international airport
    {"\xef\x88\x99", 0xD4A72C},  // 12 jewellery: diamond
    {"\xef\x81\xb2", 0x2F6FA8},  // 13 airport
    {"\xef\x83\xb5", 0xF2C14E},  // 14 pizza: cutlery
    {"\xef\x81\x83", 0xE2574C},  // 15 filling station: drop
    {"\xef\x81\xab", 0x34495E},  // 16 duty free: gift
    {"\xef\x88\x9a", 0x2BB3A3},  // 17 ferry: ship
    {"\xef\x88\x9a", 0x1E8A7D},  // 18 cruise: ship
    {"\xef\x84\xb5", 0x9B6BD3},  // 19 rocket
    {"\xef\x86\x97", 0x34495E},  // 20 spaceship: shuttle
};

// Buildings by id: ticket hall, security check, ticket check.
constexpr ScreenIcon kBuildings[] = {
    {"\xef\x85\x85", 0x2BB3A3},  // ticket
    {"\xef\x84\xb2", 0x3E8ED0},  // shield
    {"\xef\x85\x8a", 0x8E5CF7},  // check-square
};

// The legendary upgrades with fixed roles (1 to 8), then the halls', the
// vending machine's and the courier's (29 to 31); those marked with a
// facility (9 to 28) take that facility's picture.
constexpr ScreenIcon kLegendaryRoles[] = {
    {"\xef\x85\x85", 0x8E5CF7},  // 1 all prices: ticket
    {"\xef\x86\x83", 0x8E5CF7},  // 2 walking speed: male
    {"\xef\x86\xb9", 0x8E5CF7},  // 3 fuller cars: car
    {"\xef\x83\xa7", 0x8E5CF7},  // 4 faster hall machines: bolt
    {"\xef\x80\xab", 0x8E5CF7},  // 5 cheaper hall machines: tag
    {"\xef\x80\x97", 0x8E5CF7},  // 6 faster shops: clock
    {"\xef\x82\xad", 0x8E5CF7},  // 7 cheaper shop seats: wrench
    {"\xef\x82\xa1", 0x8E5CF7},  // 8 longer campaigns: bullhorn
};
constexpr ScreenIcon kLegendaryOthers[] = {
    {"\xef\x86\x9c", 0x8E5CF7},  // 29 halls: institution
    {"\xef\x83\x96", 0x8E5CF7},  // 30 vending machine: money
    {"\xef\x83\x91", 0x8E5CF7},  // 31 courier: truck
};

int leadingNumber(std::string_view s) {
    int v = -1;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

}  // namespace

ScreenIcon screenIcon(std::string_view picture) {
    if (picture.starts_with("icon:")) {
        for (const auto& n : kValueIcons)
            if (picture.substr(5) == n.name) return {n.glyph, 0x3A86FF};
        return {};
    }
    constexpr std::string_view kFacility = "Sprites/FacilityChildren/child_";
    constexpr std::string_view kBuilding = "Sprites/BuildIcon/";
    constexpr std::string_view kLegendary = "Sprites/LegendaryItem/";
    if (picture.starts_with(kLegendary)) {
        const int id = leadingNumber(picture.substr(kLegendary.size()));
        constexpr int kRoles = static_cast<int>(std::size(kLegendaryRoles));
        constexpr int kFacilityCount = static_cast<int>(std::size(kFacilities)) - 1;  // without the park
        if (id >= 1 && id <= kRoles) return kLegendaryRoles[id - 1];
        if (id > kRoles && id <= kRoles + kFacilityCount) return kFacilities[id - kRoles];
        const int other = id - kRoles - kFacilityCount - 1;
        if (other >= 0 && other < static_cast<int>(std::size(kLegendaryOthers))) return kLegendaryOthers[other];
        return {};
    }
    if (picture.starts_with(kFacility)) {
        const int id = leadingNumber(picture.substr(kFacility.size()));
        if (id >= 0 && id < static_cast<int>(std::size(kFacilities))) return kFacilities[id];
    } else if (picture.starts_with(kBuilding)) {
        const int id = leadingNumber(picture.substr(kBuilding.size()));
        if (id >= 0 && id < static_cast<int>(std::size(kBuildings))) return kBuildings[id];
    }
    return {};
}

ScreenIcon moodIcon(std::string_view picture) {
    struct Mood {
        std::string_view name;
        ScreenIcon icon;
    };
    // The places of the mood pictures, in the pictures' order.
    static constexpr Mood kMoods[] = {
        {"售票生气", kBuildings[0]},     {"安检生气", kBuildings[1]},      {"蛋糕店生气", kFacilities[5]},
        {"披萨店生气", kFacilities[14]}, {"超市生气", kFacilities[3]},     {"珠宝店生气", kFacilities[12]},
        {"简餐店生气", kFacilities[7]},  {"电玩大厅生气", kFacilities[9]}, {"衣服店生气", kFacilities[10]},
        {"火车生气", kFacilities[4]},    {"检票生气", kBuildings[2]},      {"大巴生气", kFacilities[1]},
        {"汉堡店生气", kFacilities[2]},  {"飞机生气", kFacilities[13]},    {"免税生气", kFacilities[16]},
        {"游轮生气", kFacilities[18]},   {"飞船生气", kFacilities[20]},    {"火箭生气", kFacilities[19]},
    };
    for (const auto& m : kMoods)
        if (m.name == picture) return m.icon;
    return {};
}

std::string screenIconGlyphs() {
    std::string all;
    for (const auto& n : kValueIcons) all += n.glyph;
    for (const auto& f : kFacilities) all += f.glyph;
    for (const auto& b : kBuildings) all += b.glyph;
    for (const auto& l : kLegendaryRoles) all += l.glyph;
    for (const auto& l : kLegendaryOthers) all += l.glyph;
    return all;
}

}  // namespace desktop
