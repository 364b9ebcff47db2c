/*
 * Offers one reward and answers each opening with at most one VipReward message. Init() sets the
 * type and amount, Opened() sets the buttons when the view is shown, and update() runs the diamond
 * button's delay. Video, diamonds and the free button all lead to Grant(), which records the claim
 * and passes the amount to Answer(); closing goes to Answer() directly with -1. open_ is true from
 * opening to answer, and the opening counter ties a video to the opening that asked for it.
 */
#include "screens/Popup_Vip.h"

#include <string>

#include "content/TextManager.h"
#include "content/UiNames.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/PurchaseConfig.h"
#include "progress/GameDataManager.h"
#include "progress/SettingKeys.h"
#include "services/AdManager.h"
#include "services/AnalyUtil.h"
#include "services/NetworkUtil.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

bool NoAdsOwned() {
    // The shop's own answer; a run without the shop (tools, tests) reads the flag it keeps.
    if (const PurchaseConfig* shop = PurchaseConfig::instance()) return shop->GetNoAd() == 1;
    return SettingKeys::PURCHASE_NO_AD.get() == 1;
}

namespace {
// A pending video also counts as not ready, so a second one can't be requested while the first is
// out.
bool videoReady() {
    const AdManager* ads = AdManager::instance();
    return ads && ads->isRewardLoaded() && !ads->isVideoPending();
}
}  // namespace

// The stored pair of button and connection is what onDestroy() uses to detach the handler.
void Popup_Vip::bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action) {
    if (ui::Button* b = ref.get(sceneObject())) bound_.emplace_back(b, b->onClick.add(std::move(action)));
}

void Popup_Vip::start() {
    bind(WatchBtn, [this] { OnWatchAd(); });
    bind(DiamondBtn, [this] { OnUseDiamond(); });
    bind(NoWatchBtn, [this] { GetAward(); });
    bind(closeButton, [this] { OnClose(); });
    screens::setText(DiamondText, sceneObject(), TextManager::instance().getString(kDiamondLabel));
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] { Opened(); });
        // Covers a view that was shown before this handler existed.
        if (view_->isVisible()) Opened();
    }
}

void Popup_Vip::onDestroy() {
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (view_) view_->onShow.remove(showId_);
    view_ = nullptr;
    // Keeps a late video outcome from being delivered to a destroyed popup.
    if (AdManager* ads = AdManager::instance()) ads->ForgetRewardCallback(this);
}

// Each opening: the buttons by what the player owns, the diamond button 3 s later.
void Popup_Vip::Opened() {
    // Numbers the openings to tell late videos apart: one asked in opening 2 and finished in
    // opening 3 finds 2 != 3 in WatchSuccess() and pays nothing.
    ++opening_;
    open_ = true;
    const bool owned = NoAdsOwned();
    const engine::SceneObject& self = sceneObject();
    const auto show = [&](const ui::ChildRef<ui::Button>& b, bool on) {
        if (ui::Button* button = b.get(self)) button->sceneObject().setActive(on);
    };
    show(WatchBtn, !owned);
    show(NoWatchBtn, owned);
    show(DiamondBtn, false);
    show(gotoShop, !owned);
    diamondIn_ = owned ? -1.0f : kDiamondDelay;
    update();
}

// Stores what a later claim will grant and fills the texts; it neither shows the popup nor touches
// open_, which is left to Opened().
void Popup_Vip::Init(VipType type, const BigInteger& num) {
    _curType = type;
    _awardNum = num;
    engine::Log::info("当前类型:" + std::to_string(static_cast<int>(type)));
    // Filled before its first frame when it is asked for while hidden.
    if (_dic.empty())
        for (const VipPopRes& r : Res) _dic.emplace(r.type, r);
    const engine::SceneObject& self = sceneObject();
    const auto it = _dic.find(static_cast<int>(type));
    if (it == _dic.end()) {
        // An unknown type leaves the earlier texts standing, but the amount below is still set and
        // can still be claimed.
        engine::Log::error("Popup_Vip: no resources for type " + std::to_string(static_cast<int>(type)));
    } else {
        auto& text = TextManager::instance();
        screens::setText(TitleText, self, text.getString(it->second.title));
        screens::setText(DesText, self, text.getString(it->second.des));
        screens::setText(IconImg, self, it->second.icon);
        screens::setText(AwardTypeImg, self, it->second.award);
    }
    // The cashier speed-up shows a fixed text instead of its amount, bus passengers a plain count,
    // and money the shortened format.
    screens::setText(NumText, self,
                     type == VipType::CashSpeed ? TextManager::instance().getString(kCashSpeedText)
                     : type == VipType::Bus     ? num.ToString()
                                                : Global::serializeNumber(num));
}

void Popup_Vip::update() {
    const engine::SceneObject& self = sceneObject();
    screens::setInteractable(WatchBtn, self, videoReady());
    // Fires once per opening: the delay counts down from 3, and the frame that takes it below 0
    // shows the button; from then on the first test fails. Ownership is checked again because the
    // no-ads purchase may be made during the wait.
    if (diamondIn_ >= 0 && (diamondIn_ -= engine::Time::deltaTime()) < 0 && open_ && !NoAdsOwned())
        if (ui::Button* b = DiamondBtn.get(self)) b->sceneObject().setActive(true);
}

void Popup_Vip::OnWatchAd() {
    if (!open_) return;
    // Owners of the no-ads purchase, and debug runs, get the award without a video.
    if (NoAdsOwned() || Config::DEBUG) {
        GetAward();
        return;
    }
    AdManager* ads = AdManager::instance();
    if (!ads || !videoReady()) return;
    // Set before the video is requested, so that even an outcome delivered during the call finds
    // its opening.
    videoOpening_ = opening_;
    ads->ShowRewardAd(this);
    engine::Log::info("广告点击事件==" + std::string(Scene()));
    AnalyUtil::sendEvent(Config::Ad_Reward_Trigger, {{"Scene", std::string(Scene())}});
}

void Popup_Vip::VideoStart() {
    engine::Log::info("广告开始播放事件==" + std::string(Scene()));
    AnalyUtil::sendEvent(Config::Ad_Reward_Play, {{"Scene", std::string(Scene())}});
}

void Popup_Vip::VideoClick() { AnalyUtil::sendEvent(Config::Ad_Reward_Click, {{"Scene", std::string(Scene())}}); }

// Report and event come before the check below, so a watched video is counted even when it pays
// nothing.
void Popup_Vip::WatchSuccess(int plf) {
    const int loc = static_cast<int>(_curType);
    NetworkUtil::Instance().PostAD(loc, kReportType, 1, 0, plf);
    engine::Log::info("广告观看成功事件==" + std::string(Scene()));
    AnalyUtil::sendEvent(Config::Ad_Reward_Finish, {{"Scene", std::string(Scene())}});
    // Only the video of this opening pays, and only once.
    if (videoOpening_ != opening_ || !open_) {
        engine::Log::info("Popup_Vip: a video outcome for an answered popup pays nothing");
        return;
    }
    // Openings count from 1, so -1 matches none of them and a repeated success is turned away.
    videoOpening_ = -1;
    GetAward();
}

void Popup_Vip::WatchFailed(int opt, int errorCode, int plf) {
    engine::Log::info("Popup_Vip: the video failed (opt " + std::to_string(opt) + ", error " +
                      std::to_string(errorCode) + "); the popup stays open");
    NetworkUtil::Instance().PostAD(static_cast<int>(_curType), kReportType, opt, errorCode, plf);
    // Only the video is forgotten; open_ stays true, so every way of claiming remains.
    videoOpening_ = -1;
}

// The open_ test must come before the diamonds are taken: Grant() silently refuses an answered
// popup, and the price would be lost. Holding exactly the price is enough: at a cost of 30, 29 is
// refused and 30 leaves 0.
void Popup_Vip::OnUseDiamond() {
    if (!open_) return;
    auto& progress = GameDataManager::instance();
    if (progress.GetDiamond() < Config::Ad_Cost_Diamond) return;
    progress.AddDiamond(-Config::Ad_Cost_Diamond);
    NetworkUtil::Instance().PostData(NetworkUtil::TYPE_CONSUMPTION, NetworkUtil::OPT_2);
    Grant(Config::Ad_Cost_Diamond);
}

void Popup_Vip::GetAward() { Grant(0); }

// The shared end of all claims. It adds nothing to the player's balance itself; the amount travels
// in the message sent by Answer().
void Popup_Vip::Grant(int diamonds) {
    if (!open_) return;
    claims_.push_back({engine::Time::time(), _curType, _awardNum, diamonds});
    Answer(_awardNum);
}

void Popup_Vip::OnClose() {
    if (!open_) return;
    Answer(BigInteger(-1));
}

// The popup is marked answered and asked to close before the message goes out, so a receiver that
// calls back into it finds it already answered.
void Popup_Vip::Answer(const BigInteger& num) {
    open_ = false;
    diamondIn_ = -1;
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(UiNames::Popup::Vip);
    ui::UserInterface::get().messages().send(VipReward{_curType, num});
}

}  // namespace PassengerOrvellan
