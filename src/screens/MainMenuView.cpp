/*
 * Runs the main menu: its task badges, the timed bonus offer, the cash speed countdown, the
 * visitor buttons and the double earnings bar. start() hides what has nothing to show yet and
 * connects buttons and messages; after that update() polls the progress record and moves every
 * timer on by the frame time. Taps mostly set a flag or open a popup, and the outcome of an offer
 * comes back as a VipReward message, which restarts the offer's wait. Handlers and tween callbacks
 * point back into this object, so onDestroy() has to release them.
 */
#include "screens/MainMenuView.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraRig.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "content/UiNames.h"
#include "economy/Global.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "screens/AdView.h"
#include "screens/Popup_Vip.h"
#include "screens/TaskAward.h"
#include "services/AdManager.h"
#include "services/AnalyUtil.h"
#include "services/NetworkUtil.h"
#include "station/BuildingCom.h"
#include "station/FacilityCom.h"
#include "station/InitialSpawnPoint.h"
#include "ui/NavigationGraph.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

namespace {

const TaskData* configuredNewTask(int id) { return GameConfigManager::instance().FindNewTask(id); }

// The station's component of that kind and id, or null.
template <class Com>
engine::SceneObject* stationObject(int id) {
    if (!engine::Engine::exists()) return nullptr;
    // Roots are searched in scene order and the first component with the id wins.
    for (engine::SceneObject* root : engine::Engine::current().scene().roots())
        for (Com* c : root->getComponentsInChildren<Com>(true))
            if (c->ConfigID == id) return &c->sceneObject();
    return nullptr;
}

}  // namespace

// The badges are hidden first, so that the OnShow() at the end can slide in those that have a
// task. The view is looked up before that call because its visibility decides whether the call is
// made.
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
    // The bonuses: the offer waits 60 s, the prompts and the countdown are hidden until they have something.
    _isTiming = true;
    _timer = 0;
    _isCutdown = _isTuhaoClick = _isVipCarClick = false;
    award_._lowTimes = 0;
    for (const auto* group : {&AdGroup, &TuHaoGroup, &VipCarGroup, &cashSpeedTimer})
        screens::setActive(*group, sceneObject(), false);
    bindButton(adButton, [this] { OnAdButton(); });
    bindButton(tuHaoButton, [this] { OnTuHaoButton(); });
    bindButton(vipCarButton, [this] { OnVipCarButton(); });
    auto& messages = ui::UserInterface::get().messages();
    rewards_.subscription = messages.subscribe<VipReward>([this](const VipReward& message) { OnMessage(message); });
    visitors_.subscription =
        messages.subscribe<VipVisitorNotice>([this](const VipVisitorNotice& notice) { OnVisitor(notice); });
    resetProgressor();
    // A view already on screen will not announce its show again, so OnShow() is called by hand;
    // the same goes when there is no view at all. A hidden view gets it later through onShow.
    if (!view_ || view_->isVisible()) OnShow();
}

// Keeps the button with its connection id so that onDestroy() can disconnect the pair. A button
// absent from the scene is skipped and leaves no entry.
void MainMenuView::bindButton(const ui::ChildRef<ui::Button>& ref, std::function<void()> action) {
    if (ui::Button* b = ref.get(sceneObject())) bonusButtons_.emplace_back(b, b->onClick.add(std::move(action)));
}

void MainMenuView::onDestroy() {
    if (view_) view_->onShow.remove(showId_);
    if (boundNewTask_) boundNewTask_->onClick.remove(newTaskClick_);
    if (boundTimeLimited_) boundTimeLimited_->onClick.remove(timeLimitedClick_);
    // Sequences belong to the interface's tween system and can outlast this object; the hop
    // sequence's callback reads a member of it, and the others move badges by raw pointer.
    if (newTaskTweener_) newTaskTweener_->kill();
    if (_timeLimitedTweener) _timeLimitedTweener->kill();
    if (_doubleIdleTweener) _doubleIdleTweener->kill();
    for (auto& [b, id] : bonusButtons_) b->onClick.remove(id);
    bonusButtons_.clear();
    rewards_.subscription.reset();
    visitors_.subscription.reset();
    view_ = nullptr;
    boundNewTask_ = boundTimeLimited_ = nullptr;
}

// A button is shown only when the screen it leads to is in the game.
void MainMenuView::showFeatureButtons() {
    using namespace UiNames;
    screens::setActive(shopButton, sceneObject(), screens::screenInGame(View::Popup, Popup::Shop));
    screens::setActive(optionButton, sceneObject(), screens::screenInGame(View::Popup, Popup::Option));
    screens::setActive(legendaryButton, sceneObject(), screens::screenInGame(View::Transport, View::Legendary));
    screens::setActive(DoubleAdButton, sceneObject(), screens::screenInGame(View::Transport, View::DoubleAd));
}

// Tried again each frame until the Transport graph exists, then isInit closes it for good. A
// running guide hides the menu and takes the graph to the guide; otherwise the graph goes to the
// main menu unless it is there already.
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

// Navigation comes first because updateTaskTip() reads the isInit it sets. The new task is polled
// here, so progress made elsewhere shows without a message; id 0 means there is no task.
void MainMenuView::update() {
    const float dt = engine::Time::deltaTime();
    firstNavigation();
    updateAdOffer(dt);
    updateCashSpeed(dt);
    updateVisitors(dt);
    updateTaskTip(dt);
    updateDoubleEarnings();
    if (GameDataManager::instance().Domain().newTask.id != 0) UpdateTaskUI();
    updateTimeLimitedBadge();
}

// ---- the bonuses -------------------------------------------------------------------------

namespace {
bool videoReady() {
    const AdManager* ads = AdManager::instance();
    return ads && ads->isRewardLoaded();
}
ui::PopupQueue& popups() { return ui::PopupQueue::canvas(UiNames::Popup::Canvas); }
// Null when the popup's view is not registered or lacks the component. Callers look it up before
// they ask the queue to show it, so a missing popup leaves nothing waiting.
Popup_Vip* vipPopup() {
    ui::View* v = ui::UserInterface::get().views().find(UiNames::View::Popup, UiNames::Popup::Vip);
    return v ? v->sceneObject().getComponent<Popup_Vip>() : nullptr;
}
// The reward popup is on screen or asked for: a second request waits.
bool vipPopupBusy() {
    const auto& queue = popups();
    const auto& waiting = queue.waiting();
    return queue.isVisible(UiNames::Popup::Vip) ||
           std::find(waiting.begin(), waiting.end(), UiNames::Popup::Vip) != waiting.end();
}
}  // namespace

int MainMenuView::BusAmount(float personPerMinute) {
    return Objects::InitialSpawnPoint::FullVehicleLoad(personPerMinute);
}

bool MainMenuView::OfferShown() const { return screens::isActive(AdGroup, sceneObject()); }

// The wait and the video are separate conditions: once the interval has passed the timer keeps
// growing, and the offer appears on the first frame a video is loaded. _isTiming then stays false
// until OnMessage() sets it, so a shown offer is not drawn again.
void MainMenuView::updateAdOffer(float dt) {
    if (!_isTiming || !screens::objectOf(AdGroup, sceneObject())) return;
    _timer += dt;
    if (_timer < static_cast<float>(Config::Ad_UI_Pop_Interval) || !videoReady()) return;
    _isTiming = false;
    const bool cash = engine::Random::shared().range(0, 2) == 1;
    // Remembered for OnAdButton(), so the popup opens for the same bonus whose icon is on the
    // offer.
    _curVipType = cash ? VipType::CashSpeed : VipType::Bus;
    screens::setActive(adCashSpeed, sceneObject(), cash);
    screens::setActive(adBus, sceneObject(), !cash);
    AnalyUtil::sendEvent(Config::Reward_Scene_Expose,
                         {{"Scene", std::string(cash ? Config::Double_Cashier_Speed : Config::Bus)}});
    engine::Log::info("show!!!!!!!!!!!!!AdGroup :" + std::to_string(static_cast<int>(_curVipType)));
    screens::setActive(AdGroup, sceneObject(), true);
}

// A tap while the popup is up or queued does nothing. The offer itself stays on screen here;
// OnMessage() takes it down once the reward's message arrives.
void MainMenuView::OnAdButton() {
    engine::Log::info("OnAdButton!!");
    Popup_Vip* popup = vipPopup();
    if (!popup || vipPopupBusy()) return;
    std::string_view page;
    popups().Show(UiNames::Popup::Vip);
    if (_curVipType == VipType::Bus) {
        AnalyUtil::sendNativeEvent("大巴车点击事件", {});
        popup->Init(VipType::Bus, BigInteger(BusAmount(Global::PersonPerMinute())));
        engine::Log::info("大巴车点击事件!!");
        page = Config::Bus;
    } else {
        engine::Log::info("收盈加速点击事件!!");
        AnalyUtil::sendNativeEvent("收盈加速点击事件", {});
        // The amount is a length in seconds, and OnMessage() reads Num of a cash speed reward the
        // same way. For the bus above it is a number of passengers.
        popup->Init(VipType::CashSpeed, BigInteger(kCashSpeedSeconds));
        page = Config::Double_Cashier_Speed;
    }
    AnalyUtil::sendEvent(Config::Reward_Page_Enter, {{"Page", std::string(page)}});
}

// Handles the two kinds the offer can hold; visitor rewards leave the offer alone. A Num of 0
// still hides the offer and restarts its wait but grants nothing. With Num 120, cash speed starts
// a countdown of 120 seconds, while a bus reward of any positive Num adds one bus.
void MainMenuView::OnMessage(const VipReward& message) {
    if (message.Type != VipType::CashSpeed && message.Type != VipType::Bus) return;
    _isTiming = true;
    _timer = 0;
    screens::setActive(AdGroup, sceneObject(), false);
    if (!(message.Num > BigInteger(0))) return;
    if (message.Type == VipType::CashSpeed) {
        screens::setActive(cashSpeedTimer, sceneObject(), true);
        _cashCutdown = static_cast<float>(message.Num.toDouble());  // a new grant replaces what was left
        _isCutdown = true;
        // Raised here and lowered by updateCashSpeed() when the countdown runs out, so the two
        // must stay paired.
        if (GameManager* gm = GameManager::instance()) gm->isCashSpeedUp = true;
        screens::setText(cashSpeedText, sceneObject(),
                         Global::TimeFormatNoWord(static_cast<std::int64_t>(_cashCutdown)));
    } else if (AdManager* ads = AdManager::instance()) {
        ads->AddAdBus();
    }
}

void MainMenuView::updateCashSpeed(float dt) {
    if (!_isCutdown) return;
    // The label drops fractions, so 59.7 seconds left shows as 59. With 0.5 left and a frame of
    // 0.6 the result is -0.1, which skips the label and goes on to end the bonus.
    _cashCutdown -= dt;
    if (_cashCutdown > 0) {
        screens::setText(cashSpeedText, sceneObject(),
                         Global::TimeFormatNoWord(static_cast<std::int64_t>(_cashCutdown)));
        return;
    }
    _cashCutdown = 0;
    _isCutdown = false;
    screens::setActive(cashSpeedTimer, sceneObject(), false);
    if (GameManager* gm = GameManager::instance()) gm->isCashSpeedUp = false;
}

// Any notice about these two kinds, Left included, updates the stored position before it is acted
// on, so a tap handled below flies to the place that same notice gave.
void MainMenuView::OnVisitor(const VipVisitorNotice& notice) {
    const bool car = notice.type == VipType::Car;
    if (notice.type != VipType::Car && notice.type != VipType::TuHao) return;
    (car ? vipCarAt_ : tuHaoAt_) = notice.position;
    switch (notice.what) {
        case VipVisitorNotice::What::Arrived:
            screens::setActive(car ? VipCarGroup : TuHaoGroup, sceneObject(), true);
            break;
        case VipVisitorNotice::What::Left:
            screens::setActive(car ? VipCarGroup : TuHaoGroup, sceneObject(), false);
            break;
        // A tap on the car itself acts like its button. For the other visitor the notice only
        // updates the position.
        case VipVisitorNotice::What::Tapped:
            if (car) OnVipCarButton();
            break;
    }
}

// Tracking is stopped before the pan so that a followed object does not go on steering the camera.
// With no camera or rig nothing moves, yet the callers still start their flight timers and the
// popup follows all the same.
void MainMenuView::flyTo(const glm::vec3& position) {
    engine::Camera* camera = engine::Camera::main();
    if (CameraRig* rig = camera ? camera->sceneObject().getComponent<CameraRig>() : nullptr) {
        rig->StopTracking();
        rig->PanTo(position);
    }
}

// The flag is both a lock and a request: it blocks further taps and tells updateVisitors() to open
// the popup. The flight time must restart from 0, or the previous visitor's time would open the
// popup at once.
void MainMenuView::OnTuHaoButton() {
    if (_isTuhaoClick) return;
    AnalyUtil::sendNativeEvent("土豪点击事件", {});
    engine::Log::info("OnTuHaoButton!!");
    screens::setActive(TuHaoGroup, sceneObject(), false);
    flyTo(tuHaoAt_);
    tuHaoFlight_ = 0;
    _isTuhaoClick = true;
}

// Reached from the button and from a tap on the car, so the flag also keeps the two from asking
// twice.
void MainMenuView::OnVipCarButton() {
    if (_isVipCarClick) return;
    engine::Log::info("OnVipCarButton!!");
    AnalyUtil::sendNativeEvent("VIP车点击事件", {});
    screens::setActive(VipCarGroup, sceneObject(), false);
    flyTo(vipCarAt_);
    vipCarFlight_ = 0;
    _isVipCarClick = true;
}

// Once the camera is at the visitor (and no other reward popup is up), the popup with its award.
void MainMenuView::updateVisitors(float dt) {
    // The TuHao visitor is looked at first and wins when both are due. The car's request is kept
    // and waits until the popup is neither visible nor queued.
    for (const bool car : {false, true}) {
        bool& asked = car ? _isVipCarClick : _isTuhaoClick;
        float& flight = car ? vipCarFlight_ : tuHaoFlight_;
        if (!asked) continue;
        // Time is counted even while another popup is up, so a visitor whose flight is over gets
        // its popup on the first free frame.
        flight += dt;
        if (flight < kCameraFlight || vipPopupBusy()) continue;
        Popup_Vip* popup = vipPopup();
        // The request stays set when the popup cannot be found, and is tried again next frame.
        if (!popup) continue;
        // Cleared only now that the popup can open, which lets the visitor's button work again.
        asked = false;
        popups().Show(UiNames::Popup::Vip);
        const VipType type = car ? VipType::Car : VipType::TuHao;
        popup->Init(type, award_.Draw(engine::Random::shared()));
        engine::Log::info(car ? "vip车点击事件" : "土豪点击事件");
        AnalyUtil::sendEvent(Config::Reward_Page_Enter,
                             {{"Page", std::string(car ? Config::VIP_Car : Config::Vulgar_Tycoon)}});
        return;  // one popup a frame
    }
}

// ---- double earnings ---------------------------------------------------------------------

void MainMenuView::resetProgressor() {
    // A missing ad manager or a negative time counts as 0, so the bar starts with a value that is
    // not below zero.
    const AdManager* ads = AdManager::instance();
    const float time = ads ? std::max(ads->DoubleEarnTime(), 0.0f) : 0.0f;
    screens::setProgress(doubleBar, sceneObject(), AdView::ProgressMaximum(time), time);
}

void MainMenuView::updateDoubleEarnings() {
    const AdManager* ads = AdManager::instance();
    const float time = ads ? ads->DoubleEarnTime() : 0.0f;
    ui::ProgressIndicator* bar = doubleBar.get(sceneObject());
    if (time > 0) {
        if (bar) {
            // The maximum is raised only when the time left exceeds it, as after more time is
            // added. Otherwise it stays put, and the bar sinks as the time runs down.
            if (time > bar->maxValue()) bar->setMaxValue(AdView::ProgressMaximum(time));
            bar->setValue(time);
        }
        screens::setActive(doubleBarGroup, sceneObject(), true);
        // Rounded up, so 0.4 seconds left shows as 1 and the label does not reach zero while the
        // earnings still run.
        screens::setText(doubleTimeText, sceneObject(),
                         Global::TimeFormatNoWord(static_cast<std::int64_t>(std::ceil(time))));
        return;
    }
    if (bar && bar->value() != 0) bar->setValue(0);
    screens::setActive(doubleBarGroup, sceneObject(), false);
    // No double earnings: the button hops now and then, until they run again.
    engine::SceneObject* button = screens::objectOf(DoubleAdButton, sceneObject());
    engine::SceneObject* hopper = button ? button->findChild("Button") : nullptr;
    if (!hopper || !button->activeInHierarchy()) return;
    // The sequence is built once and then paused and resumed. Building it again would read the
    // rest position afresh, possibly in the middle of a hop, and the button would drift.
    if (!_doubleIdleTweener) {
        const auto* rect = hopper->getComponent<ui::RectTransform>();
        const glm::vec3 home(rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f);
        _doubleIdleTweener = ui::UserInterface::get().tweens().sequence();
        _doubleIdleTweener->appendInterval(kHopWait)
            .append(ui::Tweens::jump(*hopper, home, kHopHeight, kHops, kHopSeconds))
            .appendInterval(kHopPause)
            .appendCallback([this] {
                // Checked at the end of each round, after the button has landed, so earnings that
                // start during a hop do not leave it hanging in the air.
                const AdManager* a = AdManager::instance();
                if (a && a->DoubleEarnTime() > 0 && _doubleIdleTweener) _doubleIdleTweener->pause();
            })
            .setLoops(-1);
    } else if (!_doubleIdleTweener->isPlaying()) {
        _doubleIdleTweener->play();
    }
}

// Scans the tasks on every frame until the first navigation is done, then once each time the
// interval has passed. One task at or over its target is enough to show the tip; tasks without a
// configuration are ignored.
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

// Works in two steps: texts and award icons are rewritten only when the task id changes, while the
// bar and the done state are refreshed on every call. This keeps the per-frame call from looking
// up and formatting the description each time.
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
    // The value is capped at the target: 12 out of 10 fills the bar to 10, with "/10" as its
    // suffix.
    screens::setProgress(newTaskPro, sceneObject(), static_cast<float>(c->taskValue),
                         static_cast<float>(std::min(t.value, c->taskValue)));
    if (ui::ProgressIndicator* p = newTaskPro.get(sceneObject())) p->setSuffix("/" + std::to_string(c->taskValue));
    const bool done = t.value >= c->taskValue;
    screens::setActive(taskDone, sceneObject(), done);
    screens::setActive(taskUndone, sceneObject(), !done);
    if (!done) {
        // isSendEvent lets the event out once per completion although this runs every frame. It is
        // rearmed when the task changes or its value falls below the target.
        isSendEvent = false;
    } else if (!isSendEvent) {
        isSendEvent = true;
        const auto count = std::to_string(GameDataManager::instance().Domain().completedNewTaskIds.size());
        engine::Log::info("完成任务事件===完成任务个数=" + count);
        AnalyUtil::sendNativeEvent("完成任务事件", {{"完成任务个数", count}});
    }
}

// One button serves two purposes: a finished task is paid and the chain moves on, an unfinished
// one leads the player to where it can be worked on. The configuration is fetched first, as it is
// still needed for the award after CompletedNewTask(). The record's id is then read again, since 0
// means no task is left.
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
        // A slide-in may still be running; left alive, it would pull the badge against this one.
        if (newTaskTweener_) newTaskTweener_->kill();
        newTaskTweener_ = ui::UserInterface::get().tweens().sequence();
        newTaskTweener_->append(ui::Tweens::moveX(*badge, kNewTaskAway, kBadgeSlide)).appendCallback([badge] {
            badge->setActive(false);
        });
    }
    // Forgotten so that a later task, whatever its id, has its texts written anew.
    _showNewTaskId = 0;
}

// An unfinished new task's tap shows the player where to work on it: the
// facility's or hall's upgrade screen, or the screen of the feature it asks
// for, when that is in the game.
void MainMenuView::helpTowardNewTask(int targetType, int targetId) {
    using namespace UiNames;
    switch (targetType) {
        case 0:
            // The station object is sent as the event's source, which tells the upgrade screen
            // whose page to open. Id 0 is the park and has an event of its own.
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

// The badge stays inactive through the delay, is switched on, and then moves to x 0. The caller's
// own sequence is replaced, so that onDestroy() can kill it and a second call does not leave two
// slides on one badge.
void MainMenuView::slideIn(const screens::ObjectRef& badge, std::shared_ptr<ui::Sequence>& sequence) {
    engine::SceneObject* o = screens::objectOf(badge, sceneObject());
    if (!o) return;
    if (sequence) sequence->kill();
    sequence = ui::UserInterface::get().tweens().sequence();
    sequence->appendInterval(kBadgeDelay)
        .appendCallback([o] { o->setActive(true); })
        .append(ui::Tweens::moveX(*o, 0.0f, kBadgeSlide));
}

// Runs on each show of the menu. Making the button interactable undoes the lock GetNewTaskAward()
// sets when the chain ends, and a timed task with no time left is not slid in.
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
    // During the delay in slideIn() the badge is still inactive and looks not shown. Without this
    // flag the slide would be started over each frame and its delay would not run out.
    const bool animating = _timeLimitedTweener && _timeLimitedTweener->isActive();
    if (d.id != 0) {
        const auto config = GameConfigManager::instance().GetTimeLimitedTaskById(d.id);
        // A task that has reached its target leaves here, ahead of the expiry below, so its badge
        // stays even when timeLeft is 0.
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
    // While it slides out the badge still counts as shown, so the animating test is what keeps the
    // ending below from running again each frame. A slide-in under way is also allowed to finish
    // first.
    if (!shown || animating) return;
    screens::setText(timeLimitedTimeText, sceneObject(), Global::TimeFormatNoWord(0));
    engine::SceneObject* badge = screens::objectOf(TimeLimited, sceneObject());
    _timeLimitedTweener = ui::UserInterface::get().tweens().sequence();
    _timeLimitedTweener->append(ui::Tweens::moveX(*badge, kTimeLimitedAway, kBadgeSlide)).appendCallback([badge] {
        badge->setActive(false);
    });
    // The task ends at once, without waiting for the slide; the callback needs only the badge.
    progress.EndTimeLimitedTask();
}

void MainMenuView::OnTimeLimitedButton() {
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::TimeLimited);
}

}  // namespace PassengerOrvellan
