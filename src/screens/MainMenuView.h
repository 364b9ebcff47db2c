// The main screen over the station: it makes the first move of the
// navigation graph (to the main screen, or to the guide while the forced
// tutorial runs), shows the task hint on the task button (a task of the task
// screen can be claimed), the new-task badge with its reward (tapped: paid
// when done, else it helps the player toward the goal) and the time-limited
// task's badge (tapped: its popup). Buttons whose screen or popup is not in
// the game stay hidden.
//
// Bonuses through the reward popup (Popup_Vip): every 60 s of game time,
// while a video is ready, the ad offer (AdGroup) shows an extra bus or a
// cashier speed-up, drawn half and half, and waits until the popup answers;
// a claimed speed-up halves every plain counter's service time for its
// seconds, counted down under the top bar ("cashSpeedTimer"; a new grant
// replaces what is left). The VIP visitors' prompts (VipCarGroup,
// TuHaoGroup) show while a visitor stands at its stop; a tap on one (or on
// the VIP car itself) sends the camera to the visitor and opens the popup
// once it is there, with an award of VipAward. While the popup shows, a
// second visitor's request waits for it to close.
//
// The double-earnings bar counts down the doubled income left over the
// double-earnings button; without double earnings the button hops now and
// then to be noticed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "screens/VipAward.h"
#include "station/VipMessages.h"
#include "ui/Messages.h"
#include "ui/Tween.h"

namespace PassengerOrvellan {

class MainMenuView : public engine::Cloneable<MainMenuView> {
public:
    static constexpr float kTaskHintInterval = 3.0f;  // seconds between looks at the tasks
    static constexpr float kBadgeDelay = 1.0f;        // a badge slides in this long after the screen shows
    static constexpr float kBadgeSlide = 0.5f;
    static constexpr float kNewTaskAway = -305.0f;  // the badges' x when slid out to the left
    static constexpr float kTimeLimitedAway = -198.0f;
    static constexpr float kCameraFlight = 1.0f;   // seconds the camera takes to a visitor before the popup
    static constexpr int kCashSpeedSeconds = 120;  // the cashier speed-up's offer
    // The double-earnings button's hop: a wait, five hops of 10 over 1 s, a pause.
    static constexpr float kHopWait = 2.0f, kHopHeight = 10.0f, kHopSeconds = 1.0f, kHopPause = 2.0f;
    static constexpr int kHops = 5;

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
    // The bonuses (optional: a layout without them offers none).
    screens::ObjectRef AdGroup, adBus, adCashSpeed, TuHaoGroup, VipCarGroup, cashSpeedTimer, doubleBarGroup;
    ui::ChildRef<ui::Button> adButton, tuHaoButton, vipCarButton;
    ui::ChildRef<ui::Text> cashSpeedText, doubleTimeText;
    ui::ChildRef<ui::ProgressIndicator> doubleBar;

    void UpdateTaskUI();
    void GetNewTaskAward();
    void OnShow();
    void OnTimeLimitedButton();
    void OnAdButton();
    void OnTuHaoButton();
    void OnVipCarButton();
    void OnMessage(const VipReward& message);
    void resetProgressor();

    // The bus offer's passengers at this many walk-ins a minute (the full coaches' load).
    static int BusAmount(float personPerMinute);
    VipType OfferedType() const { return _curVipType; }
    bool OfferShown() const;
    float CashCountdown() const { return _isCutdown ? _cashCutdown : 0.0f; }
    // The run of low VIP awards.
    const VipAward& Awards() const { return award_; }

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
    void updateAdOffer(float dt);
    void updateCashSpeed(float dt);
    void updateVisitors(float dt);
    void updateDoubleEarnings();
    void OnVisitor(const VipVisitorNotice& notice);
    void flyTo(const glm::vec3& position);
    void bindButton(const ui::ChildRef<ui::Button>& ref, std::function<void()> action);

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

    // The bonuses.
    float _timer = 0;
    bool _isTiming = true;
    VipType _curVipType = VipType::Bus;
    float _cashCutdown = 0;
    bool _isCutdown = false;
    VipAward award_;
    bool _isTuhaoClick = false, _isVipCarClick = false;
    float tuHaoFlight_ = 0, vipCarFlight_ = 0;  // seconds the camera has been on its way
    glm::vec3 tuHaoAt_{0.0f}, vipCarAt_{0.0f};
    std::shared_ptr<ui::Sequence> _doubleIdleTweener;
    float hopHome_ = 0;  // the button's own y, where its hops start and end
    screens::MessageListening rewards_, visitors_;
    std::vector<std::pair<ui::Button*, ui::Connection>> bonusButtons_;
};

}  // namespace PassengerOrvellan
