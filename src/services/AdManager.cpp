#include "services/AdManager.h"

#include <string>

#include "engine/Log.h"

namespace PassengerOrvellan {

void AdManager::setNetwork(std::shared_ptr<AdNetwork> network) {
    network_ = network ? std::move(network) : std::make_shared<NoAdNetwork>();
}

void AdManager::OnPauseChanged(bool paused) { network_->setPaused(paused); }

void AdManager::ShowRewardAd(RewardAdCallBack* callback) {
    _callback = callback;
    if (!network_->rewardedVideoReady()) {
        engine::Log::info("ShowRewardAd: no rewarded video is loaded");
        return;
    }
    if (!network_->showRewardedVideo()) engine::Log::error("ShowRewardAd: the ad network could not show its video");
}

void AdManager::ForgetRewardCallback(const RewardAdCallBack* callback) {
    if (_callback == callback) _callback = nullptr;
}

void AdManager::RewardVideoStarted() {
    if (_callback) _callback->VideoStart();
}

void AdManager::RewardVideoClicked() {
    if (_callback) _callback->VideoClick();
}

void AdManager::RewardVideoWatched(int plf) {
    DoNotWatchTime = 0;
    if (_callback) _callback->WatchSuccess(plf);
}

void AdManager::RewardVideoFailed(int opt, int errorCode, int plf) {
    if (_callback) _callback->WatchFailed(opt, errorCode, plf);
}

bool AdManager::onMessage(std::string_view method, std::string_view argument) { return receive(method, argument); }

void AdManager::nativeToGame(std::string_view message) {
    engine::Log::info("NativeToGame " + std::string(message) + ": the ad messages are not acted on yet");
}

void AdManager::purchaseNativeToGame(std::string_view productIndex) {
    engine::Log::info("PurchaseNativeToGame " + std::string(productIndex) +
                      ": purchases are not granted yet; the native part's purchase history keeps it");
}

void AdManager::purchaseRestore(std::string_view indexes) {
    engine::Log::info("PurchaseRestore \"" + std::string(indexes) + "\": purchases are not restored yet");
}

}  // namespace PassengerOrvellan
