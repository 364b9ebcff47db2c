// The workings of IncomeCache; progress/IncomeCache.h says what it keeps and when an entry is worked out again.
#include "progress/IncomeCache.h"

#include <algorithm>

#include "economy/EconomyState.h"
#include "economy/Global.h"
#include "progress/GameDataDomain.h"

namespace PassengerOrvellan {

using Core::Utilities::GameDataDomain;

bool IncomeCache::usable(const EconomyState& state, const GameDataDomain& record) {
    // Returning here leaves the entries untouched, so they can serve again when their own view is
    // current.
    if (!EconomyState::exists() || &EconomyState::current() != &state) return false;
    if (legendaries_ == record.legendaries) return true;
    // Every formula may read a legendary level: everything is worked out again.
    legendaries_ = record.legendaries;
    // Entries are marked rather than dropped: their amounts keep their storage.
    for (auto& e : facilities_) e.id = -1;
    // Buildings carry a flag for this; a facility is marked by an id that no longer matches, which
    // makes facilityAt clear both of its amounts.
    for (auto& e : buildings_) e.has = false;
    return true;
}

IncomeCache::Facility& IncomeCache::facilityAt(std::size_t k, int id, const EconomyState& state) {
    // Growing may move the entries, so a reference from an earlier call must not be used after
    // this one. Slots follow record positions, and a different id in a slot counts as a changed
    // input.
    if (facilities_.size() <= k) facilities_.resize(k + 1);
    Facility& e = facilities_[k];
    // The levels the formulas read for the id (the record's first facility with it).
    const FacilityLevels levels = state.FacilityLevelsById(id);
    if (e.id != id || e.level_1 != levels.level_1 || e.level_2 != levels.level_2 || e.level_3 != levels.level_3) {
        e.id = id;
        e.level_1 = levels.level_1;
        e.level_2 = levels.level_2;
        e.level_3 = levels.level_3;
        // Both amounts rest on the same levels, so both go stale together; each is worked out
        // again only when its own total is asked for.
        e.hasEarn = e.hasSeat = false;
    }
    return e;
}

BigInteger IncomeCache::facilityEarnTotal(const EconomyState& state, const GameDataDomain& record) {
    BigInteger total;
    addFacilities(total, usable(state, record), state, record);
    return total;
}

BigInteger IncomeCache::stationEarnTotal(const EconomyState& state, const GameDataDomain& record) {
    BigInteger total;
    // Checked once, before either half, so a changed legendary level marks facilities and
    // buildings stale before any amount is read.
    const bool cached = usable(state, record);
    addFacilities(total, cached, state, record);
    addBuildings(total, cached, state, record);
    return total;
}

void IncomeCache::addFacilities(BigInteger& total, bool cached, const EconomyState& state,
                                const GameDataDomain& record) {
    for (std::size_t k = 1; k < record.facilities.size(); ++k) {
        const auto& f = record.facilities[k];
        if (f.isLock) continue;
        // Without the cache each amount comes straight from the formula and no entry is read or
        // written.
        if (!cached) {
            total += Global::FacilityEarnPerS(f.id);
            continue;
        }
        Facility& e = facilityAt(k, f.id, state);
        // After a level goes from 4 to 5, the first total runs the formula and later ones only add
        // the kept amount.
        if (!e.hasEarn) {
            e.earn = Global::FacilityEarnPerS(f.id);
            e.hasEarn = true;
        }
        total += e.earn;
    }
}

float IncomeCache::facilitySeatTotal(const EconomyState& state, const GameDataDomain& record) {
    float total = 0.0f;
    const bool cached = usable(state, record);
    for (std::size_t k = 1; k < record.facilities.size(); ++k) {
        const auto& f = record.facilities[k];
        if (f.isLock) continue;
        if (!cached) {
            total += Global::FacilitySeatPerS(f.id);
            continue;
        }
        Facility& e = facilityAt(k, f.id, state);
        // Has its own flag, so asking for income alone never works out seats.
        if (!e.hasSeat) {
            e.seatPerS = Global::FacilitySeatPerS(f.id);
            e.hasSeat = true;
        }
        total += e.seatPerS;
    }
    return total;
}

void IncomeCache::addBuildings(BigInteger& total, bool cached, const EconomyState& state,
                               const GameDataDomain& record) {
    for (std::size_t k = 0; k < record.buildDomains.size(); ++k) {
        const auto& b = record.buildDomains[k];
        if (b.childrenlevels.empty()) continue;
        if (!cached) {
            total += Global::BuildingEarnPerS(b.id);
            continue;
        }
        // The price and the machines' speeds read the levels of the record's
        // first building with the id.
        const auto levels = state.BuildingMachineLevels(b.id);
        // Levels 2 and 3 sum to 5; raising the second to 4 gives 6 and makes the entry stale.
        long long sum = 0;
        for (int lv : levels) sum += lv;
        if (buildings_.size() <= k) buildings_.resize(k + 1);
        Building& e = buildings_[k];
        // Both counts are compared because they can differ when two entries share an id: the
        // levels come from the first such entry, the multiplier from this one.
        if (!e.has || e.id != b.id || e.machines != levels.size() || e.levelSum != sum ||
            e.count != b.childrenlevels.size()) {
            e.id = b.id;
            e.machines = levels.size();
            e.levelSum = sum;
            e.count = b.childrenlevels.size();
            e.earn = Global::BuildingEarnPerS(b.id);
            e.has = true;
        }
        total += e.earn;
    }
}

}  // namespace PassengerOrvellan
