// A run of the game on the small content fixture of tests/data/econ, with
// helpers that set a player's levels directly and a fake Unix clock, for the
// formula, progress-manager and task tests.
#pragma once

#include <vector>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "progress/GameDataManager.h"
#include "progress/ProgressHost.h"
#include "support/GameTestEnv.h"

// Stands in for the ad manager and the screens around the progress rules:
// the same fields the ad manager has, and popups shown on "MasterCanvas".
class TestProgressHost final : public PassengerOrvellan::ProgressHost {
public:
    bool adManagerExists = false;  // without one, no double earnings and no video ever watched
    bool doubleSwitch = false;
    float DoNotWatchTime = 0.0f;
    // Target types of goals nothing in the game produces (none by default).
    std::vector<int> unproducedTargetTypes;
    int pauseNotices() const { return pauseNotices_; }
    bool lastPauseState() const { return lastPause_; }

    bool DoubleEarnings() const override { return adManagerExists && doubleSwitch; }
    std::optional<float> SecondsSinceLastVideo() const override;
    void AdPauseChanged(bool paused) override;
    void ShowPopupIfNoneVisible(std::string_view popupName) override;
    bool CanProduceGoal(int targetType, int targetId) const override;

private:
    int pauseNotices_ = 0;
    bool lastPause_ = false;
};

class EconTestEnv : public GameTestEnv {
protected:
    EconTestEnv();
    void SetUp() override;
    void TearDown() override;

    // The progress manager of the run, with this fixture's host around it.
    PassengerOrvellan::GameDataManager& gdm();
    Core::Utilities::GameDataDomain& domain() { return gdm().Domain(); }

    // Unlocks the facility when it is locked, then sets its three levels.
    void setLevels(int facilityId, int l1, int l2, int l3);
    void setMachines(int buildingId, std::initializer_list<int> levels);
    void setLegendary(int id, int lv);
    void setSuperGate(bool owned);
    void setManager(bool owned);
    // The ad manager of the run, made on first use.
    TestProgressHost& adManager();
    bool adManagerExists() const { return host_.adManagerExists; }

    // The fake Unix time, in seconds, that the progress manager reads (the
    // engine's wall clock reads it, in this run and after a restart).
    std::int64_t now = 1'700'000'000;

private:
    TestProgressHost host_;
};
