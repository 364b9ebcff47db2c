// The advertising manager: one component on the main scene, reached through
// Singleton<AdManager>::instance(). It shows rewarded videos through the ad
// network (AdNetwork.h) for the place that asks, tells that place afterwards,
// from its own frame, whether the video was watched to its end, runs the
// double earnings that videos buy, and receives the native part's calls into
// the game (platform/NativePort.h), which its scene object is the receiver of.
//
// A rewarded video goes Idle -> Showing (ShowRewardAd with a video loaded)
// -> Settling (the network or the native part says it closed or failed) ->
// Idle again 0.2 s later, when the outcome goes to the place that asked:
// WatchSuccess when the reward was earned while the video was out, else
// WatchFailed(opt, errorCode). Notices that fit no video on screen (a reward,
// a close, a start with nothing showing; a repeated one; an unknown message)
// change nothing and are said in one log line.
//
// Purchases: Purchase() asks the native part's store for a product; the
// store's answers (a success, the purchase history) go to the purchase
// callback, the shop's purchase rules (flow/PurchaseConfig), which grant.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/NativePort.h"
#include "services/AdHost.h"
#include "services/AdNetwork.h"
#include "services/PurchaseCallBack.h"
#include "services/RewardAdCallBack.h"
#include "util/Singleton.h"

namespace PassengerOrvellan {

// The advertising bus's spawn point: the station's spawn point of full
// coaches that stands idle until a watched video earns one.
class AdBusSpawnPoint {
public:
    virtual ~AdBusSpawnPoint() = default;
    // Lets exactly one more bus come.
    virtual void SpawnOneBus() = 0;
};

// The live manager is instance(); null while none exists (headless tools, most tests).
class AdManager : public Core::Utilities::Singleton<AdManager>,
                  public platform::NativeReceiver,
                  public AdNetworkListener {
public:
    static constexpr float kOutcomeDelay = 0.2f;          // seconds from the video's end to its outcome
    static constexpr std::int64_t kLoadedCacheMs = 1000;  // the network is asked at most this often
    static constexpr int kFailedOpt = 2;                  // opt of an outcome without reward
    static constexpr int kShowFailedCode = 10000;         // errorCode once a video failed to show
    static constexpr int kDiamondBonusEvery = 3;          // grants of double earnings per diamond bonus
    static constexpr int kDiamondBonus = 60;

    // Double earnings are running: AddMoney doubles positive counter income.
    bool doubleSwitch = false;
    // Seconds since the last rewarded video that earned its reward.
    float DoNotWatchTime = 0.0f;
    // The ad platform's code passed with every outcome.
    int plf = 0;

    // The ad network from now on, started with the application key; null puts the stand-in back.
    void setNetwork(std::shared_ptr<AdNetwork> network, std::string_view appKey = {});
    AdNetwork& network() { return *network_; }
    // The game around the manager (the progress record); null: the manager's own record.
    void setHost(AdHost* host) { host_ = host ? host : &local_; }

    // Tells the ad network that the application was paused (true) or resumed.
    void OnPauseChanged(bool paused);

    // --- Rewarded videos -------------------------------------------------------------------
    // A video can be shown now: the network's answer, asked at most once a second.
    bool isRewardLoaded() const { return GetIsLoaded(); }
    bool GetIsLoaded() const;
    // Shows a video for the callback, which hears how it went on a later
    // frame; without a video nothing happens (the callback is still kept).
    void ShowRewardAd(RewardAdCallBack* callback);
    // A callback about to go away is forgotten, so a late answer reaches nobody.
    void ForgetRewardCallback(const RewardAdCallBack* callback);
    // A video is out (on screen, or its outcome not told yet).
    bool isVideoPending() const { return isWaitAd; }
    // Videos shown this run, and those of them watched to their end (told from dispatchOutcome).
    struct Outcomes {
        int shown = 0;
        int rewarded = 0;
    };
    const Outcomes& outcomes() const { return outcomes_; }

    // --- Interstitials (shown by the native part) ------------------------------------------
    // Registers the callback for the next interstitial notice (one notice pays once).
    void ShowInterstitialAd(InterAdCallBack* callBack);
    void ForgetInterCallback(const InterAdCallBack* callBack);
    bool GetInterOpen() const;
    std::int64_t GetInterCDTime() const;
    // Interstitials asked of the native part (switched on, cool-down passed) and those it said were shown.
    struct InterOutcomes {
        int requested = 0;
        int shown = 0;
    };
    const InterOutcomes& interstitials() const { return interstitials_; }

    // --- Purchases (paid in the native part's store) ---------------------------------------
    // Asks the store for the product ("googlePay"); the callback, kept for
    // every later answer, hears of a success on a later frame (a cancelled or
    // failed payment is not answered). Null keeps the callback there is.
    void Purchase(int index, PurchaseCallBack* callBack);
    // Asks the store for its purchase history ("purchaseHistory"), answered to the callback.
    void PurchaseHistory();
    // The callback for answers that come without a request of this run (a
    // payment the store finishes after a restart); null: none, each answer is logged.
    void SetPurchaseCallBack(PurchaseCallBack* callBack) { _purchaseCallBack = callBack; }
    // The product the main screen features ("getPurchaseIndex").
    static std::int64_t GetPurchaseIndex();

    // --- The advertising bus ------------------------------------------------------------------
    // The station's spawn point sets itself here on its first frame (and clears it when it goes).
    AdBusSpawnPoint* ADBusSpawner = nullptr;
    // One advertising bus full of passengers; without a spawn point, an error line and nothing.
    void AddAdBus();

    // --- Double earnings -------------------------------------------------------------------
    // One more period (300 s); every third grant also brings 60 diamonds.
    void AddDoubleEarn();
    void DoubleEarnTimeOut();
    float DoubleEarnTime() const { return host_->DoubleEarnTime(); }
    int DoubleEarnCount() const { return host_->DoubleEarnCount(); }

    // The mediation client's notifications (AdNetworkListener).
    void RewardedVideoAdOpenedEvent() override;
    void RewardedVideoAdStartedEvent() override;
    void RewardedVideoAdClickedEvent() override;
    void RewardedVideoAdRewardedEvent() override;
    void RewardedVideoAdEndedEvent() override;
    void RewardedVideoAdClosedEvent() override;
    void RewardedVideoAdShowFailedEvent(int errorCode) override;
    void RewardedVideoAvailabilityChangedEvent(bool available) override;

    // The native part's calls (delivered by name to this component's object).
    bool onMessage(std::string_view method, std::string_view argument) override;
    void nativeToGame(std::string_view message) override;
    void purchaseNativeToGame(std::string_view productIndex) override;
    void purchaseRestore(std::string_view indexes) override;

    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "AdManager"; }

private:
    // The record kept while no host is given.
    struct LocalRecord final : AdHost {
        float time = 0;
        int count = 0;
        float DoubleEarnTime() const override { return time; }
        void SetDoubleEarnTime(float seconds) override { time = seconds; }
        int DoubleEarnCount() const override { return count; }
        void SetDoubleEarnCount(int c) override { count = c; }
        void DoubleEarnGranted(bool) override {}
        void DoubleEarnEnded() override {}
        void RewardedVideoWatched() override {}
    };

    void rewardEarned(std::string_view from);
    void videoLeft(std::string_view from, bool failed);
    // The one place a rewarded video's outcome is told.
    void dispatchOutcome();

    std::shared_ptr<AdNetwork> network_ = std::make_shared<NoAdNetwork>();
    LocalRecord local_;
    AdHost* host_ = &local_;
    RewardAdCallBack* _callback = nullptr;
    InterAdCallBack* _interCallback = nullptr;
    PurchaseCallBack* _purchaseCallBack = nullptr;
    mutable bool isLoaded = false;
    mutable std::int64_t mLastSetIsLoadTime = 0;
    mutable bool askedOnce_ = false;
    float loadTimer = 0;
    bool isShowAding = false;
    bool isWillAward = false;
    bool isWaitAd = false;
    bool started_ = false;  // the video's start was told
    float showRewardDelay = 0;
    std::int64_t lastShowInterTime = 0;
    double interShownAt_ = -1.0;  // realtimeSinceStartup of the last interstitial shown; -1: none yet
    InterOutcomes interstitials_;
    int _opt = 0;
    int _errorCode = 0;
    Outcomes outcomes_;
};

}  // namespace PassengerOrvellan
