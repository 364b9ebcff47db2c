// The complete saved form of a live record: every member and every entry present.
#include "progress/save/SavedGameData.h"

namespace Core::Utilities {

// Builds are converted one by one because their saved type differs from the live one; the other
// lists are copied by range, each entry wrapped in an optional. An empty live list still becomes a
// present, empty array, not a null, which the merge would take as missing.
SavedGameData SavedGameData::from(const GameDataDomain& live) {
    SavedGameData s;
    std::vector<std::optional<SavedBuildDomain>> builds;
    builds.reserve(live.buildDomains.size());
    for (const auto& b : live.buildDomains) builds.emplace_back(SavedBuildDomain{b.id, b.childrenlevels});
    s.buildDomains = std::move(builds);
    s.facilities.emplace(live.facilities.begin(), live.facilities.end());
    s.completedTaskIds = live.completedTaskIds;
    s.tasks.emplace(live.tasks.begin(), live.tasks.end());
    // Money is kept as text, diamond as a plain int.
    s.currency = SavedCurrencyDomain{live.currency.money.ToString(), live.currency.diamond};
    s.propaganda = live.propaganda;
    s.doubleEarn = live.doubleEarn;
    s.offLineSecond = live.offLineSecond;
    s.guideStepId = live.guideStepId;
    s.timeLimited = live.timeLimited;
    s.completedNewTaskIds = live.completedNewTaskIds;
    s.newTask = live.newTask;
    s.legendaries.emplace(live.legendaries.begin(), live.legendaries.end());
    return s;
}

}  // namespace Core::Utilities
