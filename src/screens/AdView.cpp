/*
 * Shows the time left of double earnings as a bar, a text and three pips, and lets the player add
 * another period. Both buttons lead to WatchAd, which either grants the free period at once or
 * asks AdManager for a reward video with this view as its callback. The video's outcome returns
 * through WatchSuccess, which grants, or WatchFailed, which only reports. OnShow reads the
 * first-time flag that WatchAd later relies on, while update follows AdManager's remaining time.
 */
#include "screens/AdView.h"

#include <cmath>
#include <string>

#include "content/UiNames.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "progress/SettingKeys.h"
#include "services/AdManager.h"
#include "services/AnalyUtil.h"
#include "services/NetworkUtil.h"

namespace PassengerOrvellan {

namespace {
void scene(std::string_view event) { AnalyUtil::sendEvent(event, {{"Scene", std::string(Config::Double_Revenue)}}); }
// Tested both in OnShow and on the press, so if the task has moved on in between, the press takes
// the video path.
bool freeFirst(int isFirst) {
    return GameDataManager::instance().Domain().newTask.id == AdView::kFreeNewTask && isFirst == 0;
}
// An empty bar shows one period's track rather than a full bar of nothing.
float shownMaximum(float time) { return std::max(AdView::ProgressMaximum(time), Config::Double_Earn_Interval); }
}  // namespace

float AdView::ProgressMaximum(float time) {
    if (time <= 0) return 0;
    // Rounds up to whole periods: with an interval of 100, a time of 250 gives 300 and exactly 200
    // stays 200.
    return Config::Double_Earn_Interval * std::ceil(time / Config::Double_Earn_Interval);
}

void AdView::bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action) {
    // The listener's id is kept with its button so that onDestroy can remove it; a button that
    // isn't found is skipped.
    if (ui::Button* b = ref.get(sceneObject())) bound_.emplace_back(b, b->onClick.add(std::move(action)));
}

void AdView::start() {
    bind(WatchBtn, [this] { WatchAd(); });
    bind(FreeBtn, [this] { WatchAd(); });
    resetProgressor(true);
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] { OnShow(); });
        // A view already visible when the listener is added gets its first OnShow from here.
        if (view_->isVisible()) OnShow();
    }
}

void AdView::onDestroy() {
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (view_) view_->onShow.remove(showId_);
    view_ = nullptr;
    // WatchAd hands this view to AdManager as a raw pointer, which must be dropped before the view
    // is gone.
    if (AdManager* ads = AdManager::instance()) ads->ForgetRewardCallback(this);
}

void AdView::resetProgressor(bool isFirst) {
    const AdManager* ads = AdManager::instance();
    const float time = ads ? ads->DoubleEarnTime() : 0.0f;
    const int count = ads ? ads->DoubleEarnCount() : 0;
    screens::setProgress(progressor, sceneObject(), shownMaximum(time), std::max(time, 0.0f));
    for (const auto* pip : pips()) screens::setActive(*pip, sceneObject(), false);
    // With isFirst set the pips stay dark whatever the count; only grant passes false to light
    // them.
    if (isFirst || count <= 0) return;
    // Index of the last lit pip in the current round of three: counts 1, 2, 3 give 0, 1, 2, and 4
    // starts again at 0.
    const int lit = (count - 1) % 3;
    for (int i = 0; i <= lit; ++i) screens::setActive(*pips()[i], sceneObject(), true);
    if (count % 3 == 0) pipsOut_ = kPipsOutAfter;
}

void AdView::update() {
    const engine::SceneObject& self = sceneObject();
    // A negative pipsOut_ means no countdown is running. This stands before the visibility check,
    // so a full row also goes dark while the view is hidden.
    if (pipsOut_ >= 0 && (pipsOut_ -= engine::Time::deltaTime()) < 0)
        for (const auto* pip : pips()) screens::setActive(*pip, self, false);
    if (view_ && !view_->isVisible()) return;
    AdManager* ads = AdManager::instance();
    const float time = ads ? std::max(ads->DoubleEarnTime(), 0.0f) : 0.0f;
    if (ui::ProgressIndicator* bar = progressor.get(self)) {
        // The maximum only grows here, so the bar drains against a fixed track as time falls;
        // resetProgressor sets it afresh.
        if (time > bar->maxValue()) bar->setMaxValue(shownMaximum(time));
        bar->setValue(time);
    }
    // Rounded up, so 0.2 left still reads as 1 and zero appears only once the time is over.
    screens::setText(timeText, self, Global::TimeFormatNoWord(static_cast<std::int64_t>(std::ceil(time))));
    screens::setInteractable(WatchBtn, self, ads && ads->isRewardLoaded() && !ads->isVideoPending());
}

void AdView::OnShow() {
    _isFirst = SettingKeys::_isFirstDoubleAd.get();
    AnalyUtil::sendEvent(Config::Reward_Page_Enter, {{"Page", std::string(Config::Double_Revenue)}});
    const bool free = freeFirst(_isFirst);
    if (ui::Button* b = FreeBtn.get(sceneObject())) b->sceneObject().setActive(free);
    if (ui::Button* b = WatchBtn.get(sceneObject())) b->sceneObject().setActive(!free);
    resetProgressor(true);
    update();
}

void AdView::WatchAd() {
    EffectsManager::instance().ShowClickButtonEF_K();
    AdManager* ads = AdManager::instance();
    if (!ads) return;
    if (freeFirst(_isFirst)) {
        _isFirst = 1;
        // The stored flag ends the offer for later shows and the copy ends it for this one, since
        // OnShow won't run again before the next press.
        SettingKeys::_isFirstDoubleAd.set(1);
        grant();
        if (ui::Button* b = FreeBtn.get(sceneObject())) b->sceneObject().setActive(false);
        if (ui::Button* b = WatchBtn.get(sceneObject())) b->sceneObject().setActive(true);
        if (auto* graph = ui::UserInterface::get().findGraph(UiNames::Graph::Transport))
            graph->goTo(UiNames::Graph::MainMenu);
        return;
    }
    if (!ads->isRewardLoaded() || ads->isVideoPending()) return;
    ads->ShowRewardAd(this);
    scene(Config::Ad_Reward_Trigger);
}

// One period more; the third of three brings the diamond bonus with its burst.
void AdView::grant() {
    // Callers check that AdManager exists before coming here. The period is added first because
    // the bonus test and the redraw both read the new count.
    AdManager* ads = AdManager::instance();
    ads->AddDoubleEarn();
    if (ads->DoubleEarnCount() % AdManager::kDiamondBonusEvery == 0)
        EffectsManager::instance().SpawnBoomAward(BoomAwardType::Diamond);
    resetProgressor(false);
}

void AdView::WatchSuccess(int plf) {
    engine::Log::info("double earnings: the video was watched (platform " + std::to_string(plf) + ")");
    // Without an AdManager the grant is skipped, but the report and the event still go out.
    if (AdManager::instance()) grant();
    NetworkUtil::Instance().PostAD(kReportLoc, kReportType, 1, 0, plf);
    scene(Config::Ad_Reward_Finish);
}

void AdView::WatchFailed(int opt, int errorCode, int plf) {
    engine::Log::info("广告展示失败 (double earnings: opt " + std::to_string(opt) + ", error " +
                      std::to_string(errorCode) + ", platform " + std::to_string(plf) + ")");
    NetworkUtil::Instance().PostAD(kReportLoc, kReportType, opt, errorCode, plf);
}

void AdView::VideoStart() { scene(Config::Ad_Reward_Play); }
void AdView::VideoClick() { scene(Config::Ad_Reward_Click); }

}  // namespace PassengerOrvellan
