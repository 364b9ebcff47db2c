// The task rules of the progress manager: the ordinary tasks shown three at a
// time, the chain of new tasks, and the time-limited tasks with their weighted
// draw. Codes of a goal: target type (0 facility, 1 building, 2 special object,
// 3 legendary upgrade, 4 campaigns, 5 double-earnings ads, 6 facility unlock)
// and task type (0 level or level sum, 1 served, 2 uses, 3 seats, 4 machines,
// 5 car flow, 6 passenger flow, 7 upgrade, 8 campaigns, 9 double earnings,
// 10 speed level).
#include <algorithm>
#include <string>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan {

using Core::Utilities::TaskDomain;

namespace {

// The task's record, or the empty record of an id the table lacks (no copy:
// the task rules run every second and every frame the task screen is open).
const TaskData& orEmpty(const TaskData* task) {
    // Static, so the reference handed back stays valid after the call, and every miss shares this
    // one record.
    static const TaskData empty;
    return task ? *task : empty;
}

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool shown(const std::vector<TaskDomain>& tasks, int id) {
    return std::any_of(tasks.begin(), tasks.end(), [id](const TaskDomain& t) { return t.id == id; });
}

struct BuildingMeasure {
    int machines = 0;
    int levelSum = 0;
};

// Both measures are 0 when the building is absent. Machine levels of 3 and 5 give 2 machines and a
// level sum of 8.
BuildingMeasure measureBuilding(const GameDataManager& m, int id) {
    BuildingMeasure out;
    if (const auto* b = m.GetBuildingDomainById(id)) {
        out.machines = static_cast<int>(b->childrenlevels.size());
        for (int lv : b->childrenlevels) out.levelSum += lv;
    }
    return out;
}

}  // namespace

// --- Ordinary tasks ---------------------------------------------------------------------------

void GameDataManager::UpdateTaskValue(int targetType, int targetId, int taskType, int add) {
    const auto& config = GameConfigManager::instance();
    // The list is rebuilt in place (this runs every second): the shown tasks
    // that are not completed keep their order, then new ones fill it up.
    auto& list = _domain.tasks;
    // The write position. It never passes k, so a kept task only overwrites a slot that was
    // already read. With three tasks and the middle one completed, the third moves to slot 1 and
    // the list is cut to two.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        TaskDomain task = list[k];
        const TaskData& d = orEmpty(config.FindTask(task.id));
        // Goals the record can answer are measured afresh on each call, so they follow the true
        // state even if a change was never reported. Other goals live only on the adds below.
        if (d.targetType == 1) {
            auto b = measureBuilding(*this, d.targetId);
            if (d.taskType == 4) task.value = b.machines;
            if (d.taskType == 0) task.value = b.levelSum;
        } else if (d.targetType == 0) {
            if (d.taskType == 3) task.value = Global::FacilitySeat(d.targetId);
            if (d.taskType == 0) {
                const auto* f = GetFacilityById(d.targetId);
                task.value = f ? f->level_1 : 0;
            }
        }
        // Progress counts only when target type, target id and task type all match the shown
        // task's goal.
        if (d.targetType == targetType && d.targetId == targetId && d.taskType == taskType) task.value += add;
        if (!contains(_domain.completedTaskIds, task.id)) list[kept++] = task;
    }
    list.resize(kept);
    list.reserve(Config::Task_Max_Show_Count);
    // Filled in table order up to the limit. A task added here is not measured yet; the next call
    // does that, since the loop above has already run.
    for (const auto& t : config.Config().TaskConfig) {
        if (static_cast<int>(list.size()) >= Config::Task_Max_Show_Count) break;
        if (!contains(_domain.completedTaskIds, t.id) && !shown(list, t.id)) list.emplace_back(t.id);
    }
}

// The pointer leads into the task list, so it must not be kept across a call that rebuilds or
// shortens that list.
const TaskDomain* GameDataManager::GetTaskId(int id) const {
    for (const auto& t : _domain.tasks)
        if (t.id == id) return &t;
    return nullptr;
}

void GameDataManager::CompletedTaskById(int id) {
    // Recorded before the refill below: otherwise the erased task, being neither shown nor
    // completed, could be picked again at once.
    _domain.completedTaskIds.push_back(id);
    auto& tasks = _domain.tasks;
    auto it = std::find_if(tasks.begin(), tasks.end(), [id](const TaskDomain& t) { return t.id == id; });
    if (it != tasks.end()) tasks.erase(it);
    for (const auto& t : GameConfigManager::instance().Config().TaskConfig) {
        if (!contains(_domain.completedTaskIds, t.id) && !shown(tasks, t.id)) {
            tasks.emplace_back(t.id);
            // One completed task makes room for one new task, so the search ends at the first fit.
            break;
        }
    }
}

// --- The new-task chain -------------------------------------------------------------------------

void GameDataManager::UpdateNewTaskValue(int targetType, int targetId, int taskType, int add) {
    auto& task = _domain.newTask;
    if (task.id == 0) return;
    const TaskData& d = orEmpty(GameConfigManager::instance().FindNewTask(task.id));
    const int T = d.targetType, I = d.targetId, K = d.taskType;
    // Goals read from the record set the value outright and ignore add. Only those left to events
    // raise this flag and reach the addition at the end.
    bool byEvent = false;
    switch (T) {
        case 0: {
            const auto* f = GetFacilityById(I);
            switch (K) {
                case 0:
                    task.value = f ? f->level_1 : 0;
                    break;
                case 3:
                    task.value = Global::FacilitySeat(I);
                    break;
                case 5:
                    // The cast drops the fraction: a flow of 12.9 counts as 12, so a goal of 13 is
                    // not met early.
                    task.value = static_cast<int>(Global::CarPerMinute());
                    break;
                case 6:
                    task.value = static_cast<int>(Global::PersonPerMinute());
                    break;
                case 10:
                    task.value = f ? f->level_3 : 0;
                    break;
                default:
                    byEvent = targetType == 0;
                    break;
            }
            break;
        }
        case 1: {
            auto b = measureBuilding(*this, I);
            if (K == 4)
                task.value = b.machines;
            else if (K == 0)
                task.value = b.levelSum;
            else
                byEvent = targetType == 1;
            break;
        }
        case 3: {
            int lv = LegendaryLv(I);
            // An upgrade not yet bought leaves the value as it stands instead of writing 0.
            if (lv >= 1) task.value = lv;
            break;
        }
        case 6:
            if (!IsLockFacilityById(I)) task.value = 1;
            break;
        default:
            byEvent = targetType == T;
            break;
    }
    // The flag already holds the match of target type; the id and task type are checked here. A
    // call with -1 for all codes therefore adds nothing and only refreshes goals measured from the
    // record.
    if (byEvent && targetId == I && taskType == K) task.value += add;
}

void GameDataManager::CompletedNewTask() {
    auto& task = _domain.newTask;
    if (task.id == 0) return;  // the chain is exhausted
    // Recorded before the next task is looked up, because the lookup skips completed ids; the
    // check keeps an id from being listed twice.
    if (!contains(_domain.completedNewTaskIds, task.id)) _domain.completedNewTaskIds.push_back(task.id);
    task = TaskDomain(NextNewTaskId());
    // Measures the new task at once: if it asks for a facility level and the facility already
    // stands at 7, it starts at 7.
    if (task.id != 0) UpdateNewTaskValue(-1, -1, -1, -1);
}

int GameDataManager::NextNewTaskId() const {
    // The search starts from the top of the table each time, so a task passed over earlier gets
    // its turn back. With 1 completed and 2 waiting it gives 3; once 2 can be worked on, the next
    // lookup gives 2.
    for (const auto& t : GameConfigManager::instance().Config().NewTaskConfig)
        if (!contains(_domain.completedNewTaskIds, t.id) && host_->CanProduceGoal(t.targetType, t.targetId))
            return t.id;
    return 0;
}

bool GameDataManager::MoveNewTaskChainOn() {
    auto& task = _domain.newTask;
    if (task.id != 0) {
        const TaskData* d = GameConfigManager::instance().FindNewTask(task.id);
        // The chain stays put when the goal can be worked on, and also when the table lacks the
        // id.
        if (!d || host_->CanProduceGoal(d->targetType, d->targetId)) return false;
    } else if (_domain.completedNewTaskIds.empty()) {
        return false;  // a record that never had the chain keeps none
    }
    const int next = NextNewTaskId();
    // Covers the chain that stood at 0 and still finds nothing: no move is logged or reported.
    if (next == task.id) return false;
    engine::Log::info("new task " + std::to_string(task.id) + " waits (nothing in the game makes progress on it); " +
                      (next ? "the chain goes on with " + std::to_string(next) : std::string("none is left for now")));
    // The task left behind is not marked completed, which is what lets the chain return to it. Its
    // counted progress is not kept.
    task = TaskDomain(next);
    if (next != 0) UpdateNewTaskValue(-1, -1, -1, -1);
    return true;
}

// --- Time-limited tasks ------------------------------------------------------------------------

std::vector<GameDataManager::TimeLimitedCandidate> GameDataManager::TimeLimitedCandidates() const {
    std::vector<TimeLimitedCandidate> out;
    // Without an ad manager no video was ever watched: the idle time is long.
    const auto sinceVideo = host_->SecondsSinceLastVideo();
    bool adIdle = !sinceVideo || *sinceVideo >= kAdTaskIdleSeconds;
    if (adIdle) out.push_back({1, 28});
    // The campaign task is offered only while no campaign is running.
    if (!(_domain.propaganda.timeLeft > 0.0f)) out.push_back({2, 18});
    out.push_back({3, 18});
    out.push_back({4, 18});
    out.push_back({5, 18});
    // Keeps the same task from being drawn twice in a row; 0 means none was drawn before. All five
    // weights sum to 100, and without task 2 the sum is 82.
    if (preTimeLimitedId != 0)
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [this](const TimeLimitedCandidate& c) { return c.id == preTimeLimitedId; }),
                  out.end());
    return out;
}

void GameDataManager::StartTimeLimitedTask() { startTimeLimited(nullptr); }

void GameDataManager::StartTimeLimitedTask(int r) { startTimeLimited(&r); }

// A null pointer asks for a random draw; otherwise the caller's number is used, which makes the
// choice repeatable.
void GameDataManager::startTimeLimited(const int* givenDraw) {
    auto candidates = TimeLimitedCandidates();
    int S = 0;
    for (const auto& c : candidates) S += c.weight;
    engine::Log::info("总数为:" + std::to_string(S));
    if (S <= 0) return;
    int r = givenDraw ? *givenDraw : engine::Random::shared().range(0, S);
    int total = 0;
    int chosen = 0;
    for (const auto& c : candidates) {
        total += c.weight;
        engine::Log::info("total:" + std::to_string(total));
        // The first candidate whose running total reaches the draw wins. With all five present the
        // totals are 28, 46, 64, 82 and 100, so a draw of 30 passes task 1 and stops at task 2.
        if (total >= r) {
            chosen = c.id;
            break;
        }
    }
    if (chosen == 0) {
        // Only a draw outside [0, S) gets here.
        engine::Log::error("StartTimeLimitedTask: draw " + std::to_string(r) + " is beyond the weights' sum " +
                           std::to_string(S) + "; no task started");
        return;
    }
    // Set only after a choice was made: a draw that finds nothing leaves both the running task and
    // the exclusion as they were.
    preTimeLimitedId = chosen;
    engine::Log::info(std::to_string(r) + "== 任务id: " + std::to_string(chosen));
    auto& limited = _domain.timeLimited;
    // A task still running is replaced: the count restarts at 0 and the time comes from the chosen
    // task's table entry.
    limited.id = chosen;
    limited.value = 0;
    limited.timeLeft = static_cast<float>(GameConfigManager::instance().GetTimeLimitedTaskById(chosen).time);
    engine::Log::info("启动限时任务");
}

void GameDataManager::UpdateTimeLimitedTaskValue(int id, int add) {
    // Progress for a task other than the running one is dropped, and id 0 never counts, even if
    // the record holds 0 too.
    if (id != 0 && _domain.timeLimited.id == id) _domain.timeLimited.value += add;
}

// The previous id is left alone, so the next draw still skips the task that just ended.
void GameDataManager::EndTimeLimitedTask() { _domain.timeLimited = Core::Utilities::TimeLimitedDomain{}; }

}  // namespace PassengerOrvellan
