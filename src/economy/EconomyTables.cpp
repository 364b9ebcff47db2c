/*
 * Turns the loaded configuration into the numeric tables of the economy formulas. build reads the
 * legendary upgrades, then the facilities, whose text entries go through number; it then indexes
 * both tables by id and last joins each marked upgrade to the facilities its mark names. The order
 * matters: positions are taken once both lists are complete, and the join looks values up through
 * them.
 */
#include "economy/EconomyTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "economy/Global.h"
#include "engine/Log.h"

namespace PassengerOrvellan {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

void complain(int id, const char* field, std::size_t k, std::string_view text) {
    engine::Log::error("FacilityConfig: facility " + std::to_string(id) + " " + field + "[" + std::to_string(k) +
                       "] = \"" + std::string(text) + "\" is not a number; read as 0");
}

// The k-th entry of a value list as a number; a missing entry is 0.
template <class T>
T number(const std::vector<std::string>& values, std::size_t k, int id, const char* field) {
    // A list that is too short gives 0 silently, while an entry that is present but blank is
    // logged.
    if (k >= values.size()) return T{};
    std::string_view text = trimmed(values[k]);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12a" parses as 12 but leaves the "a", so it is refused.
    if (ec == std::errc() && end == text.data() + text.size()) {
        if constexpr (std::is_floating_point_v<T>) {
            // from_chars also accepts "inf" and "nan", which must not reach the formulas.
            if (std::isfinite(v)) return v;
        } else {
            return v;
        }
    }
    if constexpr (std::is_integral_v<T>) {
        // A count written with a fraction ("4.0") counts its whole part.
        double d = 0;
        auto [e2, ec2] = std::from_chars(text.data(), text.data() + text.size(), d);
        // The 2e9 bound keeps the cast within int, since an out-of-range cast is undefined; "-2.7"
        // gives -2.
        if (ec2 == std::errc() && e2 == text.data() + text.size() && std::isfinite(d) && std::fabs(d) < 2e9)
            return static_cast<T>(d);
    }
    complain(id, field, k, values[k]);
    return T{};
}

}  // namespace

template <class T>
std::vector<int> EconomyTables::indexOf(const std::vector<T>& table) {
    int top = -1;
    for (const auto& r : table)
        if (r.id >= 0 && r.id < kIndexedIds) top = std::max(top, r.id);
    // Ids 0 and 3, in that order, give {0, -1, -1, 1}: a hole means not configured, and position
    // returns it without a scan.
    std::vector<int> index(static_cast<std::size_t>(top + 1), -1);
    for (std::size_t k = 0; k < table.size(); ++k) {
        int id = table[k].id;
        // Only an empty slot is filled, so of duplicate ids the first wins, as in position's scan.
        if (id >= 0 && id < kIndexedIds && index[static_cast<std::size_t>(id)] < 0)
            index[static_cast<std::size_t>(id)] = static_cast<int>(k);
    }
    return index;
}

EconomyTables EconomyTables::build(const GameConfig& config) {
    EconomyTables t;
    t.legendaries.reserve(config.LegendaryConfig.size());
    for (const auto& l : config.LegendaryConfig) {
        LegendaryNumbers n;
        n.id = l.id;
        n.valueBase = l.valueBase;
        int mark = 0;
        // "5" marks facility 5, but "05" is no mark, because 5 is written back as "5".
        auto [end, ec] = std::from_chars(l.mark.data(), l.mark.data() + l.mark.size(), mark);
        // The formulas compare the mark with an id written as decimal text.
        if (ec == std::errc() && end == l.mark.data() + l.mark.size() && std::to_string(mark) == l.mark) {
            n.hasMark = true;
            n.markId = mark;
        }
        t.legendaries.push_back(n);
    }
    t.facilities.reserve(config.FacilityConfig.size());
    int index = 0;
    for (const auto& f : config.FacilityConfig) {
        FacilityNumbers n;
        n.id = f.id;
        // FacilitySeatUpCost raises index + 0.25 to a power, so reordering the configured
        // facilities changes their costs.
        n.index = index++;
        n.station = Global::isStation(f.id);
        n.costBase1 = number<double>(f.value1, 0, f.id, "value1");
        n.priceBase = number<double>(f.value1, 1, f.id, "value1");
        n.pricePerLevel = number<double>(f.value1, 2, f.id, "value1");
        n.costBase2 = number<double>(f.value2, 0, f.id, "value2");
        n.seatBase = number<int>(f.value2, 1, f.id, "value2");
        n.seatPerLevel = number<int>(f.value2, 2, f.id, "value2");
        n.costBase3 = number<double>(f.value3, 0, f.id, "value3");
        n.intervalBase = number<float>(f.value3, 1, f.id, "value3");
        n.intervalStep = number<float>(f.value3, 2, f.id, "value3");
        n.children = f.children;
        t.facilities.push_back(std::move(n));
    }
    t.facilityPos_ = indexOf(t.facilities);
    t.legendaryPos_ = indexOf(t.legendaries);
    // Table order is kept because addPercent truncates at each step: 10 raised by 15% then 50%
    // goes to 11 and 16, the other way round to 15 and 17.
    for (auto& f : t.facilities)
        for (const auto& l : t.legendaries)
            if (l.hasMark && l.markId == f.id) f.markedBy.push_back({l.id, t.legendaryValueBase(l.id)});
    return t;
}

}  // namespace PassengerOrvellan
