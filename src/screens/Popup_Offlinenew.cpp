/*
 * Offers the player a share of the income earned while away and pays it at most once per opening.
 * The view's show signal runs OnOpen, which fixes the amount, resets the state and fills the
 * labels; update then brings in the choices as they become available. Collecting, paying diamonds
 * and watching a video all end in getEarnMoney with the multiple 1, 2 or 3. The flag open_ ties
 * this together: OnOpen sets it, close() clears it, and the paying paths do nothing without it.
 */
#include "screens/Popup_Offlinenew.h"

#include "content/TextManager.h"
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
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

namespace {
bool videoReady() {
    const AdManager* ads = AdManager::instance();
    return ads && ads->isRewardLoaded();
}
void scene(std::string_view event) { AnalyUtil::sendEvent(event, {{"Scene", std::string(Config::Triple_Offline)}}); }
}  // namespace

BigInteger Popup_Offlinenew::BaseAward(std::int64_t seconds) {
    // An estimate of 1000 gives a base of 500, so the choices pay 500, 1000 or 1500.
    return Global::GetOfflineMoney(seconds) / BigInteger(2);
}

void Popup_Offlinenew::bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action) {
    if (ui::Button* b = ref.get(sceneObject())) bound_.emplace_back(b, b->onClick.add(std::move(action)));
}

void Popup_Offlinenew::start() {
    bind(AdGetButton, [this] { WatchAd(); });
    bind(DiamondButton, [this] { costDiamond(); });
    bind(hireButton, [this] { Hireclick(); });
    bind(continueBtn, [this] { getEarnMoney(1); });
    bind(closeButton, [this] { OnClose(); });
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] { OnOpen(); });
        // If the view was shown before the handler was added, its signal has been missed and the
        // offer must be opened here.
        if (view_->isVisible()) OnOpen();
    }
}

void Popup_Offlinenew::onDestroy() {
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (view_) view_->onShow.remove(showId_);
    view_ = nullptr;
    // WatchAd gives the ad manager this object as its callback, so it has to be withdrawn before
    // the object goes away.
    if (AdManager* ads = AdManager::instance()) ads->ForgetRewardCallback(this);
}

void Popup_Offlinenew::OnOpen() {
    const auto& progress = GameDataManager::instance();
    const auto& texts = TextManager::instance();
    const std::int64_t away = progress.OfflineInterval;
    const bool manager = SettingKeys::PURCHASE_MANAGER.get() == 1;
    // The amount is fixed here for the whole opening, so the labels and the later payment use the
    // same number.
    _willAwardNum = BaseAward(away);
    paid_ = BigInteger(0);
    open_ = true;
    shownFor_ = 0;
    const engine::SceneObject& self = sceneObject();
    screens::setText(offLineMoneyText, self, Global::serializeNumber(_willAwardNum));
    screens::setText(desText, self, texts.getString("text_660"));
    screens::setText(desTimeText, self, Global::TimeFormat(away));
    screens::setText(doubleCoinTxt, self, Global::serializeNumber(_willAwardNum * BigInteger(2)));
    screens::setText(tripleCoinTxt, self, Global::serializeNumber(_willAwardNum * BigInteger(3)));
    screens::setText(hourTxt, self, "+10" + texts.getString("text_673"));
    // The purchased manager selects the other time limit, which both the limit label and the
    // progress bar use.
    maxOfflineInterval = manager ? Config::Offline_Award_MaxTimeplus : Config::Offline_Award_MaxTime;
    screens::setText(maxOfflineTxt, self,
                     texts.getString("text_200055") + " " + Global::TimeFormat(maxOfflineInterval));
    screens::setText(longestText, self, texts.getString(manager ? "text_200026" : "text_662"));
    screens::setProgress(progressor, self, static_cast<float>(maxOfflineInterval), static_cast<float>(away));
    screens::setText(offlineTxt, self, texts.getString("text_200056") + Global::TimeFormat(away));
    AnalyUtil::sendEvent(Config::Reward_Page_Enter, {{"Page", std::string(Config::Triple_Offline)}});
    // The manager offer needs its popup; a bought manager needs no offer.
    if (ui::Button* hire = hireButton.get(self))
        hire->sceneObject().setActive(!manager && screens::screenInGame(UiNames::View::Popup, UiNames::Popup::Hire));
    // Hidden again at each opening, because update showed it last time; shownFor_ starts from 0
    // for the same reason.
    if (ui::Button* c = continueBtn.get(self)) c->sceneObject().setActive(false);
    // Sets the video and diamond buttons before the first regular frame.
    update();
}

void Popup_Offlinenew::update() {
    if (!open_) return;
    // Unscaled time keeps the delay running even when the game's time scale is 0.
    shownFor_ += engine::Time::unscaledDeltaTime();
    const engine::SceneObject& self = sceneObject();
    if (shownFor_ >= kContinueDelay)
        if (ui::Button* c = continueBtn.get(self); c && !c->sceneObject().activeSelf())
            c->sceneObject().setActive(true);
    if (ui::Button* ad = AdGetButton.get(self)) {
        // Asked every frame, since a video can finish loading, or stop being available, while the
        // popup is open.
        const bool ready = videoReady();
        if (ad->sceneObject().activeSelf() != ready) ad->sceneObject().setActive(ready);
    }
    screens::setInteractable(DiamondButton, self, GameDataManager::instance().GetDiamond() > _diamondCost);
}

void Popup_Offlinenew::costDiamond() {
    auto& progress = GameDataManager::instance();
    // The same strict test as the button's in update: at the default cost of 20, a balance of 20
    // is refused and 21 goes through. Testing open_ first keeps diamonds from being taken for an
    // offer that can no longer pay.
    if (!open_ || progress.GetDiamond() <= _diamondCost) return;
    progress.AddDiamond(-_diamondCost);
    NetworkUtil::Instance().PostData(NetworkUtil::TYPE_CONSUMPTION, NetworkUtil::OPT_1);
    getEarnMoney(2);
}

void Popup_Offlinenew::WatchAd() {
    if (!open_) return;
    // Debug builds of the configuration pay the triple at once, with no video and no ad events.
    if (Config::DEBUG) {
        getEarnMoney(3);
        return;
    }
    AdManager* ads = AdManager::instance();
    if (!ads || !ads->isRewardLoaded()) return;
    // Nothing is paid here; the triple waits for WatchSuccess, and the popup stays open meanwhile.
    ads->ShowRewardAd(this);
    scene(Config::Ad_Reward_Trigger);
}

void Popup_Offlinenew::WatchSuccess(int plf) {
    engine::Log::info("offline earnings: the video was watched (platform " + std::to_string(plf) + ")");
    // If the popup was closed while the video ran, this pays nothing, but the report and the
    // finish event below are still sent.
    getEarnMoney(3);
    NetworkUtil::Instance().PostAD(kReportLoc, kReportType, 1, 0, plf);
    scene(Config::Ad_Reward_Finish);
}

// Only reports the failure. open_ stays set, so the player can try the video again or take another
// choice.
void Popup_Offlinenew::WatchFailed(int opt, int errorCode, int plf) {
    engine::Log::info("播放失败 (offline earnings: opt " + std::to_string(opt) + ", error " +
                      std::to_string(errorCode) + ", platform " + std::to_string(plf) + ")");
    NetworkUtil::Instance().PostAD(kReportLoc, kReportType, opt, errorCode, plf);
}

void Popup_Offlinenew::VideoStart() { scene(Config::Ad_Reward_Play); }
void Popup_Offlinenew::VideoClick() { scene(Config::Ad_Reward_Click); }

void Popup_Offlinenew::Hireclick() {
    // Going to the manager offer gives up this one: close() clears open_, so nothing can be paid
    // afterwards.
    close();
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Hire);
}

void Popup_Offlinenew::OnClose() { close(); }

void Popup_Offlinenew::OnShow() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Offlinenew); }

// Pays the offer once: the popup closes with it, and a later answer (a
// second tap, a late video) finds it closed.
void Popup_Offlinenew::getEarnMoney(int mul) {
    if (!open_) return;
    EffectsManager::instance().SpawnBoomAward(BoomAwardType::Money);
    // paid_ takes what AddMoney returns, and close() leaves it alone, so Paid() can still be read
    // until the next opening.
    paid_ = GameDataManager::instance().AddMoney(_willAwardNum * BigInteger(mul), false);
    close();
}

void Popup_Offlinenew::close() {
    // Cleared before the queue is called, so whatever runs during the closing already finds the
    // offer gone.
    open_ = false;
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(UiNames::Popup::Offlinenew);
}

}  // namespace PassengerOrvellan
