// The progress manager: creation and loading, money and diamonds, facilities,
// buildings, campaigns and legendary upgrades, the totals of the formulas, the
// per-frame tick, pause, resume and quit. The task rules are in
// GameDataManagerTasks.cpp.
#include "progress/GameDataManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/EconomyRound.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progress/SettingKeys.h"
#include "progress/save/SaveLoadManager.h"
#include "progress/save/SavedGameData.h"

namespace PassengerOrvellan {

using namespace Core::Utilities;

namespace {

// Kept as text because the amount is far beyond what a 64-bit integer literal can hold; Init
// parses it into a BigInteger.
constexpr const char* kDebugMoney = "99999999999999999999999999999999999";

}  // namespace

// --- Creation and loading -----------------------------------------------------------------

std::int64_t GameDataManager::now() const { return Global::GetTimeStamp(true); }

GameDataManager::GameDataManager() = default;

// Gives up the shared economy state only while it still points here, so destroying an old manager
// does not unhook one that was set after it.
GameDataManager::~GameDataManager() {
    if (EconomyState::exists() && &EconomyState::current() == this) EconomyState::setCurrent(nullptr);
}

// Builds the tables and the new player's record from the same configuration, lays the loaded save
// over that record, and publishes this object as the economy state once its tables and record are
// filled. It must run before SaveData or Tick, because saveFile_ is created here and SaveData uses
// it without a check.
void GameDataManager::Init() {
    const auto& config = GameConfigManager::instance().Config();
    tables_ = EconomyTables::build(config);
    _domain = GameDataDomain::NewPlayer(config);
    const std::string path =
        SaveLoadManager::DetermineSavePath(_saveFolderName) + SaveLoadManager::DetermineSaveFileName(_saveFileName);
    // When nothing can be loaded, the new player's record stands as it is.
    if (auto loaded = SaveLoadManager::LoadFromPath(path)) _domain.copyData(*loaded, config);
    saveFile_ = std::make_unique<SaveWriter>(path);
    // Comes after the load, so in debug mode it replaces the saved amount too, and the next save
    // writes it.
    if (Config::DEBUG) _domain.currency.money = BigInteger::Parse(kDebugMoney);
    EconomyState::setCurrent(this);
}

// A null host is swapped for noHost_, so host_ can be called anywhere without a null check.
void GameDataManager::SetHost(ProgressHost* host) { host_ = host ? host : &noHost_; }

// Saves the record and notes the outcome in saves_. A failed save and a failed backup are counted
// apart: the backup's error counts only when the save itself succeeded. The error texts stay after
// a later success, so lastFailed and lastBackupFailed tell how the latest attempt went, not the
// texts.
void GameDataManager::SaveData() {
    ++saves_.attempts;
    std::string why, backupWhy;
    saves_.lastFailed = !saveFile_->save(_domain, &why, &backupWhy);
    saves_.lastBackupFailed = !saves_.lastFailed && !backupWhy.empty();
    if (saves_.lastBackupFailed) {
        ++saves_.backupFailures;
        saves_.lastBackupError = std::move(backupWhy);
    }
    if (!saves_.lastFailed) return;
    ++saves_.failures;
    saves_.lastError = std::move(why);
    engine::Log::error("GameDataManager: the progress could not be saved; the previous save is kept");
}

// --- Money and diamonds -------------------------------------------------------------------

BigInteger GameDataManager::GetMoney() const { return _domain.currency.money; }

// Adds money and returns what was really added, which may be more than was asked. The two
// doublings stack: 100 with the super gate bought and double earnings running becomes 200, then
// 400. A negative amount is never doubled, so taking money away costs exactly what was passed.
BigInteger GameDataManager::AddMoney(const BigInteger& moneyToAdd, bool isCanDouble) {
    BigInteger amount = moneyToAdd;
    if (SettingKeys::PURCHASE_SUPER_GATE.get() == 1 && amount > 0) amount *= 2;
    if (isCanDouble && host_->DoubleEarnings() && amount > 0) amount *= 2;
    _domain.currency.money += amount;
    return amount;
}

void GameDataManager::AddDiamond(int diamondToAdd) {
    engine::Log::info("增加钻石:" + std::to_string(diamondToAdd));
    // The count is 32-bit: a sum beyond it stops at the limit instead of wrapping.
    long long sum = static_cast<long long>(_domain.currency.diamond) + diamondToAdd;
    sum = std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    _domain.currency.diamond = static_cast<int>(sum);
}

// --- Facilities ---------------------------------------------------------------------------

namespace {
// The record keeps the configuration's order, whose ids the content checks
// keep unique, so the table position is the place to look (the formulas ask
// every frame); a record that differs is scanned.
template <class T>
T* findInRecord(std::vector<T>& list, int hint, int id) {
    // The hint is trusted only if it lies inside the list and the entry there carries the wanted
    // id; a negative, too large or stale hint just costs the scan below. The returned pointer goes
    // into the record's vector, so it must not be kept once that vector is replaced or grows.
    if (hint >= 0 && static_cast<std::size_t>(hint) < list.size() && list[static_cast<std::size_t>(hint)].id == id)
        return &list[static_cast<std::size_t>(hint)];
    for (auto& e : list)
        if (e.id == id) return &e;
    return nullptr;
}
}  // namespace

FacilityDomain* GameDataManager::GetFacilityById(int id) {
    return findInRecord(_domain.facilities, tables_.facilityPosition(id), id);
}

// Shares the lookup of the non-const overload. The cast is harmless to the record because the
// lookup only reads, and the result is const again.
const FacilityDomain* GameDataManager::GetFacilityById(int id) const {
    return const_cast<GameDataManager*>(this)->GetFacilityById(id);
}

// The trailing true is set for a facility that was found; an unknown id gives a
// default-constructed value.
FacilityLevels GameDataManager::FacilityLevelsById(int id) const {
    const auto* f = GetFacilityById(id);
    return f ? FacilityLevels{f->level_1, f->level_2, f->level_3, f->isLock, true} : FacilityLevels{};
}

// An unknown facility counts as locked.
bool GameDataManager::IsLockFacilityById(int id) const {
    const auto* f = GetFacilityById(id);
    return f ? f->isLock : true;
}

// Opens the facility with all three levels at 1. Calling it on a facility that is already open
// would throw its levels back to 1. The signal goes out after the change, so listeners read the
// new state.
void GameDataManager::UnlockFacilityById(int id) {
    if (auto* f = GetFacilityById(id)) {
        f->UnLock();
        facilityChanged.emit(id);
    }
}

int GameDataManager::FacilityLevelCap(int id, int idx) { return FacilityDomain::LevelCap(id, idx); }

// Raises one track of the facility by a level: 0 is level_1, 1 is level_2, 2 is level_3. It
// neither takes a price nor looks at the lock, so the caller settles both first. The signal is
// sent even when the level was already at its cap.
void GameDataManager::LvUpFacilityById(int id, int idx) {
    for (auto& f : _domain.facilities) {
        if (f.id != id) continue;
        int cap = FacilityLevelCap(id, idx);
        switch (idx) {
            case 0:
                ++f.level_1;
                break;
            case 1:
                // With a cap of 50, level 49 becomes 50 and 50 stays; a level somehow above the
                // cap comes back down to it.
                f.level_2 = f.level_2 < cap ? f.level_2 + 1 : cap;
                break;
            case 2:
                f.level_3 = f.level_3 < cap ? f.level_3 + 1 : cap;
                break;
            default:
                break;
        }
        facilityChanged.emit(id);
    }
}

// The stage follows from level_1 alone. The result is null when the record or the tables do not
// know the id.
const FacilityChild* GameDataManager::FindFacilityCurrentChild(int id) const {
    const auto* f = GetFacilityById(id);
    const auto* n = tables_.facility(id);
    return f && n ? n->currentStage(f->level_1) : nullptr;
}

FacilityChild GameDataManager::GetFacilityCurrentChildIdById(int id) const {
    const auto* c = FindFacilityCurrentChild(id);
    return c ? *c : FacilityChild{};
}

FacilityChild GameDataManager::GetFacilityNextChildIdById(int id) const {
    const auto* f = GetFacilityById(id);
    const auto* n = tables_.facility(id);
    if (!f || !n || n->children.empty()) return FacilityChild{};
    int k = n->stageIndex(f->level_1);
    if (k < 0) return n->children.back();
    auto next = static_cast<std::size_t>(k) + 1;
    // With three stages, index 0 gives the stage at index 1, while index 2 is the last and gives
    // an empty FacilityChild, meaning there is no next one.
    return next < n->children.size() ? n->children[next] : FacilityChild{};
}

// --- Buildings ------------------------------------------------------------------------------

BuildDomain* GameDataManager::GetBuildingDomainById(int id) {
    for (auto& b : _domain.buildDomains)
        if (b.id == id) return &b;
    return nullptr;
}

const BuildDomain* GameDataManager::GetBuildingDomainById(int id) const {
    for (const auto& b : _domain.buildDomains)
        if (b.id == id) return &b;
    return nullptr;
}

// The span looks straight into the record's vector without copying. BuildNewBuildingById may
// reallocate that vector, so fetch the span again after a machine is added.
std::span<const int> GameDataManager::BuildingMachineLevels(int id) const {
    const auto* b = GetBuildingDomainById(id);
    return b ? std::span<const int>(b->childrenlevels) : std::span<const int>();
}

// 0 means there is no such building or machine; it cannot be mistaken for a real level, since a
// machine starts at 1 and loading raises lower values to 1.
int GameDataManager::GetBuildingLvById(int id, int childIdx) const {
    const auto* b = GetBuildingDomainById(id);
    if (!b || childIdx < 0 || static_cast<std::size_t>(childIdx) >= b->childrenlevels.size()) return 0;
    return b->childrenlevels[static_cast<std::size_t>(childIdx)];
}

// Loading clamps machine levels to Config::Building_Max_Level, and this method does not test that
// limit, so the caller has to stop there.
void GameDataManager::LvUpBuildingById(int id, int childIdx) {
    auto* b = GetBuildingDomainById(id);
    if (!b || childIdx < 0 || static_cast<std::size_t>(childIdx) >= b->childrenlevels.size()) {
        engine::Log::error("LvUpBuildingById: building " + std::to_string(id) + " has no machine " +
                           std::to_string(childIdx));
        return;
    }
    ++b->childrenlevels[static_cast<std::size_t>(childIdx)];
    buildingChanged.emit(id);
}

// Appends one machine at level 1 to a building already in the record. Earlier machines keep their
// indexes, which other methods take as childIdx.
void GameDataManager::BuildNewBuildingById(int id) {
    if (auto* b = GetBuildingDomainById(id)) {
        b->UnLock();
        buildingChanged.emit(id);
    }
}

// --- Campaigns, flows, legendary upgrades ---------------------------------------------------

void GameDataManager::StartPropaganda(int id, float time) {
    // A new campaign replaces the running one; the time left of the old one is not added.
    _domain.propaganda.id = id;
    _domain.propaganda.timeLeft = time;
    UpdateNewTaskValue(4, 0, 8, 1);
    UpdateTimeLimitedTaskValue(2, 1);
}

namespace {
// The multiplier both flow getters share. A campaign whose add is 0.5 gives 1.5 while time is
// left; with no time left, or an id the configuration does not know, it is 1.
float campaignFactor(const PropagandaDomain& p) {
    // Written as a negated comparison so that a NaN time also counts as no campaign.
    if (!(p.timeLeft > 0.0f)) return 1.0f;
    const auto* data = GameConfigManager::instance().FindPropaganda(p.id);
    return 1.0f + (data ? data->add : 0.0f);
}
}  // namespace

float GameDataManager::GetRealCarFlow() const { return Global::CarPerMinute() * campaignFactor(_domain.propaganda); }

float GameDataManager::GetRealPersonFlow() const {
    return Global::PersonPerMinute() * campaignFactor(_domain.propaganda);
}

LegendaryDomain* GameDataManager::GetLegendaryDomainById(int id) {
    return findInRecord(_domain.legendaries, tables_.legendaryPosition(id), id);
}

const LegendaryDomain* GameDataManager::GetLegendaryDomainById(int id) const {
    return const_cast<GameDataManager*>(this)->GetLegendaryDomainById(id);
}

// An upgrade missing from the record reads as level 0.
int GameDataManager::LegendaryLv(int id) const {
    const auto* l = GetLegendaryDomainById(id);
    return l ? l->lv : 0;
}

// The level rises first, then the task counters, and the signal goes last, so its listeners see
// both already updated.
void GameDataManager::LvUpLegendaryById(int id) {
    auto* l = GetLegendaryDomainById(id);
    if (!l) {
        engine::Log::error("LvUpLegendaryById: no legendary upgrade " + std::to_string(id));
        return;
    }
    ++l->lv;
    UpdateNewTaskValue(3, id, 7, 1);
    UpdateTimeLimitedTaskValue(3, 1);
    legendaryChanged.emit(id);
}

// --- Totals ---------------------------------------------------------------------------------

BigInteger GameDataManager::GetFacilityEarnTotalPerS() const { return income_.facilityEarnTotal(*this, _domain); }

BigInteger GameDataManager::GetTotalEarnTotalPerS() const {
    BigInteger total = income_.stationEarnTotal(*this, _domain);
    // AddMoney applies this same doubling, so passing this total to it would count the super gate
    // twice: 100 would become 200 here and 400 there.
    if (SettingKeys::PURCHASE_SUPER_GATE.get() == 1) total *= 2;
    return total;
}

float GameDataManager::GetFacilitySeatTotalPerS() const {
    return static_cast<float>(RoundTo2(income_.facilitySeatTotal(*this, _domain)));
}

// The machines' speeds are summed unrounded and only the total is rounded, so rounding errors do
// not add up with the number of machines.
float GameDataManager::GetBuildingTotalService(int id) const {
    float total = 0.0f;
    if (const auto* b = GetBuildingDomainById(id))
        for (int lv : b->childrenlevels) total += Global::BuildingServiceSpeed(lv);
    return static_cast<float>(RoundTo2(total));
}

// --- Per-frame tick ---------------------------------------------------------------------------

void GameDataManager::Tick() {
    // One frame's time feeds three independent timers and two countdowns.
    float dt = engine::Time::deltaTime();
    _timer += dt;
    if (_timer >= kTaskInterval) {
        // Restarts from 0 and drops any excess, so a very long frame triggers one pass, not
        // several to catch up. The save timer below works the same way.
        _timer = 0.0f;
        UpdateTaskValue(-1, -1, -1, -1);
        MoveNewTaskChainOn();
        UpdateNewTaskValue(-1, -1, -1, -1);
    }
    _savetimer += dt;
    if (_savetimer >= kSaveInterval) {
        _savetimer = 0.0f;
        SaveData();
    }
    // The wait for the next time-limited task grows only while none is set, which id 0 marks. The
    // timer is cleared before the start, so if no task comes of it, the next try is a full
    // interval later.
    if (_domain.timeLimited.id == 0) {
        _timeLimitedTimer += dt;
        if (_timeLimitedTimer > static_cast<float>(Config::TimeLimited_Interval)) {
            _timeLimitedTimer = 0.0f;
            StartTimeLimitedTask();
        }
    }
    // The countdowns stop at 0 rather than reading a moment below it.
    auto& campaign = _domain.propaganda.timeLeft;
    campaign = campaign > 0.0f ? std::max(0.0f, campaign - dt) : 0.0f;
    auto& limited = _domain.timeLimited.timeLeft;
    // Reaching 0 here leaves the id alone, so the wait above stays on hold until the id is 0
    // again.
    limited = limited > 0.0f ? std::max(0.0f, limited - dt) : 0.0f;
}

// --- Pause, resume and quit --------------------------------------------------------------------

void GameDataManager::OnPauseChanged(bool paused) {
    host_->AdPauseChanged(paused);
    if (paused) {
        // The time of leaving must be stamped before the save, so that the file carries it and the
        // absence can still be measured if the game is closed while paused.
        _domain.offLineSecond = now();
        engine::Log::info("进入后台：" + std::to_string(_domain.offLineSecond));
        SaveData();
        return;
    }
    ResumeFromOffline();
}

// Works out how long the game was away, limits it, offers the offline popup, and takes the time
// off both countdowns. OfflineInterval keeps the limited result after the call.
void GameDataManager::ResumeFromOffline() {
    std::int64_t t = now();
    // A record that never left (a new player) was away for nothing.
    if (_domain.offLineSecond == 0) OfflineInterval = 0;
    if (_domain.offLineSecond != 0) {
        // Leaving at 1000 and returning at 1600 gives 600 seconds.
        OfflineInterval = t - _domain.offLineSecond;
        if (OfflineInterval < 0) {
            // The clock went back while the game was away: nothing was earned,
            // and the countdowns must not grow.
            engine::Log::error("离线时间: the clock stands before the time of leaving (" +
                               std::to_string(OfflineInterval) + " s); counted as 0");
            OfflineInterval = 0;
        }
        // Below Offline_Award_MaxTime the absence counts in full. From there on it is held at that
        // value, or, with the manager purchase, counts on up to Offline_Award_MaxTimeplus.
        if (OfflineInterval >= Config::Offline_Award_MaxTime) {
            if (SettingKeys::PURCHASE_MANAGER.get() == 1)
                OfflineInterval = std::min<std::int64_t>(OfflineInterval, Config::Offline_Award_MaxTimeplus);
            else
                OfflineInterval = Config::Offline_Award_MaxTime;
        }
    }
    if (OfflineInterval >= Config::Offline_Award_Interval) {
        engine::Log::info("离线时间:" + std::to_string(OfflineInterval));
        // No popup appears while the guide runs; the countdowns below still lose the time.
        if (!Global::isGuideRuning(true)) host_->ShowPopupIfNoneVisible(kOfflinePopup);
    }
    // This is the limited absence, so a countdown loses at most the cap, however long the player
    // was really gone.
    auto away = static_cast<float>(OfflineInterval);
    auto& campaign = _domain.propaganda.timeLeft;
    campaign = std::max(0.0f, campaign - away);
    auto& limited = _domain.timeLimited;
    // With 30 s left and 45 s away the task is over: the time becomes 0 and the task is ended.
    // With exactly 30 s away it only reaches 0 in the other branch. A time already at 0 also lands
    // here after any absence, so EndTimeLimitedTask can be called with no task running.
    if (limited.timeLeft - away < 0.0f) {
        limited.timeLeft = 0.0f;
        EndTimeLimitedTask();
    } else {
        limited.timeLeft -= away;
    }
    // Moves the stamp to the present, so a second resume without a pause between does not charge
    // the same absence again. It also gives a new player a first stamp.
    _domain.offLineSecond = t;
}

// Stamps before saving for the same reason as a pause: the file must hold the moment of leaving.
void GameDataManager::OnQuit() {
    _domain.offLineSecond = now();
    SaveData();
}

}  // namespace PassengerOrvellan
