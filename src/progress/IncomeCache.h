// The station's income, kept from one frame to the next. The main screen asks
// for the station's income every frame, and it changes only when the player
// raises a level, builds a machine or buys a legendary upgrade; so what each
// facility earns and serves per second, and what each building earns, is
// worked out by the formulas once and kept with the inputs it was worked from:
// the facility's three levels, the building's machine count and level sum, and
// the level of every legendary upgrade. An entry whose inputs still stand is
// read; one whose inputs differ is worked out again.
//
// The cache compares the record itself instead of listening for changes, so a
// record changed in place (a loaded save, a tool, a test writing the levels) is
// never read stale. The content tables do not change while the progress
// manager lives, and the formulas read the current economy view, so the cache
// is used only for the view that is current. Sums are taken in record order,
// as the uncached totals take them: the results are the same to the bit.
#pragma once

#include <cstdint>
#include <vector>

#include "economy/BigInteger.h"

#include "progress/GameDataDomain.h"

namespace PassengerOrvellan {

class EconomyState;

class IncomeCache {
public:
    // FacilityEarnPerS summed over the unlocked facilities after the park.
    BigInteger facilityEarnTotal(const EconomyState& state, const Core::Utilities::GameDataDomain& record);
    // The same, then BuildingPrice x machine count of each building that has machines.
    BigInteger stationEarnTotal(const EconomyState& state, const Core::Utilities::GameDataDomain& record);
    // FacilitySeatPerS summed in 32-bit floats over the unlocked facilities after the park (not rounded).
    float facilitySeatTotal(const EconomyState& state, const Core::Utilities::GameDataDomain& record);

private:
    struct Facility {
        int id = -1;
        int level_1 = 0, level_2 = 0, level_3 = 0;
        bool hasEarn = false, hasSeat = false;
        BigInteger earn;
        float seatPerS = 0.0f;
    };
    struct Building {
        int id = -1;
        std::size_t count = 0;     // the entry's machines, the multiplier
        std::size_t machines = 0;  // the machines the price reads
        long long levelSum = 0;    // and the sum of their levels
        bool has = false;
        BigInteger earn;  // BuildingPrice x count
    };

    // False when the view is not the current one (the formulas would read
    // another); else marks every entry stale once a legendary level has changed.
    bool usable(const EconomyState& state, const Core::Utilities::GameDataDomain& record);
    Facility& facilityAt(std::size_t k, int id, const EconomyState& state);
    void addFacilities(BigInteger& total, bool cached, const EconomyState& state,
                       const Core::Utilities::GameDataDomain& record);
    void addBuildings(BigInteger& total, bool cached, const EconomyState& state,
                      const Core::Utilities::GameDataDomain& record);

    std::vector<Core::Utilities::LegendaryDomain> legendaries_;  // as the entries were worked out
    std::vector<Facility> facilities_;
    std::vector<Building> buildings_;
};

}  // namespace PassengerOrvellan
