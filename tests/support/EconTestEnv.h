// A run of the game on the small content fixture of tests/data/econ, with
// helpers that set a player's levels directly and a fake Unix clock, for the
// formula, progress-manager and task tests.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "progress/GameDataManager.h"
#include "support/GameTestEnv.h"

namespace PassengerOrvellan {
class AdManager;
}

class EconTestEnv : public GameTestEnv {
protected:
    EconTestEnv();
    void SetUp() override;
    void TearDown() override;

    PassengerOrvellan::GameDataManager& gdm() { return PassengerOrvellan::GameDataManager::instance(); }
    Core::Utilities::GameDataDomain& domain() { return gdm().Domain(); }

    // Unlocks the facility when it is locked, then sets its three levels.
    void setLevels(int facilityId, int l1, int l2, int l3);
    void setMachines(int buildingId, std::initializer_list<int> levels);
    void setLegendary(int id, int lv);
    void setSuperGate(bool owned);
    void setManager(bool owned);
    // Creates the ad manager on a scene object (once) and returns it.
    PassengerOrvellan::AdManager& adManager();

    // The fake Unix time, in seconds, that the progress manager reads.
    std::int64_t now = 1'700'000'000;
};
