// The one reward popup of the VIP visitors and the main screen's bonus
// offers: it shows what the type offers (money for the VIP car and the rich
// visitor, passengers of an extra bus, the cashier speed-up) and how to take
// it: a video (enabled only while the ad manager has one), 30 diamonds (the
// button comes 3 s after the popup opens) or, with the no-ads purchase, one
// free button in place of both. It answers with a VipReward message: the
// amount on a claim, -1 when closed.
//
// A claim is made at most once per opening: a second video success, or one
// for a video asked in an earlier opening, pays nothing. A failed video is
// reported and leaves the popup open.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "services/RewardAdCallBack.h"
#include "station/VipMessages.h"

namespace PassengerOrvellan {

// What the popup shows for a type (authored on the popup): text keys, and
// the glyphs of its icon and of the reward's kind.
struct VipPopRes {
    int type = 0;
    std::string title, icon, des, award;
};

class Popup_Vip : public engine::Cloneable<Popup_Vip>, public RewardAdCallBack {
public:
    static constexpr int kReportType = 1;      // a rewarded video
    static constexpr float kDiamondDelay = 3;  // seconds before the diamond button shows
    static constexpr std::string_view kCashSpeedText = "text_695";
    static constexpr std::string_view kDiamondLabel = "text_768";

    ui::ChildRef<ui::Text> TitleText, DesText, NumText, IconImg, AwardTypeImg, DiamondText;
    ui::ChildRef<ui::Button> WatchBtn, DiamondBtn, NoWatchBtn, gotoShop, closeButton;
    std::vector<VipPopRes> Res;

    // A claim the popup made: when, for which type, what it granted and the diamonds it cost.
    struct Claim {
        double second = 0;
        VipType type = VipType::Car;
        BigInteger num;
        int diamonds = 0;
    };

    // Fills the popup for a type and an amount (money, passengers or seconds).
    void Init(VipType type, const BigInteger& num);
    void OnWatchAd();
    void OnUseDiamond();
    void GetAward();
    void OnClose();

    VipType CurrentType() const { return _curType; }
    const BigInteger& AwardNum() const { return _awardNum; }
    // Every claim of this run, in order.
    const std::vector<Claim>& Claims() const { return claims_; }

    void VideoStart() override;
    void VideoClick() override;
    void WatchSuccess(int plf) override;
    void WatchFailed(int opt, int errorCode, int plf) override;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_Vip"; }

private:
    void Opened();
    void Grant(int diamonds);
    void Answer(const BigInteger& num);
    void bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action);
    std::string_view Scene() const { return VipSceneName(_curType); }

    VipType _curType = VipType::Car;
    BigInteger _awardNum;
    std::map<int, VipPopRes> _dic;  // the first entry of each type wins
    int opening_ = 0;               // openings so far
    int videoOpening_ = -1;         // the opening the video out was asked in
    bool open_ = false;             // opened and not answered yet
    float diamondIn_ = -1;          // seconds until the diamond button shows; negative: none pending
    std::vector<Claim> claims_;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

// The no-ads purchase is owned (PurchaseConfig's stored flag).
bool NoAdsOwned();

}  // namespace PassengerOrvellan
