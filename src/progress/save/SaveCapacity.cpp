// The largest record of a content set, and whether the codec writes it.
#include "progress/save/SaveCapacity.h"

#include <algorithm>
#include <cstdint>

#include "content/GameConfig.h"
#include "economy/Config.h"
#include "progress/GameDataDomain.h"
#include "progress/save/NrbfCodec.h"

namespace Core::Utilities {

using PassengerOrvellan::Config;
using PassengerOrvellan::GameConfig;

// Starts from a new player's record and raises it in place, so the facility, building and
// legendary entries are the ones NewPlayer made. Integers take a fixed width in the stream; its
// size grows with list lengths and the money text.
SavedGameData SaveCapacity::LargestRecord(const GameConfig& config) {
    GameDataDomain d = GameDataDomain::NewPlayer(config);
    for (auto& f : d.facilities) {
        f.UnLock();
        f.level_2 = FacilityDomain::LevelCap(f.id, 1);
        f.level_3 = FacilityDomain::LevelCap(f.id, 2);
    }
    // The count comes first, then the value: each list is replaced whole.
    for (auto& b : d.buildDomains) b.childrenlevels.assign(Config::Building_Machine_Max, Config::Building_Max_Level);
    // Emptied first, so an id already present is not counted twice.
    d.completedTaskIds.clear();
    for (const auto& t : config.TaskConfig) d.completedTaskIds.push_back(t.id);
    d.completedNewTaskIds.clear();
    for (const auto& t : config.NewTaskConfig) d.completedNewTaskIds.push_back(t.id);
    // Pairs by index and stops at the shorter list.
    for (std::size_t k = 0; k < d.legendaries.size() && k < config.LegendaryConfig.size(); ++k)
        d.legendaries[k].lv = std::max(config.LegendaryConfig[k].maxLv, 0);
    SavedGameData s = SavedGameData::from(d);
    // Exactly 4096 one-byte digits pass, since encode() refuses only longer texts. Set after
    // from(), which must have filled currency.
    s.currency->money = std::string(Nrbf::kMaxTextBytes, '9');
    return s;
}

std::vector<std::string> SaveCapacity::Check(const GameConfig& config) {
    std::vector<std::uint8_t> bytes;
    const Nrbf::EncodeResult result = Nrbf::encode(LargestRecord(config), bytes);
    if (result.ok()) return {};
    // At most one line, because encode() reports just the first limit exceeded.
    return {"a player's save cannot hold this content (" + std::to_string(config.FacilityConfig.size()) +
            " facilities, " + std::to_string(config.BuidingConfig.size()) + " buildings, " +
            std::to_string(config.TaskConfig.size()) + " tasks, " + std::to_string(config.NewTaskConfig.size()) +
            " new tasks, " + std::to_string(config.LegendaryConfig.size()) +
            " legendary upgrades): its largest save would be refused, " + result.error};
}

}  // namespace Core::Utilities
