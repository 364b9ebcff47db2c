// The main screen over the station: it makes the first move of the
// navigation graph (to the main screen, or to the guide while the forced
// tutorial runs), shows the task hint on the task button (a task of the task
// screen can be claimed), the new-task badge with its reward (tapped: paid
// when done, else it helps the player toward the goal) and the time-limited
// task's badge (tapped: its popup). Buttons whose screen or popup is not in
// the game stay hidden.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Tween.h"

namespace PassengerOrvellan {

class MainMenuView : public engine::Cloneable<MainMenuView> {
public:
    static constexpr float kTaskHintInterval = 3.0f;  // seconds between looks at the tasks
    static constexpr float kBadgeDelay = 1.0f;        // a badge slides in this long after the screen shows
    static constexpr float kBadgeSlide = 0.5f;
    static constexpr float kNewTaskAway = -305.0f;  // the badges' x when slid out to the left
    static constexpr float kTimeLimitedAway = -198.0f;

    screens::ObjectRef TopGroup, BottomGroup;
    screens::ObjectRef TaskTip;
    screens::ObjectRef NewTask;
    screens::ObjectRef TimeLimited;
    // Optional: the buttons of features that plug in later; hidden while their screen is missing.
    screens::ObjectRef DoubleAdButton, shopButton, optionButton, legendaryButton;
    // The new-task badge's parts.
    ui::ChildRef<ui::Button> newTaskButton, timeLimitedButton;
    screens::ObjectRef taskDone, taskUndone;
    ui::ChildRef<ui::Text> newTaskDes, newTaskAwardText, timeLimitedTimeText;
    ui::ChildRef<ui::ProgressIndicator> newTaskPro;
    screens::ObjectRef newTaskAward1, newTaskAward2;

    void UpdateTaskUI();
    void GetNewTaskAward();
    void OnShow();
    void OnTimeLimitedButton();

    int shownNewTaskId() const { return _showNewTaskId; }

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "MainMenuView"; }

private:
    void showFeatureButtons();
    void firstNavigation();
    void updateTaskTip(float dt);
    void updateTimeLimitedBadge();
    void slideIn(const screens::ObjectRef& badge, std::shared_ptr<ui::Sequence>& sequence);
    void helpTowardNewTask(int targetType, int targetId);

    bool isInit = false;
    float _updateTaskTimer = 0;
    int _showNewTaskId = 0;
    bool isSendEvent = false;
    std::shared_ptr<ui::Sequence> newTaskTweener_, _timeLimitedTweener;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0;
    ui::Button* boundNewTask_ = nullptr;
    ui::Button* boundTimeLimited_ = nullptr;
    ui::Connection newTaskClick_ = 0, timeLimitedClick_ = 0;
};

}  // namespace PassengerOrvellan
