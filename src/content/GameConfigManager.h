// Owner of the game's content tables: loads the "config" document on first
// access, localizes its texts, and answers every lookup by id.
//
// The document is read as plain records by the engine's JSON field reader:
// keys are the field names, a missing (or null) key leaves its field zero or
// empty, unknown keys are let be. A document that is missing, not JSON,
// nested too deep or holding a value of the wrong kind throws ContentError
// naming the file and the place, in the words of engine/JsonFault.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/GameConfig.h"
#include "util/SingletonBase.h"

namespace PassengerOrvellan {

// Created and loaded on first access (instance()); resetForTests() drops it so
// the next access loads again (tests, tools).
class GameConfigManager : public Core::Utilities::SingletonBase<GameConfigManager> {
public:
    const GameConfig& Config() const { return config_; }

    FacilityData GetFacilityById(int id) const;
    PropagandaData GetPropagandaById(int id) const;
    TaskData GetTaskById(int id) const;
    TaskData GetNewTaskById(int id) const;
    BuildData GetBuildData(int id) const;
    LegendaryData GetLegendaryDataById(int id) const;
    TimeLimitedTaskData GetTimeLimitedTaskById(int id) const;
    GuideData GetGuideDataById(int id) const;
    std::vector<LegendaryData> GetLegendaryDataByMark(std::string_view mark) const;

    // Position of a facility in FacilityConfig, 0 when absent (the formulas rely on it).
    int GetFacilityIndexById(int id) const;

    // Lookups without a copy for the hot paths (the formulas run every frame):
    // the first record with the id, null when none.
    const FacilityData* FindFacility(int id) const { return findById(config_.FacilityConfig, id); }
    const LegendaryData* FindLegendary(int id) const { return findById(config_.LegendaryConfig, id); }
    const PropagandaData* FindPropaganda(int id) const { return findById(config_.PropagandaConfig, id); }
    const TaskData* FindTask(int id) const { return findById(config_.TaskConfig, id); }
    const TaskData* FindNewTask(int id) const { return findById(config_.NewTaskConfig, id); }

    const std::string& resourceName() const { return resourceName_; }

    // Loads and reads a document as it is, without localizing it (checks, tools).
    static GameConfig ReadConfig(std::string_view resourceName = "config");
    // Reads the text of a document; file names it in error messages.
    static GameConfig ParseConfig(std::string_view json, std::string_view file);
    // Replaces the text keys of a loaded document, table by table, in the game's order.
    static void Localize(GameConfig& config);

private:
    template <class T>
    static const T* findById(const std::vector<T>& table, int id) {
        for (const T& r : table)
            if (r.id == id) return &r;
        return nullptr;
    }

    friend class Core::Utilities::SingletonBase<GameConfigManager>;
    GameConfigManager() = default;
    void Init();

    GameConfig config_;
    std::string resourceName_ = "config";
};

}  // namespace PassengerOrvellan
