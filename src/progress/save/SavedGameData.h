// A progress record as it stands in a save file. Every reference member may be
// missing (a null in the stream), and so may the entries of its arrays; the
// merge (GameDataDomain::copyData) keeps the new-player value for whatever is
// missing. The live record, GameDataDomain, always has every part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/GameDataDomain.h"

namespace Core::Utilities {

struct SavedBuildDomain {
    int id = 0;
    std::optional<std::vector<int>> childrenlevels;
    bool operator==(const SavedBuildDomain&) const = default;
};

struct SavedCurrencyDomain {
    std::optional<std::string> money;
    int diamond = 0;
    bool operator==(const SavedCurrencyDomain&) const = default;
};

template <class T>
using SavedArray = std::optional<std::vector<std::optional<T>>>;

struct SavedGameData {
    SavedArray<SavedBuildDomain> buildDomains;
    SavedArray<FacilityDomain> facilities;
    std::optional<std::vector<int>> completedTaskIds;
    SavedArray<TaskDomain> tasks;
    std::optional<SavedCurrencyDomain> currency;
    std::optional<PropagandaDomain> propaganda;
    std::optional<DoubleEarnDomain> doubleEarn;
    std::int64_t offLineSecond = 0;
    int guideStepId = 0;
    std::optional<TimeLimitedDomain> timeLimited;
    std::optional<std::vector<int>> completedNewTaskIds;
    std::optional<TaskDomain> newTask;
    SavedArray<LegendaryDomain> legendaries;

    bool operator==(const SavedGameData&) const = default;

    // The complete form of a live record, as the game writes it.
    static SavedGameData from(const GameDataDomain& live);
    // This record made that form, its storage reused: filled again for the
    // same record, or one of the same shape, it allocates nothing.
    void fill(const GameDataDomain& live);
};

}  // namespace Core::Utilities
