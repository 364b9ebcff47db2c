// The task screen: the open tasks of the progress, at most three rows at a
// time, made from the row template, and the count of tasks done. While the
// screen is shown the task values are brought up to date every frame; a
// claimed row (TaskEvent) leaves at once and the next open task fills in.
#pragma once

#include <map>

#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "screens/TaskEvent.h"
#include "screens/TaskItem.h"

namespace PassengerOrvellan {

class TaskView : public engine::Cloneable<TaskView>, public Core::Utilities::EventListener<TaskEvent> {
public:
    ui::ChildRef<ui::Text> completeText;
    screens::ObjectRef itemTemplate, itemContent;
    // Optional: shown while no row is (every task done).
    screens::ObjectRef emptyHint;

    void OnShow();
    void CreateNewTask();
    void OnEvent(const TaskEvent& e) override;

    // The rows shown, by task id.
    const std::map<int, TaskItem*>& rows() const { return _itemDic; }

    TaskView() = default;
    TaskView(const TaskView& o)
        : engine::Cloneable<TaskView>(o),
          completeText(o.completeText),
          itemTemplate(o.itemTemplate),
          itemContent(o.itemContent),
          emptyHint(o.emptyHint) {}

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "TaskView"; }

private:
    void showEmptyHint();
    std::map<int, TaskItem*> _itemDic;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0;
};

}  // namespace PassengerOrvellan
