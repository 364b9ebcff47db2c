/*
 * Runs the popup of the running time-limited task, from opening to payout. Init() copies the
 * task's id and configuration when the view is shown, and update() then redraws time, progress and
 * buttons against the live task in the game data. Both ways of claiming, the plain button and the
 * rewarded video, end in GetAward(), which pays, ends the task and closes. Two things guard a
 * claim: open_, set on opening and cleared by close(), and complete(), which requires that the
 * live task is still the one the popup was opened for.
 */
#include "screens/Popup_TimeLimited.h"

#include <algorithm>

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "content/UiNames.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"
#include "screens/TaskAward.h"
#include "services/AdManager.h"
#include "services/AnalyUtil.h"
#include "services/NetworkUtil.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

namespace {
bool videoReady() {
    const AdManager* ads = AdManager::instance();
    return ads && ads->isRewardLoaded();
}
// The video events share one scene name, so they differ only in the event itself.
void scene(std::string_view event) { AnalyUtil::sendEvent(event, {{"Scene", std::string(Config::Time_Limited)}}); }
const Core::Utilities::TimeLimitedDomain& running() { return GameDataManager::instance().Domain().timeLimited; }
}  // namespace

// Keeps the connection beside its button so that onDestroy() can remove it; a reference that finds
// no button is skipped.
void Popup_TimeLimited::bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action) {
    if (ui::Button* b = ref.get(sceneObject())) bound_.emplace_back(b, b->onClick.add(std::move(action)));
}

void Popup_TimeLimited::start() {
    bind(GetAwardBtn, [this] { GetAward(kPlainClaim); });
    bind(AdAwardBtn, [this] { WatchAd(); });
    bind(closeButton, [this] { OnClose(); });
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] { Init(); });
        // A view already visible when start() runs has shown itself before the handler was added,
        // so it is filled here.
        if (view_->isVisible()) Init();
    }
}

void Popup_TimeLimited::onDestroy() {
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (view_) view_->onShow.remove(showId_);
    view_ = nullptr;
    // The ad manager may still hold this object for a video in progress; without this an outcome
    // could reach a destroyed popup.
    if (AdManager* ads = AdManager::instance()) ads->ForgetRewardCallback(this);
}

// Id 0 means that no task runs. The comparison with _id keeps a task that replaced the opened one
// from being claimed with the old one's award. Reaching the target exactly counts as done.
bool Popup_TimeLimited::complete() const {
    const auto& d = running();
    return d.id != 0 && d.id == _id && d.value >= Global::GetTimeLimitedTargetValue(d.id, _config.targetBase);
}

// With no task running the fields are still filled, but open_ stays false, so update() and both
// claims do nothing.
void Popup_TimeLimited::Init() {
    const auto& d = running();
    _id = d.id;
    _config = GameConfigManager::instance().GetTimeLimitedTaskById(d.id);
    open_ = d.id != 0;
    const engine::SceneObject& self = sceneObject();
    const int target = Global::GetTimeLimitedTargetValue(d.id, _config.targetBase);
    screens::setText(TimeText, self, Global::TimeFormatNoWord(static_cast<std::int64_t>(d.timeLeft)));
    screens::setText(TaskText, self,
                     screens::withArgument(TextManager::instance().getString(_config.des), std::to_string(target)));
    // Progress is capped at the target: a value of 12 against a target of 10 fills the bar at 10,
    // not beyond.
    screens::setProgress(Progressor, self, static_cast<float>(target), static_cast<float>(std::min(d.value, target)));
    if (ui::ProgressIndicator* p = Progressor.get(self)) p->setSuffix("/" + std::to_string(target));
    engine::Log::info("_domain.value:" + std::to_string(d.value));
    // Award type 1 is diamonds, written out in full; any other type shows the first image and the
    // shortened number format.
    const bool diamonds = _config.awardType == 1;
    screens::setActive(AwardImage1, self, !diamonds);
    screens::setActive(AwardImage2, self, diamonds);
    const BigInteger award = Global::GetTimeLimitedAward(d.id, _config.awardBase);
    screens::setText(AwardText, self, diamonds ? award.ToString() : Global::serializeNumber(award));
    if (!open_) engine::Log::error("Popup_TimeLimited: opened with no time-limited task running");
    // Sets the buttons now, so the popup doesn't first appear with the states of its last opening.
    update();
}

void Popup_TimeLimited::update() {
    if (!open_) return;
    const auto& d = running();
    const engine::SceneObject& self = sceneObject();
    const int target = Global::GetTimeLimitedTargetValue(_id, _config.targetBase);
    screens::setText(TimeText, self, Global::TimeFormatNoWord(static_cast<std::int64_t>(d.timeLeft)));
    // Once another task, or none, has taken this one's place, its value is not this popup's
    // progress, so 0 is shown.
    screens::setProgress(Progressor, self, static_cast<float>(target),
                         static_cast<float>(std::min(d.id == _id ? d.value : 0, target)));
    const bool done = complete();
    screens::setInteractable(GetAwardBtn, self, done);
    if (ui::Button* ad = AdAwardBtn.get(self)) {
        // The video button needs both a finished task and a loaded video, so it can come and go
        // while the popup is open.
        const bool offered = done && videoReady();
        if (ad->sceneObject().activeSelf() != offered) ad->sceneObject().setActive(offered);
    }
    // An unfinished task whose time is up (or that has ended) takes its popup with it.
    if (!done && (d.id != _id || !(d.timeLeft > 0))) close();
}

// The award is worked out and paid before the task is ended, because complete() reads the running
// task. close() then clears open_, so a second click pays nothing. The base award goes to
// PayTaskAward() with mul beside it, not multiplied here.
void Popup_TimeLimited::GetAward(int mul) {
    if (!open_ || !complete()) return;
    const BigInteger award = Global::GetTimeLimitedAward(_id, _config.awardBase);
    screens::PayTaskAward(_config.awardType, award.ToString(), mul, "time-limited task " + std::to_string(_id));
    GameDataManager::instance().EndTimeLimitedTask();
    close();
}

void Popup_TimeLimited::WatchAd() {
    if (!open_ || !complete()) return;
    // Debug runs skip the video and take the tripled claim at once.
    if (Config::DEBUG) {
        GetAward(kVideoClaim);
        return;
    }
    AdManager* ads = AdManager::instance();
    if (!ads || !ads->isRewardLoaded()) return;
    // Nothing is paid here; the claim waits for WatchSuccess().
    ads->ShowRewardAd(this);
}

// The report and the event go out even when GetAward() refuses, for example because the popup was
// closed meanwhile.
void Popup_TimeLimited::WatchSuccess(int plf) {
    engine::Log::info("time-limited task: the video was watched (platform " + std::to_string(plf) + ")");
    GetAward(kVideoClaim);
    NetworkUtil::Instance().PostAD(kReportLoc, kReportType, 1, 0, plf);
    scene(Config::Ad_Reward_Finish);
}

// Only reports: open_ and the task are left alone, so the player can try again or take the plain
// claim.
void Popup_TimeLimited::WatchFailed(int opt, int errorCode, int plf) {
    engine::Log::info("播放失败 (time-limited task: opt " + std::to_string(opt) + ", error " +
                      std::to_string(errorCode) + ", platform " + std::to_string(plf) + ")");
    NetworkUtil::Instance().PostAD(kReportLoc, kReportType, opt, errorCode, plf);
}

void Popup_TimeLimited::VideoStart() { scene(Config::Ad_Reward_Play); }
void Popup_TimeLimited::VideoClick() { scene(Config::Ad_Reward_Click); }

void Popup_TimeLimited::OnClose() { close(); }

void Popup_TimeLimited::close() {
    // Cleared before the queue is asked to close, so update() and claims stop at once, whenever
    // the view itself goes.
    open_ = false;
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(UiNames::Popup::TimeLimited);
}

}  // namespace PassengerOrvellan
