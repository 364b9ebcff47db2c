/*
 * Keeps the task screen's rows in step with the player's recorded tasks. _itemDic maps a task id
 * to its row: CreateNewTask() adds rows for recorded tasks without one, and OnEvent() removes a
 * claimed row and fills up again. Showing the view rewrites the existing rows first and then adds
 * new ones if there is room. The claim listener is active while the component is enabled.
 */
#include "screens/TaskView.h"

#include <algorithm>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan {

using Core::Utilities::EventManager;

void TaskView::start() {
    if ((view_ = sceneObject().getComponent<ui::View>())) showId_ = view_->onShow.add([this] { OnShow(); });
    // Builds the list now too, as the view may already have been shown before the handler was
    // added.
    OnShow();
}

void TaskView::onEnable() { EventManager::AddListener<TaskEvent>(this); }
void TaskView::onDisable() { EventManager::RemoveListener<TaskEvent>(this); }

void TaskView::onDestroy() {
    EventManager::RemoveListener<TaskEvent>(this);
    if (view_) view_->onShow.remove(showId_);
    view_ = nullptr;
}

void TaskView::update() {
    // Without a view the screen counts as visible, so the task values are still updated.
    if (!view_ || view_->isVisible()) GameDataManager::instance().UpdateTaskValue(-1, -1, -1, -1);
}

void TaskView::OnShow() {
    for (auto& [id, row] : _itemDic) {
        engine::Log::info("初始化：" + std::to_string(id));
        row->Init(id);
    }
    if (static_cast<int>(_itemDic.size()) < Config::Task_Max_Show_Count) CreateNewTask();
    showEmptyHint();
}

void TaskView::showEmptyHint() { screens::setActive(emptyHint, sceneObject(), _itemDic.empty()); }

void TaskView::CreateNewTask() {
    auto& progress = GameDataManager::instance();
    const auto& record = progress.Domain();
    const auto& config = GameConfigManager::instance().Config().TaskConfig;
    screens::setText(completeText, sceneObject(),
                     std::to_string(record.completedTaskIds.size()) + "/" + std::to_string(config.size()));
    const auto done = [&](int id) {
        return std::find(record.completedTaskIds.begin(), record.completedTaskIds.end(), id) !=
               record.completedTaskIds.end();
    };
    const auto remaining = std::count_if(config.begin(), config.end(), [&](const TaskData& t) { return !done(t.id); });
    // Stops when fewer tasks remain than the limit and the rows already cover them: with a limit
    // of 3, two tasks left and two rows, there is nothing to add. The completed count above is
    // written before this, so it is current even then.
    if (remaining < Config::Task_Max_Show_Count && static_cast<long>(_itemDic.size()) >= remaining) return;
    engine::SceneObject* original = screens::objectOf(itemTemplate, sceneObject());
    engine::SceneObject* content = screens::objectOf(itemContent, sceneObject());
    if (!original || !content) {
        engine::Log::error("TaskView: no row template or no list to put the rows in");
        return;
    }
    for (const auto& t : record.tasks) {
        // Skipping tasks that already have a row makes repeated calls harmless, with no
        // duplicates.
        if (done(t.id) || _itemDic.count(t.id)) continue;
        engine::SceneObject& copy = engine::instantiate(*original, content);
        copy.setName("task_" + std::to_string(t.id));
        copy.setActive(true);
        auto* row = copy.getComponent<TaskItem>();
        if (!row) {
            engine::Log::error("TaskView: the row template has no TaskItem");
            // The copy is already in the list by now, so it is removed again before giving up.
            engine::destroy(&copy);
            return;
        }
        row->Init(t.id);
        _itemDic[t.id] = row;
    }
}

void TaskView::OnEvent(const TaskEvent& e) {
    const auto it = _itemDic.find(e.taskId);
    if (it == _itemDic.end()) return;
    // The row is destroyed through the map entry, so the entry is erased afterwards; it must be
    // gone before CreateNewTask() counts the rows.
    engine::destroy(&it->second->sceneObject());
    _itemDic.erase(it);
    CreateNewTask();
    showEmptyHint();
}

}  // namespace PassengerOrvellan
