/*
 * Fills one task row and handles its claim. Init() ties the row to a task id and writes the fixed
 * texts; updateUI() then redraws progress and the claim button every frame from the task's record.
 * A click pays the award, marks the task completed and triggers TaskEvent, on which TaskView
 * removes the row. Target and award come from the configuration, the progress value from
 * GameDataManager.
 */
#include "screens/TaskItem.h"

#include <algorithm>

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"
#include "screens/TaskAward.h"
#include "screens/TaskEvent.h"
#include "services/AnalyUtil.h"
#include "services/NetworkUtil.h"

namespace PassengerOrvellan {

namespace {
// An id missing from the table yields a shared default TaskData instead of null, so callers detect
// it by comparing the returned id with the one they asked for.
const TaskData& configured(int id) {
    static const TaskData none;
    const TaskData* t = GameConfigManager::instance().FindTask(id);
    return t ? *t : none;
}
}  // namespace

void TaskItem::start() {
    if ((bound_ = button.get(sceneObject()))) clickId_ = bound_->onClick.add([this] { OnClick(); });
}

void TaskItem::onDestroy() {
    if (bound_) bound_->onClick.remove(clickId_);
    bound_ = nullptr;
}

// _id is set first because updateUI() at the end works from it.
void TaskItem::Init(int id) {
    _id = id;
    const TaskData& c = configured(id);
    const auto& texts = TextManager::instance();
    screens::setText(nameText, sceneObject(), texts.getString(c.name));
    screens::setText(desText, sceneObject(),
                     screens::withArgument(texts.getString(c.des), std::to_string(c.taskValue)));
    screens::setText(awardText, sceneObject(), screens::AwardText(c.awardType, c.awardNum));
    screens::setActive(awardImg1, sceneObject(), c.awardType == 0);
    screens::setActive(awardImg2, sceneObject(), c.awardType == 1);
    updateUI();
}

void TaskItem::updateUI() {
    // Id 0 marks a row that Init() has not yet given a task, so its update() leaves the widgets
    // alone.
    if (_id == 0) return;
    const TaskData& c = configured(_id);
    const auto* t = GameDataManager::instance().GetTaskId(_id);
    const int value = t ? t->value : 0;
    // Progress past the target is shown as the target: 12 of 10 reads "10/10". The inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow.
    const int shown = std::clamp(value, 0, std::max(c.taskValue, 0));
    screens::setProgress(valuePro, sceneObject(), static_cast<float>(c.taskValue), static_cast<float>(shown));
    screens::setText(valueText, sceneObject(), std::to_string(shown) + "/" + std::to_string(c.taskValue));
    // Only a task of the table that is on offer can be claimed.
    screens::setInteractable(button, sceneObject(), t && c.id == _id && value >= c.taskValue);
}

void TaskItem::OnClick() {
    auto& progress = GameDataManager::instance();
    // A row is claimed once: a second click before it leaves finds its task gone.
    if (!progress.GetTaskId(_id)) return;
    const TaskData& c = configured(_id);
    if (c.id != _id) {
        engine::Log::error("TaskItem: task " + std::to_string(_id) + " is not in the table; nothing to claim");
        return;
    }
    const screens::Paid paid = screens::PayTaskAward(c.awardType, c.awardNum, 1, "task " + std::to_string(_id));
    // Must come before the event below: the list refills when it hears of the claim, skipping
    // tasks already recorded as completed.
    progress.CompletedTaskById(_id);
    // Diamonds gained from a task are reported to the statistics server.
    if (paid.ok && c.awardType == 1) NetworkUtil::Instance().PostData(NetworkUtil::TYPE_GET, NetworkUtil::OPT_1);
    engine::Log::info("触发view事件，完成");
    AnalyUtil::sendNativeEvent("完成任务事件",
                               {{"完成任务个数", std::to_string(progress.Domain().completedTaskIds.size())}});
    // Comes last because TaskView answers by destroying this row.
    TaskEvent::Trigger(_id);
}

}  // namespace PassengerOrvellan
