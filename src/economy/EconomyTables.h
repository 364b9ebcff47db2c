// The content tables in the form the economy formulas read every frame: the
// facilities' configured numbers parsed once, and the legendary upgrades with
// their marks as ids. Built from the loaded configuration when the progress
// manager is created; nothing here changes afterwards.
#pragma once

#include <string>
#include <vector>

#include "economy/GameConfig.h"

namespace PassengerOrvellan {

struct FacilityNumbers {
    int id = 0;
    int index = 0;  // position in FacilityConfig
    bool station = false;
    // value1: level-1 cost base, price base, price per level.
    double costBase1 = 0, priceBase = 0, pricePerLevel = 0;
    // value2: level-2 cost base, seats base, seats per level.
    double costBase2 = 0;
    int seatBase = 0, seatPerLevel = 0;
    // value3: level-3 cost base, interval base, seconds off per level.
    double costBase3 = 0;
    float intervalBase = 0, intervalStep = 0;
    std::vector<FacilityChild> children;
};

struct LegendaryNumbers {
    int id = 0;
    int valueBase = 0;
    bool hasMark = false;  // the mark is a decimal id as the formulas write it
    int markId = 0;
};

struct EconomyTables {
    std::vector<FacilityNumbers> facilities;    // in FacilityConfig order
    std::vector<LegendaryNumbers> legendaries;  // in LegendaryConfig order

    // Null when the id is not configured.
    const FacilityNumbers* facility(int id) const {
        for (const auto& f : facilities)
            if (f.id == id) return &f;
        return nullptr;
    }
    // 0 when the upgrade is not configured.
    int legendaryValueBase(int id) const {
        for (const auto& l : legendaries)
            if (l.id == id) return l.valueBase;
        return 0;
    }

    // Entries that are not numbers are logged and read as 0.
    static EconomyTables build(const GameConfig& config);
};

}  // namespace PassengerOrvellan
