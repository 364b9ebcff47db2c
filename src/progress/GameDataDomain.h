// The player's progress record and its domains. The declaration order of the
// fields is the order the save file keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/BigInteger.h"

namespace PassengerOrvellan {
struct GameConfig;
}

namespace Core::Utilities {

struct SavedGameData;

struct BuildDomain {
    int id = 0;
    std::vector<int> childrenlevels;  // one level per machine bought, in the order bought

    BuildDomain() = default;
    explicit BuildDomain(int id_) : id(id_) {}
    void UnLock() { childrenlevels.push_back(1); }
    void copyData(const BuildDomain& other);
    bool operator==(const BuildDomain&) const = default;
};

struct FacilityDomain {
    int id = 0;
    int level_1 = 0;
    int level_2 = 0;
    int level_3 = 0;
    bool isLock = true;

    FacilityDomain() = default;
    explicit FacilityDomain(int id_) : id(id_) {}
    void UnLock() {
        level_1 = level_2 = level_3 = 1;
        isLock = false;
    }
    void copyData(const FacilityDomain& other) { *this = other; }
    // The highest level of track idx (1: seats, 2: speed) of facility id; no
    // cap for the price track (0), whose end is the facility's last stage.
    static int LevelCap(int id, int idx);
    bool operator==(const FacilityDomain&) const = default;
};

struct TaskDomain {
    int id = 0;
    int value = 0;

    TaskDomain() = default;
    explicit TaskDomain(int id_) : id(id_) {}
    void copyData(const TaskDomain& other) { *this = other; }
    bool operator==(const TaskDomain&) const = default;
};

struct CurrencyDomain {
    PassengerOrvellan::BigInteger money = 50000;  // decimal text only in the saved form
    int diamond = 0;

    void copyData(const CurrencyDomain& other) { *this = other; }
    bool operator==(const CurrencyDomain&) const = default;
};

struct PropagandaDomain {
    int id = 0;
    float timeLeft = 0.0f;

    void copyData(const PropagandaDomain& other) { *this = other; }
    bool operator==(const PropagandaDomain&) const = default;
};

struct DoubleEarnDomain {
    float time = 0.0f;
    int count = 0;

    void copyData(const DoubleEarnDomain& other) { *this = other; }
    bool operator==(const DoubleEarnDomain&) const = default;
};

struct LegendaryDomain {
    int id = 0;
    int lv = 0;

    LegendaryDomain() = default;
    LegendaryDomain(int id_, int lv_) : id(id_), lv(lv_) {}
    void copyData(const LegendaryDomain& other) { *this = other; }
    bool operator==(const LegendaryDomain&) const = default;
};

struct TimeLimitedDomain {
    int id = 0;
    int value = 0;
    float timeLeft = 0.0f;

    void copyData(const TimeLimitedDomain& other) { *this = other; }
    bool operator==(const TimeLimitedDomain&) const = default;
};

struct GameDataDomain {
    std::vector<BuildDomain> buildDomains;
    std::vector<FacilityDomain> facilities;
    std::vector<int> completedTaskIds;
    std::vector<TaskDomain> tasks;
    CurrencyDomain currency;
    PropagandaDomain propaganda;
    DoubleEarnDomain doubleEarn;
    std::int64_t offLineSecond = 0;
    int guideStepId = 0;
    TimeLimitedDomain timeLimited;
    std::vector<int> completedNewTaskIds;
    TaskDomain newTask;
    std::vector<LegendaryDomain> legendaries;

    // The new player's record, built from the content tables (the loaded
    // configuration, or the one given).
    static GameDataDomain NewPlayer();
    static GameDataDomain NewPlayer(const PassengerOrvellan::GameConfig& config);

    // Lays a loaded record over this one (normally a new player's): whatever the
    // loaded record lacks, or holds for entries no longer configured, keeps this
    // record's value. The chain of new tasks is re-opened from the configuration.
    void copyData(const SavedGameData& loaded);
    void copyData(const SavedGameData& loaded, const PassengerOrvellan::GameConfig& config);
    // Brings every value into the range the rules give it (copyData's last step).
    void keepInRules(const PassengerOrvellan::GameConfig& config);

    bool operator==(const GameDataDomain&) const = default;
};

}  // namespace Core::Utilities
