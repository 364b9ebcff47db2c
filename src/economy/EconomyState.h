// What the economy formulas read of the player's progress: the content tables,
// each facility's three levels, each building's machine levels, the bought
// legendary upgrades, the tutorial step and the station's income per second.
// The formulas stand below the progress layer, so they read it through this
// view; the progress manager is the view of the running game, and becomes the
// current one when it is created.
#pragma once

#include <span>

#include "economy/BigInteger.h"
#include "economy/EconomyTables.h"

namespace PassengerOrvellan {

struct FacilityLevels {
    int level_1 = 0;
    int level_2 = 0;
    int level_3 = 0;
    bool isLock = true;
    bool inRecord = false;  // false: the record holds no such facility
};

class EconomyState {
public:
    virtual const EconomyTables& Tables() const = 0;
    // All zero, locked and not in the record for an id the record does not hold.
    virtual FacilityLevels FacilityLevelsById(int id) const = 0;
    // The machines' levels in the order bought; empty for an absent building.
    virtual std::span<const int> BuildingMachineLevels(int id) const = 0;
    // The bought level of a legendary upgrade, 0 when absent.
    virtual int LegendaryLv(int id) const = 0;
    virtual int GuideStepId() const = 0;
    virtual BigInteger GetTotalEarnTotalPerS() const = 0;

    // The view the formulas read; throws std::logic_error when none is current.
    static const EconomyState& current();
    static bool exists() { return current_ != nullptr; }
    // Makes a view the current one (null: none); the view must outlive its turn.
    static void setCurrent(const EconomyState* state) { current_ = state; }

protected:
    EconomyState() = default;
    ~EconomyState() = default;
    EconomyState(const EconomyState&) = default;
    EconomyState& operator=(const EconomyState&) = default;

private:
    static inline const EconomyState* current_ = nullptr;
};

}  // namespace PassengerOrvellan
