// One row of the task screen: the task's name, description, reward and
// progress, and the claim button, which is enabled once the progress has
// reached the target. A claim pays the reward, records the task as done and
// tells the list (TaskEvent).
#pragma once

#include "engine/Component.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class TaskItem : public engine::Cloneable<TaskItem> {
public:
    ui::ChildRef<ui::Text> nameText, desText, awardText, valueText;
    screens::ObjectRef awardImg1, awardImg2;
    ui::ChildRef<ui::ProgressIndicator> valuePro;
    ui::ChildRef<ui::Button> button;

    void Init(int id);
    void updateUI();
    void OnClick();
    int id() const { return _id; }

    void start() override;
    void update() override { updateUI(); }
    void onDestroy() override;
    std::string_view typeName() const override { return "TaskItem"; }

private:
    int _id = 0;
    ui::Button* bound_ = nullptr;
    ui::Connection clickId_ = 0;
};

}  // namespace PassengerOrvellan
