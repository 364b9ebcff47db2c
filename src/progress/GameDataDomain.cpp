// The new player's record and the merge of a loaded record over it.
//
// The merge goes field by field. Some steps are guarded: a fault met inside
// one (a missing entry in an array, a missing member, money that is not a
// decimal integer) is logged and ends that step only, leaving the rest of the
// step as the new player has it; the merge then goes on with the next field.
#include "progress/GameDataDomain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "content/GameConfigManager.h"
#include "economy/BigInteger.h"
#include "economy/Config.h"
#include "engine/Log.h"
#include "progress/save/SavedGameData.h"

namespace Core::Utilities {

using PassengerOrvellan::GameConfig;

int FacilityDomain::LevelCap(int id, int idx) {
    using PassengerOrvellan::Config;
    if (idx == 1) {
        if (id == 0) return Config::Park_Max_Level2_3;
        if (id == 3) return Config::Facility_SM_Max_Level2;
        return Config::Facility_Max_Level2;
    }
    if (idx == 2) return id == 0 ? Config::Park_Max_Level2_3 : Config::Facility_Max_Level3;
    return std::numeric_limits<int>::max();
}

void BuildDomain::copyData(const BuildDomain& other) {
    id = other.id;
    // A building whose machine list is empty keeps the list it has.
    if (!other.childrenlevels.empty()) childrenlevels = other.childrenlevels;
}

GameDataDomain GameDataDomain::NewPlayer() {
    return NewPlayer(PassengerOrvellan::GameConfigManager::instance().Config());
}

GameDataDomain GameDataDomain::NewPlayer(const GameConfig& config) {
    GameDataDomain d;
    d.buildDomains.reserve(config.BuidingConfig.size());
    for (const auto& b : config.BuidingConfig) d.buildDomains.emplace_back(b.id);
    for (std::size_t i = 0; i < d.buildDomains.size() && i < 3; ++i) d.buildDomains[i].UnLock();

    d.facilities.reserve(config.FacilityConfig.size());
    for (const auto& f : config.FacilityConfig) d.facilities.emplace_back(f.id);
    for (std::size_t i = 0; i < d.facilities.size() && i < 2; ++i) d.facilities[i].UnLock();

    const std::size_t shown =
        std::min<std::size_t>(PassengerOrvellan::Config::Task_Max_Show_Count, config.TaskConfig.size());
    for (std::size_t i = 0; i < shown; ++i) d.tasks.emplace_back(config.TaskConfig[i].id);

    d.currency = CurrencyDomain{};
    d.propaganda = PropagandaDomain{};
    d.doubleEarn = DoubleEarnDomain{};
    d.offLineSecond = 0;
    d.guideStepId = 0;
    d.newTask = TaskDomain(1);

    d.legendaries.reserve(config.LegendaryConfig.size());
    for (const auto& l : config.LegendaryConfig) d.legendaries.emplace_back(l.id, 0);

    d.timeLimited = TimeLimitedDomain{};
    engine::Log::info("初始化解锁");
    return d;
}

void GameDataDomain::copyData(const SavedGameData& loaded) {
    copyData(loaded, PassengerOrvellan::GameConfigManager::instance().Config());
}

namespace {

void stepFailed(const char* step, const std::string& why) {
    engine::Log::error(std::string("GameDataDomain.copyData: ") + step + ": " + why +
                       "; the rest of this part keeps its new-player state");
}

std::string at(std::size_t p) { return "entry " + std::to_string(p) + " is missing"; }

// Brings a loaded value into [lo, hi] with a log line naming it.
void keepWithin(int& value, int lo, int hi, const std::string& what) {
    const int kept = std::clamp(value, lo, hi);
    if (kept == value) return;
    engine::Log::error("GameDataDomain.copyData: " + what + " is " + std::to_string(value) + ", outside " +
                       std::to_string(lo) + " to " + std::to_string(hi) + "; it becomes " + std::to_string(kept));
    value = kept;
}

// Seconds as a log line shows them: 600.5, 3.00000001e+38, inf.
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", seconds);
    return text;
}

// A time left that is not a finite amount of seconds from 0 up counts as none
// left; one beyond the longest the rules can give (a finite but absurd time
// would run for ever) is that longest. No longest (a content without the
// table it comes from) keeps every finite time.
void keepTime(float& seconds, std::optional<double> longest, const std::string& what) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        engine::Log::error("GameDataDomain.copyData: " + what + " is " + secondsText(seconds) + "; it becomes 0");
        seconds = 0.0f;
        return;
    }
    if (!longest || static_cast<double>(seconds) <= *longest) return;
    const auto kept = static_cast<float>(*longest);
    engine::Log::error("GameDataDomain.copyData: " + what + " is " + secondsText(seconds) +
                       " s, more than the rules give (" + secondsText(kept) + " s); it becomes that");
    seconds = kept;
}

// The longest a promotion campaign runs: the longest configured campaign, with
// the extra minutes of legendary upgrade 8 at its top level.
std::optional<double> longestCampaign(const GameConfig& config) {
    if (config.PropagandaConfig.empty()) return std::nullopt;
    double longest = 0.0;
    for (const auto& p : config.PropagandaConfig) longest = std::max(longest, static_cast<double>(p.duration));
    for (const auto& l : config.LegendaryConfig)
        if (l.id == 8) longest += static_cast<double>(l.valueBase) * std::max(l.maxLv, 0) * 60.0;
    return longest;
}

// The longest a time-limited task runs: the longest configured one.
std::optional<double> longestTimeLimited(const GameConfig& config) {
    if (config.TimeLimitedTaskConfig.empty()) return std::nullopt;
    double longest = 0.0;
    for (const auto& t : config.TimeLimitedTaskConfig) longest = std::max(longest, static_cast<double>(t.time));
    return longest;
}

// The highest price level (level_1) of a facility: the park has its cap; an
// ordinary facility's price track ends at its last stage, but a level beyond
// it (a stage removed from the tables since) still prices soundly and is kept.
int priceLevelCap(int id) {
    return id == 0 ? PassengerOrvellan::Config::Park_Max_Level1 : std::numeric_limits<int>::max();
}

}  // namespace

// Values no play of the rules produces (a damaged file that still decodes, a
// single flipped bit) are brought into the rules' ranges one by one, each with
// a log line; everything else of the record stays as loaded.
void GameDataDomain::keepInRules(const GameConfig& config) {
    using PassengerOrvellan::Config;
    for (auto& b : buildDomains) {
        const std::string name = "building " + std::to_string(b.id);
        if (b.childrenlevels.size() > static_cast<std::size_t>(Config::Building_Machine_Max)) {
            engine::Log::error("GameDataDomain.copyData: " + name + " has " + std::to_string(b.childrenlevels.size()) +
                               " machines, more than " + std::to_string(Config::Building_Machine_Max) +
                               "; the first are kept");
            b.childrenlevels.resize(Config::Building_Machine_Max);
        }
        for (std::size_t k = 0; k < b.childrenlevels.size(); ++k)
            keepWithin(b.childrenlevels[k], 1, Config::Building_Max_Level,
                       name + " machine " + std::to_string(k) + " level");
    }
    for (auto& f : facilities) {
        const std::string name = "facility " + std::to_string(f.id);
        const int low = f.isLock ? 0 : 1;
        const int high1 = f.isLock ? 0 : priceLevelCap(f.id);
        keepWithin(f.level_1, low, high1, name + " level_1");
        keepWithin(f.level_2, low, f.isLock ? 0 : FacilityDomain::LevelCap(f.id, 1), name + " level_2");
        keepWithin(f.level_3, low, f.isLock ? 0 : FacilityDomain::LevelCap(f.id, 2), name + " level_3");
    }
    for (auto& l : legendaries) {
        int top = std::numeric_limits<int>::max();
        for (const auto& d : config.LegendaryConfig)
            if (d.id == l.id) top = std::max(d.maxLv, 0);
        keepWithin(l.lv, 0, top, "legendary upgrade " + std::to_string(l.id) + " level");
    }
    for (auto& t : tasks) keepWithin(t.value, 0, std::numeric_limits<int>::max(), "task " + std::to_string(t.id));
    keepWithin(newTask.value, 0, std::numeric_limits<int>::max(), "new task " + std::to_string(newTask.id));
    if (currency.money < 0) {
        engine::Log::error("GameDataDomain.copyData: money is " + currency.money.ToString().substr(0, 64) +
                           ", below 0; it becomes 0");
        currency.money = 0;
    }
    keepWithin(currency.diamond, 0, std::numeric_limits<int>::max(), "the diamond count");
    keepTime(propaganda.timeLeft, longestCampaign(config), "the campaign's time left");
    keepWithin(doubleEarn.count, 0, std::numeric_limits<int>::max(), "the double earnings' count");
    // Each grant adds one interval and counts itself; nothing else adds time.
    keepTime(doubleEarn.time, static_cast<double>(doubleEarn.count) * Config::Double_Earn_Interval,
             "the double earnings' time left");
    keepTime(timeLimited.timeLeft, longestTimeLimited(config), "the time-limited task's time left");
    keepWithin(timeLimited.value, 0, std::numeric_limits<int>::max(), "the time-limited task's progress");
    if (offLineSecond < 0) {
        engine::Log::error("GameDataDomain.copyData: offLineSecond is " + std::to_string(offLineSecond) +
                           "; it becomes 0 (no absence is measured)");
        offLineSecond = 0;
    }
}

void GameDataDomain::copyData(const SavedGameData& L, const GameConfig& config) {
    // 1. Buildings, by position (guarded).
    if (L.buildDomains) {
        const auto& src = *L.buildDomains;
        for (std::size_t p = 0; p < buildDomains.size() && p < src.size(); ++p) {
            if (!src[p]) {
                stepFailed("buildDomains", at(p));
                break;
            }
            buildDomains[p].id = src[p]->id;
            if (src[p]->childrenlevels && !src[p]->childrenlevels->empty())
                buildDomains[p].childrenlevels = *src[p]->childrenlevels;
        }
    }

    // 2. Facilities, by id (guarded).
    if (L.facilities) {
        const auto& src = *L.facilities;
        bool failed = false;
        for (std::size_t p = 0; p < facilities.size() && !failed; ++p) {
            for (std::size_t q = 0; q < src.size(); ++q) {
                if (!src[q]) {
                    stepFailed("facilities", at(q));
                    failed = true;
                    break;
                }
                if (src[q]->id == facilities[p].id) {
                    facilities[p].copyData(*src[q]);
                    break;
                }
            }
        }
    }

    // 3. Completed ordinary tasks.
    if (L.completedTaskIds && !L.completedTaskIds->empty()) completedTaskIds = *L.completedTaskIds;

    // 4. Tasks shown, by position. Only the positions this record shows are
    //    taken (a longer saved array is cut); a missing entry keeps its task.
    if (L.tasks) {
        const auto& src = *L.tasks;
        if (src.size() > tasks.size())
            engine::Log::error("GameDataDomain.copyData: tasks: " + std::to_string(src.size()) +
                               " saved, only the first " + std::to_string(tasks.size()) + " are kept");
        for (std::size_t p = 0; p < tasks.size() && p < src.size(); ++p) {
            if (!src[p]) {
                engine::Log::error("GameDataDomain.copyData: tasks: " + at(p) + "; that task stays as new");
                continue;
            }
            tasks[p].id = src[p]->id;
            tasks[p].value = src[p]->value;
        }
    }

    // 5. Currency (guarded): without readable money nothing of it is taken.
    if (L.currency) {
        if (!L.currency->money) {
            stepFailed("currency", "money is missing");
        } else if (auto amount = PassengerOrvellan::BigInteger::tryParse(*L.currency->money)) {
            currency.money = std::move(*amount);
            currency.diamond = L.currency->diamond;
        } else {
            stepFailed("currency", "money \"" + L.currency->money->substr(0, 64) + "\" is not a decimal integer");
        }
    }

    // 6. Promotion and double earnings.
    if (L.propaganda) {
        propaganda.id = L.propaganda->id;
        propaganda.timeLeft = L.propaganda->timeLeft;
    }
    if (L.doubleEarn) {
        doubleEarn.time = L.doubleEarn->time;
        doubleEarn.count = L.doubleEarn->count;
    }

    // 7. Time away and tutorial step.
    offLineSecond = L.offLineSecond;
    engine::Log::info("domain.guideStepId:" + std::to_string(L.guideStepId));
    guideStepId = L.guideStepId;

    // 8. Completed new-chain tasks.
    if (L.completedNewTaskIds && !L.completedNewTaskIds->empty()) completedNewTaskIds = *L.completedNewTaskIds;

    // 9. The new-task chain. A running task is taken as it is; otherwise
    //    (exhausted, or no task saved at all) the chain re-opens at the first
    //    configured task not yet completed, so tasks added since resume.
    if (L.newTask && L.newTask->id != 0) {
        newTask.id = L.newTask->id;
        newTask.value = L.newTask->value;
    } else {
        static const std::vector<int> kNone;
        const auto& done = L.completedNewTaskIds ? *L.completedNewTaskIds : kNone;
        newTask = TaskDomain(0);
        for (const auto& t : config.NewTaskConfig) {
            if (std::find(done.begin(), done.end(), t.id) == done.end()) {
                newTask = TaskDomain(t.id);
                break;
            }
        }
    }

    // 10. Legendary upgrades, by position (guarded).
    if (L.legendaries) {
        const auto& src = *L.legendaries;
        for (std::size_t p = 0; p < legendaries.size() && p < src.size(); ++p) {
            if (!src[p]) {
                stepFailed("legendaries", at(p));
                break;
            }
            legendaries[p].id = src[p]->id;
            legendaries[p].lv = src[p]->lv;
        }
    }

    // 11. The running time-limited task.
    if (L.timeLimited) {
        timeLimited.id = L.timeLimited->id;
        timeLimited.value = L.timeLimited->value;
        timeLimited.timeLeft = L.timeLimited->timeLeft;
    }

    // 12. Whatever the file held, the record keeps to the rules' ranges.
    keepInRules(config);
}

}  // namespace Core::Utilities
