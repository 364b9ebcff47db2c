// The progress manager: the one owner of the player's progress record. Every
// change to money, diamonds, levels, machines, campaigns and legendary upgrades
// goes through it; it ticks the task rules, saves the record and measures the
// time spent away from the game.
//
// Sections of the implementation:
//   GameDataManager.cpp       creation and loading, money and diamonds, facilities,
//                             buildings, campaigns, legendary upgrades, totals,
//                             the per-frame tick, pause, resume and quit
//   GameDataManagerTasks.cpp  ordinary tasks, the new-task chain, time-limited tasks
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameConfig.h"
#include "content/UiNames.h"
#include "economy/BigInteger.h"
#include "economy/EconomyState.h"
#include "economy/EconomyTables.h"
#include "economy/Periods.h"
#include "progress/GameDataDomain.h"
#include "progress/IncomeCache.h"
#include "progress/ProgressHost.h"
#include "ui/Signal.h"
#include "util/SingletonBase.h"

namespace Core::Utilities {
class SaveWriter;
}

namespace PassengerOrvellan {

// Created, and the save loaded, on first access (instance()); a failed load
// leaves nothing behind, and the next access tries again. resetForTests()
// drops the manager (without saving) so the next access builds and loads it
// again: a new run of the game in tests and tools.
class GameDataManager final : public EconomyState, public Core::Utilities::SingletonBase<GameDataManager> {
public:
    static constexpr std::string_view _saveFolderName = "InGameDataManager/";
    static constexpr std::string_view _saveFileName = "InGameData.settings";
    static constexpr std::string_view kOfflinePopup = UiNames::Popup::Offlinenew;
    // Seconds of game time between periodic saves, and between task ticks.
    static constexpr float kSaveInterval = Periods::kSave;
    static constexpr float kTaskInterval = Periods::kTaskTick;
    // An ad manager's idle time from which the ad time-limited task is offered.
    static constexpr float kAdTaskIdleSeconds = Periods::kAdTaskIdle;

    Core::Utilities::GameDataDomain& Domain() { return _domain; }
    const Core::Utilities::GameDataDomain& Domain() const { return _domain; }

    // Seconds counted for the last absence, after capping.
    std::int64_t OfflineInterval = 0;

    // --- Money and diamonds -----------------------------------------------------------
    BigInteger GetMoney() const;
    // Credits (or debits) money; returns the amount actually added.
    BigInteger AddMoney(const BigInteger& moneyToAdd, bool isCanDouble);
    int GetDiamond() const { return _domain.currency.diamond; }
    void AddDiamond(int diamondToAdd);

    // --- Facilities -----------------------------------------------------------------
    // Called with the id after a facility was unlocked or raised, and after a
    // building's machine was built or raised: the station shows it at once.
    ui::Signal<int> facilityChanged;
    ui::Signal<int> buildingChanged;
    // Called with the id after a legendary upgrade was raised: it may change
    // the price or service time of every facility and building, and the
    // station's counters take the new values at once.
    ui::Signal<int> legendaryChanged;
    // Null when the id is absent.
    Core::Utilities::FacilityDomain* GetFacilityById(int id);
    const Core::Utilities::FacilityDomain* GetFacilityById(int id) const;
    bool IsLockFacilityById(int id) const;
    void UnlockFacilityById(int id);
    // idx 0, 1, 2: the price, seats and speed tracks; the last two are capped.
    void LvUpFacilityById(int id, int idx);
    static int FacilityLevelCap(int id, int idx);
    FacilityChild GetFacilityCurrentChildIdById(int id) const;
    FacilityChild GetFacilityNextChildIdById(int id) const;
    // The same stages without a copy; null for an empty stage.
    const FacilityChild* FindFacilityCurrentChild(int id) const;

    // --- Buildings --------------------------------------------------------------------
    Core::Utilities::BuildDomain* GetBuildingDomainById(int id);
    const Core::Utilities::BuildDomain* GetBuildingDomainById(int id) const;
    // 0 when the building is absent or has fewer machines.
    int GetBuildingLvById(int id, int childIdx) const;
    void LvUpBuildingById(int id, int childIdx);
    void BuildNewBuildingById(int id);

    // --- Campaigns, flows, legendary upgrades ----------------------------------------
    void StartPropaganda(int id, float time);
    float GetRealCarFlow() const;
    float GetRealPersonFlow() const;
    Core::Utilities::LegendaryDomain* GetLegendaryDomainById(int id);
    const Core::Utilities::LegendaryDomain* GetLegendaryDomainById(int id) const;
    // The bought level of an upgrade, 0 when absent.
    int LegendaryLv(int id) const override;
    void LvUpLegendaryById(int id);

    // --- Totals ----------------------------------------------------------------------
    // Each facility's and building's income is kept between calls and worked
    // out again when its levels or a legendary level change (IncomeCache).
    BigInteger GetFacilityEarnTotalPerS() const;
    BigInteger GetTotalEarnTotalPerS() const override;
    float GetFacilitySeatTotalPerS() const;
    float GetBuildingTotalService(int id) const;

    // --- Tasks (GameDataManagerTasks.cpp) ----------------------------------------------
    void UpdateTaskValue(int targetType, int targetId, int taskType, int add);
    void UpdateNewTaskValue(int targetType, int targetId, int taskType, int add);
    // Null when no shown task has the id.
    const Core::Utilities::TaskDomain* GetTaskId(int id) const;
    void CompletedTaskById(int id);
    void CompletedNewTask();
    // The first new task of the table that is neither completed nor waiting
    // for a goal the game cannot produce yet (ProgressHost::CanProduceGoal); 0 when none.
    int NextNewTaskId() const;
    // A current new task whose goal nothing produces yet waits: the chain moves
    // to the next one it can, and comes back to the waiting task once it can be
    // worked on (or when the chain was done for now). True when it moved.
    bool MoveNewTaskChainOn();
    void StartTimeLimitedTask();
    // The same with a given draw r in [0, S) instead of one from the random source.
    void StartTimeLimitedTask(int r);
    void UpdateTimeLimitedTaskValue(int id, int add);
    void EndTimeLimitedTask();

    struct TimeLimitedCandidate {
        int id;
        int weight;
    };
    // The candidates of the next draw, in order, without the previous task.
    std::vector<TimeLimitedCandidate> TimeLimitedCandidates() const;
    int preTimeLimitedId = 0;

    // --- Life cycle --------------------------------------------------------------------
    // Saves the record; a failure is logged and kept for the front end to report.
    void SaveData();
    struct SaveOutcome {
        int attempts = 0;
        int failures = 0;
        bool lastFailed = false;
        std::string lastError;  // why the last failed save failed
        // Saves written while the one before could not be kept as the backup
        // (a folder in its place): the progress is on disk, its safety net is not.
        int backupFailures = 0;
        bool lastBackupFailed = false;
        std::string lastBackupError;
    };
    const SaveOutcome& Saves() const { return saves_; }
    void Tick();
    void OnPauseChanged(bool paused);
    void OnQuit();

    // The game around the rules (ads, popups); null restores the do-nothing
    // host. The host must outlive its turn.
    void SetHost(ProgressHost* host);
    ProgressHost& Host() const { return *host_; }

    // The content tables in the form the formulas read.
    const EconomyTables& Tables() const override { return tables_; }
    FacilityLevels FacilityLevelsById(int id) const override;
    std::span<const int> BuildingMachineLevels(int id) const override;
    int GuideStepId() const override { return _domain.guideStepId; }

    ~GameDataManager();
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;

private:
    friend class Core::Utilities::SingletonBase<GameDataManager>;
    GameDataManager();
    void Init();
    // The Unix time in seconds the pause and resume rules read (the engine's wall clock).
    std::int64_t now() const;
    void ResumeFromOffline();
    void startTimeLimited(const int* givenDraw);

    Core::Utilities::GameDataDomain _domain;
    EconomyTables tables_;
    ProgressHost* host_ = &noHost_;
    ProgressHost noHost_;
    float _timer = 0.0f;
    float _savetimer = 0.0f;
    float _timeLimitedTimer = 0.0f;
    SaveOutcome saves_;
    // The save file the record was loaded from, written again at every save.
    std::unique_ptr<Core::Utilities::SaveWriter> saveFile_;
    // The totals' per-facility and per-building income, kept between frames.
    mutable IncomeCache income_;
};

}  // namespace PassengerOrvellan
