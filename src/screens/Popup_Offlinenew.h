// The offline earnings popup, opened on a return after at least 300 s away:
// half the station's estimated income for the (capped) time away, offered
// once (collect), doubled for 20 diamonds, or tripled after a rewarded video.
// The collect button comes after 3 seconds and credits the plain amount;
// closing without a choice forgoes the offer. The video choice shows only
// while the ad manager has a video; the manager offer (hire) only while its
// popup is in the game.
#pragma once

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "services/RewardAdCallBack.h"

namespace PassengerOrvellan {

class Popup_Offlinenew : public engine::Cloneable<Popup_Offlinenew>, public RewardAdCallBack {
public:
    static constexpr int kDiamondCost = 20;
    static constexpr float kContinueDelay = 3.0f;
    // The position in the ad reports, a rewarded video.
    static constexpr int kReportLoc = 4;
    static constexpr int kReportType = 1;

    ui::ChildRef<ui::Text> offLineMoneyText, desText, desTimeText, longestText, doubleCoinTxt, tripleCoinTxt,
        maxOfflineTxt, hourTxt, offlineTxt;
    ui::ChildRef<ui::Button> AdGetButton, DiamondButton, hireButton, continueBtn, closeButton;
    ui::ChildRef<ui::ProgressIndicator> progressor;

    int _diamondCost = kDiamondCost;
    BigInteger _willAwardNum;
    int maxOfflineInterval = 0;

    // The base amount for seconds away: the estimated income of that time, halved.
    static BigInteger BaseAward(std::int64_t seconds);

    void OnOpen();
    // What the popup paid since it last opened: 0 until it pays, then the
    // offer times the multiple taken (1 collected, 2 for diamonds, 3 for a video).
    const BigInteger& Paid() const { return paid_; }
    void WatchAd();
    void costDiamond();
    void getEarnMoney(int mul);
    void Hireclick();
    void OnClose();
    void OnShow();

    void VideoStart() override;
    void VideoClick() override;
    void WatchSuccess(int plf) override;
    void WatchFailed(int opt, int errorCode, int plf) override;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_Offlinenew"; }

private:
    void bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action);
    void close();

    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0;
    float shownFor_ = 0;
    bool open_ = false;
    BigInteger paid_;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

}  // namespace PassengerOrvellan
