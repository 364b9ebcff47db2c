// The advertising manager: one component on the main scene, reached through
// Singleton<AdManager>::instance(). It holds what the progress rules read
// (the double-earnings switch, the time since the last rewarded video), passes
// the application's pause state to the ad network (AdNetwork.h), and receives
// the native part's calls into the game (platform/NativePort.h), which its
// scene object is the receiver of.
//
// Until the videos, the double-earnings timer and the shop are built on it,
// the native part's messages are logged and not acted on (a paid product is
// still in the native part's purchase history), and the ad network is the
// NoAdNetwork stand-in unless the session was given one.
#pragma once

#include <memory>
#include <string_view>

#include "platform/NativePort.h"
#include "services/AdNetwork.h"
#include "services/RewardAdCallBack.h"
#include "util/Singleton.h"

namespace PassengerOrvellan {

// The live manager is instance(); null while none exists (headless tools, most tests).
class AdManager : public Core::Utilities::Singleton<AdManager>, public platform::NativeReceiver {
public:
    // Double earnings are running: AddMoney doubles positive counter income.
    bool doubleSwitch = false;
    // Seconds since the last rewarded video that earned its reward.
    float DoNotWatchTime = 0.0f;

    // The ad network from now on; null puts the stand-in back.
    void setNetwork(std::shared_ptr<AdNetwork> network);
    AdNetwork& network() { return *network_; }

    // Tells the ad network that the application was paused (true) or resumed.
    void OnPauseChanged(bool paused);

    // --- Rewarded videos -------------------------------------------------------------------
    // A video can be shown now (never with the stand-in network).
    bool isRewardLoaded() const { return network_->rewardedVideoReady(); }
    // Shows a video for the callback, which hears how it went on a later
    // frame; without a video nothing happens (the callback is still kept).
    void ShowRewardAd(RewardAdCallBack* callback);
    // A callback about to go away is forgotten, so a late answer reaches nobody.
    void ForgetRewardCallback(const RewardAdCallBack* callback);
    // The network's answers, passed to the callback that asked.
    void RewardVideoStarted();
    void RewardVideoClicked();
    void RewardVideoWatched(int plf);
    void RewardVideoFailed(int opt, int errorCode, int plf);

    // The native part's calls (delivered by name to this component's object).
    bool onMessage(std::string_view method, std::string_view argument) override;
    void nativeToGame(std::string_view message) override;
    void purchaseNativeToGame(std::string_view productIndex) override;
    void purchaseRestore(std::string_view indexes) override;

    std::string_view typeName() const override { return "AdManager"; }

private:
    std::shared_ptr<AdNetwork> network_ = std::make_shared<NoAdNetwork>();
    RewardAdCallBack* _callback = nullptr;
};

}  // namespace PassengerOrvellan
