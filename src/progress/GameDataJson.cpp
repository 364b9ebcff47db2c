/*
 * Turns a progress record into one JSON object by filling it key by key. Each domain becomes a
 * small nested object, and the list helper maps a vector through a per-item function into an
 * array. ordered_json keeps keys in the order they are inserted, so moving an assignment in toJson
 * moves the field in the output.
 */
#include "progress/GameDataJson.h"

namespace Core::Utilities {

namespace {

using nlohmann::ordered_json;

ordered_json task(const TaskDomain& t) { return ordered_json{{"id", t.id}, {"value", t.value}}; }

template <typename T, typename F>
ordered_json list(const std::vector<T>& items, F each) {
    // Starting from an explicit array makes an empty vector come out as [] instead of null.
    ordered_json out = ordered_json::array();
    for (const auto& item : items) out.push_back(each(item));
    return out;
}

}  // namespace

ordered_json toJson(const GameDataDomain& r) {
    ordered_json out = ordered_json::object();
    out["buildDomains"] = list(r.buildDomains, [](const BuildDomain& b) {
        return ordered_json{{"id", b.id}, {"childrenlevels", b.childrenlevels}};
    });
    out["facilities"] = list(r.facilities, [](const FacilityDomain& f) {
        return ordered_json{
            {"id", f.id}, {"level_1", f.level_1}, {"level_2", f.level_2}, {"level_3", f.level_3}, {"isLock", f.isLock}};
    });
    out["completedTaskIds"] = r.completedTaskIds;
    out["tasks"] = list(r.tasks, task);
    // The money has no fixed width, so it goes out as text; a JSON number could lose its low
    // digits in a reader that uses doubles.
    out["currency"] = ordered_json{{"money", r.currency.money.ToString()}, {"diamond", r.currency.diamond}};
    out["propaganda"] = ordered_json{{"id", r.propaganda.id}, {"timeLeft", r.propaganda.timeLeft}};
    out["doubleEarn"] = ordered_json{{"time", r.doubleEarn.time}, {"count", r.doubleEarn.count}};
    out["offLineSecond"] = r.offLineSecond;
    out["guideStepId"] = r.guideStepId;
    out["timeLimited"] =
        ordered_json{{"id", r.timeLimited.id}, {"value", r.timeLimited.value}, {"timeLeft", r.timeLimited.timeLeft}};
    out["completedNewTaskIds"] = r.completedNewTaskIds;
    out["newTask"] = task(r.newTask);
    out["legendaries"] = list(r.legendaries, [](const LegendaryDomain& l) {
        return ordered_json{{"id", l.id}, {"lv", l.lv}};
    });
    return out;
}

}  // namespace Core::Utilities
