// The complete saved form of a live record: every member and every entry present.
#include "progress/save/SavedGameData.h"

namespace Core::Utilities {

namespace {

// o made to hold a value, the one it holds kept (with its storage) if it has one.
template <class T>
T& engaged(std::optional<T>& o) {
    return o ? *o : o.emplace();
}

template <class T>
void fillEntries(SavedArray<T>& into, const std::vector<T>& live) {
    engaged(into).assign(live.begin(), live.end());
}

}  // namespace

SavedGameData SavedGameData::from(const GameDataDomain& live) {
    SavedGameData s;
    s.fill(live);
    return s;
}

void SavedGameData::fill(const GameDataDomain& live) {
    auto& builds = engaged(buildDomains);
    builds.resize(live.buildDomains.size());
    for (std::size_t k = 0; k < builds.size(); ++k) {
        SavedBuildDomain& b = engaged(builds[k]);
        b.id = live.buildDomains[k].id;
        engaged(b.childrenlevels)
            .assign(live.buildDomains[k].childrenlevels.begin(), live.buildDomains[k].childrenlevels.end());
    }
    fillEntries(facilities, live.facilities);
    engaged(completedTaskIds).assign(live.completedTaskIds.begin(), live.completedTaskIds.end());
    fillEntries(tasks, live.tasks);
    SavedCurrencyDomain& money = engaged(currency);
    live.currency.money.ToString(engaged(money.money));
    money.diamond = live.currency.diamond;
    propaganda = live.propaganda;
    doubleEarn = live.doubleEarn;
    offLineSecond = live.offLineSecond;
    guideStepId = live.guideStepId;
    timeLimited = live.timeLimited;
    engaged(completedNewTaskIds).assign(live.completedNewTaskIds.begin(), live.completedNewTaskIds.end());
    newTask = live.newTask;
    fillEntries(legendaries, live.legendaries);
}

}  // namespace Core::Utilities
