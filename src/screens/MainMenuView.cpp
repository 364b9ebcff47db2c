#include "screens/MainMenuView.h"

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "content/UiNames.h"
#include "economy/Global.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "screens/TaskAward.h"
#include "services/AnalyUtil.h"
#include "services/NetworkUtil.h"
#include "station/BuildingCom.h"
#include "station/FacilityCom.h"
#include "ui/NavigationGraph.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

namespace {

const TaskData* configuredNewTask(int id) { return GameConfigManager::instance().FindNewTask(id); }

// The station's component of that kind and id, or null.
template <class Com>
engine::SceneObject* stationObject(int id) {
    if (!engine::Engine::exists()) return nullptr;
    for (engine::SceneObject* root : engine::Engine::current().scene().roots())
        for (Com* c : root->getComponentsInChildren<Com>(true))
            if (c->ConfigID == id) return &c->sceneObject();
    return nullptr;
}

}  // namespace

void MainMenuView::start() {
    screens::setActive(TaskTip, sceneObject(), false);
    screens::setActive(NewTask, sceneObject(), false);
    screens::setActive(TimeLimited, sceneObject(), false);
    showFeatureButtons();
    if (GameDataManager::instance().Domain().newTask.id != 0) UpdateTaskUI();
    if ((boundNewTask_ = newTaskButton.get(sceneObject())))
        newTaskClick_ = boundNewTask_->onClick.add([this] { GetNewTaskAward(); });
    if ((boundTimeLimited_ = timeLimitedButton.get(sceneObject())))
        timeLimitedClick_ = boundTimeLimited_->onClick.add([this] { OnTimeLimitedButton(); });
    if ((view_ = sceneObject().getComponent<ui::View>())) showId_ = view_->onShow.add([this] { OnShow(); });
    if (!view_ || view_->isVisible()) OnShow();
}

void MainMenuView::onDestroy() {
    if (view_) view_->onShow.remove(showId_);
    if (boundNewTask_) boundNewTask_->onClick.remove(newTaskClick_);
    if (boundTimeLimited_) boundTimeLimited_->onClick.remove(timeLimitedClick_);
    if (newTaskTweener_) newTaskTweener_->kill();
    if (_timeLimitedTweener) _timeLimitedTweener->kill();
    view_ = nullptr;
    boundNewTask_ = boundTimeLimited_ = nullptr;
}

void MainMenuView::showFeatureButtons() {
    using namespace UiNames;
    screens::setActive(shopButton, sceneObject(), screens::screenInGame(View::Popup, Popup::Shop));
    screens::setActive(optionButton, sceneObject(), screens::screenInGame(View::Popup, Popup::Option));
    screens::setActive(legendaryButton, sceneObject(), screens::screenInGame(View::Transport, View::Legendary));
    screens::setActive(DoubleAdButton, sceneObject(), screens::screenInGame(View::Transport, View::DoubleAd));
}

void MainMenuView::firstNavigation() {
    if (isInit) return;
    ui::NavigationGraph* graph = ui::UserInterface::get().findGraph(UiNames::Graph::Transport);
    if (!graph) return;
    isInit = true;
    if (Global::isGuideRuning(true)) {
        if (view_) view_->hide();
        graph->goTo(UiNames::Graph::Guide);
    } else if (graph->current() != UiNames::Graph::MainMenu) {
        graph->goTo(UiNames::Graph::MainMenu);
    }
}

void MainMenuView::update() {
    firstNavigation();
    updateTaskTip(engine::Time::deltaTime());
    if (GameDataManager::instance().Domain().newTask.id != 0) UpdateTaskUI();
    updateTimeLimitedBadge();
}

void MainMenuView::updateTaskTip(float dt) {
    _updateTaskTimer += dt;
    if (_updateTaskTimer <= kTaskHintInterval && isInit) return;
    _updateTaskTimer = 0;
    const auto& progress = GameDataManager::instance();
    bool claimable = false;
    for (const auto& t : progress.Domain().tasks) {
        const TaskData* c = GameConfigManager::instance().FindTask(t.id);
        if (c && t.value >= c->taskValue) claimable = true;
    }
    screens::setActive(TaskTip, sceneObject(), claimable);
}

void MainMenuView::UpdateTaskUI() {
    const auto& t = GameDataManager::instance().Domain().newTask;
    if (t.id != _showNewTaskId) {
        _showNewTaskId = t.id;
        isSendEvent = false;
        if (const TaskData* c = configuredNewTask(t.id)) {
            screens::setText(
                newTaskDes, sceneObject(),
                screens::withArgument(TextManager::instance().getString(c->des), std::to_string(c->taskValue)));
            screens::setActive(newTaskAward1, sceneObject(), c->awardType == 0);
            screens::setActive(newTaskAward2, sceneObject(), c->awardType == 1);
            screens::setText(newTaskAwardText, sceneObject(), screens::AwardText(c->awardType, c->awardNum));
        }
    }
    const TaskData* c = configuredNewTask(_showNewTaskId);
    if (!c) return;
    screens::setProgress(newTaskPro, sceneObject(), static_cast<float>(c->taskValue),
                         static_cast<float>(std::min(t.value, c->taskValue)));
    if (ui::ProgressIndicator* p = newTaskPro.get(sceneObject())) p->setSuffix("/" + std::to_string(c->taskValue));
    const bool done = t.value >= c->taskValue;
    screens::setActive(taskDone, sceneObject(), done);
    screens::setActive(taskUndone, sceneObject(), !done);
    if (!done) {
        isSendEvent = false;
    } else if (!isSendEvent) {
        isSendEvent = true;
        const auto count = std::to_string(GameDataManager::instance().Domain().completedNewTaskIds.size());
        engine::Log::info("完成任务事件===完成任务个数=" + count);
        AnalyUtil::sendNativeEvent("完成任务事件", {{"完成任务个数", count}});
    }
}

void MainMenuView::GetNewTaskAward() {
    auto& progress = GameDataManager::instance();
    const auto& t = progress.Domain().newTask;
    const TaskData* c = configuredNewTask(t.id);
    if (!c) return;
    if (t.value >= c->taskValue) {
        const screens::Paid paid =
            screens::PayTaskAward(c->awardType, c->awardNum, 1, "new task " + std::to_string(c->id));
        progress.CompletedNewTask();
        if (paid.ok && c->awardType == 1) NetworkUtil::Instance().PostData(NetworkUtil::TYPE_GET, NetworkUtil::OPT_1);
    } else {
        helpTowardNewTask(c->targetType, c->targetId);
    }
    if (progress.Domain().newTask.id != 0) {
        UpdateTaskUI();
        return;
    }
    // The chain is done: the badge slides out and hides.
    if (ui::Button* b = newTaskButton.get(sceneObject())) b->setInteractable(false);
    if (engine::SceneObject* badge = screens::objectOf(NewTask, sceneObject())) {
        if (newTaskTweener_) newTaskTweener_->kill();
        newTaskTweener_ = ui::UserInterface::get().tweens().sequence();
        newTaskTweener_->append(ui::Tweens::moveX(*badge, kNewTaskAway, kBadgeSlide)).appendCallback([badge] {
            badge->setActive(false);
        });
    }
    _showNewTaskId = 0;
}

// An unfinished new task's tap shows the player where to work on it: the
// facility's or hall's upgrade screen, or the screen of the feature it asks
// for, when that is in the game.
void MainMenuView::helpTowardNewTask(int targetType, int targetId) {
    using namespace UiNames;
    switch (targetType) {
        case 0:
            if (engine::SceneObject* f = stationObject<FacilityCom>(targetId))
                screens::sendGameEvent(targetId == 0 ? Event::GoToPark : Event::GoToLvUpFacility, f);
            break;
        case 1:
            if (engine::SceneObject* b = stationObject<BuildingCom>(targetId))
                screens::sendGameEvent(Event::GoToLvUpBuilding, b);
            break;
        case 3:
            if (screens::screenInGame(View::Transport, View::Legendary)) screens::sendGameEvent(Event::GoToLegendary);
            break;
        case 5:
            if (screens::screenInGame(View::Transport, View::DoubleAd)) screens::sendGameEvent(Event::GoToAd);
            break;
        case 6:
            screens::sendGameEvent(Event::GoToFacility, &sceneObject());
            break;
        default:  // 2 (the machines, the courier car) and 4 (campaigns): their screens come later
            break;
    }
}

void MainMenuView::slideIn(const screens::ObjectRef& badge, std::shared_ptr<ui::Sequence>& sequence) {
    engine::SceneObject* o = screens::objectOf(badge, sceneObject());
    if (!o) return;
    if (sequence) sequence->kill();
    sequence = ui::UserInterface::get().tweens().sequence();
    sequence->appendInterval(kBadgeDelay)
        .appendCallback([o] { o->setActive(true); })
        .append(ui::Tweens::moveX(*o, 0.0f, kBadgeSlide));
}

void MainMenuView::OnShow() {
    screens::setActive(TopGroup, sceneObject(), true);
    screens::setActive(BottomGroup, sceneObject(), true);
    const auto& record = GameDataManager::instance().Domain();
    if (record.newTask.id != 0) {
        if (ui::Button* b = newTaskButton.get(sceneObject())) b->setInteractable(true);
        slideIn(NewTask, newTaskTweener_);
    }
    if (record.timeLimited.id != 0 && record.timeLimited.timeLeft > 0) {
        slideIn(TimeLimited, _timeLimitedTweener);
        screens::setText(timeLimitedTimeText, sceneObject(),
                         Global::TimeFormatNoWord(static_cast<std::int64_t>(record.timeLimited.timeLeft)));
    }
}

void MainMenuView::updateTimeLimitedBadge() {
    auto& progress = GameDataManager::instance();
    const auto& d = progress.Domain().timeLimited;
    const bool animating = _timeLimitedTweener && _timeLimitedTweener->isActive();
    if (d.id != 0) {
        const auto config = GameConfigManager::instance().GetTimeLimitedTaskById(d.id);
        if (d.value >= Global::GetTimeLimitedTargetValue(d.id, config.targetBase)) {
            screens::setText(timeLimitedTimeText, sceneObject(), TextManager::instance().getString("text_771"));
            return;
        }
    }
    const bool shown = screens::isActive(TimeLimited, sceneObject());
    if (d.id != 0 && d.timeLeft > 0) {
        if (!shown && !animating && view_ && view_->isVisible()) slideIn(TimeLimited, _timeLimitedTweener);
        screens::setText(timeLimitedTimeText, sceneObject(),
                         Global::TimeFormatNoWord(static_cast<std::int64_t>(d.timeLeft)));
        return;
    }
    if (!shown || animating) return;
    screens::setText(timeLimitedTimeText, sceneObject(), Global::TimeFormatNoWord(0));
    engine::SceneObject* badge = screens::objectOf(TimeLimited, sceneObject());
    _timeLimitedTweener = ui::UserInterface::get().tweens().sequence();
    _timeLimitedTweener->append(ui::Tweens::moveX(*badge, kTimeLimitedAway, kBadgeSlide)).appendCallback([badge] {
        badge->setActive(false);
    });
    progress.EndTimeLimitedTask();
}

void MainMenuView::OnTimeLimitedButton() {
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::TimeLimited);
}

}  // namespace PassengerOrvellan
