// The content tables in the form the economy formulas read every frame: the
// facilities' configured numbers parsed once, and the legendary upgrades with
// their marks as ids. Built from the loaded configuration when the progress
// manager is created; nothing here changes afterwards.
#pragma once

#include <string>
#include <vector>

#include "content/GameConfig.h"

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
    // The legendary upgrades whose mark names this facility, in table order.
    struct Mark {
        int legendaryId = 0;
        int valueBase = 0;
    };
    std::vector<Mark> markedBy;

    // Position of the stage a level-1 value falls in, -1 when none fits.
    int stageIndex(int level) const {
        for (std::size_t k = 0; k < children.size(); ++k) {
            const auto& c = children[k];
            if (c.minLv <= level && (c.maxLv == -1 || level < c.maxLv)) return static_cast<int>(k);
        }
        return -1;
    }
    // The stage shown at a level: the one it falls in, else the first; null without stages.
    const FacilityChild* currentStage(int level) const {
        if (children.empty()) return nullptr;
        const int k = stageIndex(level);
        return &children[k < 0 ? 0 : static_cast<std::size_t>(k)];
    }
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
        int k = facilityPosition(id);
        return k < 0 ? nullptr : &facilities[static_cast<std::size_t>(k)];
    }
    // 0 when the upgrade is not configured.
    int legendaryValueBase(int id) const {
        int k = legendaryPosition(id);
        return k < 0 ? 0 : legendaries[static_cast<std::size_t>(k)].valueBase;
    }
    // Position of the first record with the id in its table, -1 when none.
    int facilityPosition(int id) const { return position(facilityPos_, facilities, id); }
    int legendaryPosition(int id) const { return position(legendaryPos_, legendaries, id); }

    // Entries that are not numbers are logged and read as 0.
    static EconomyTables build(const GameConfig& config);

private:
    // Ids below this are found by index; others by a scan.
    static constexpr int kIndexedIds = 1024;
    template <class T>
    static int position(const std::vector<int>& index, const std::vector<T>& table, int id) {
        if (id >= 0 && id < static_cast<int>(index.size())) return index[static_cast<std::size_t>(id)];
        for (std::size_t k = 0; k < table.size(); ++k)
            if (table[k].id == id) return static_cast<int>(k);
        return -1;
    }
    template <class T>
    static std::vector<int> indexOf(const std::vector<T>& table);
    std::vector<int> facilityPos_;
    std::vector<int> legendaryPos_;
};

}  // namespace PassengerOrvellan
