/*
 * Runs rewarded videos, interstitials, purchases and the double earnings period between the game
 * and two outside sources, the ad network and the native part. Both sources' video notices end in
 * rewardEarned and videoLeft, which only set flags; update later sees the flags and lets
 * dispatchOutcome tell the caller. isShowAding means a video is on screen, while isWaitAd lasts
 * until its outcome is told, so it also covers the short settling time. Interstitial and purchase
 * answers skip this delay and go to their callbacks at once. The callbacks are plain pointers, so
 * reward and interstitial callers must be forgotten before they go away.
 */
#include "services/AdManager.h"

#include <charconv>
#include <string>

#include "economy/Config.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "util/LogText.h"

namespace PassengerOrvellan {

namespace {
// Ordinary notices are written at error level too, so such a line doesn't by itself mean that
// something failed.
void tallowen(std::string_view handler) { engine::Log::error("==Tallowen==, " + std::string(handler)); }

// A native ad message: exactly one or two decimal digits, 0 to 10; -1 otherwise.
int messageCode(std::string_view message) {
    if (message.empty() || message.size() > 2) return -1;
    int code = -1;
    const auto [end, ec] = std::from_chars(message.data(), message.data() + message.size(), code);
    // The end check refuses "4x", where parsing stops early, and the range check refuses "-5" and
    // "11".
    if (ec != std::errc() || end != message.data() + message.size() || code < 0 || code > 10) return -1;
    // A leading zero is refused, so "07" is not taken for 7.
    if (message.size() == 2 && message[0] == '0') return -1;
    return code;
}

std::string printable(std::string_view text) { return Core::Utilities::LogText(text); }
}  // namespace

void AdManager::setNetwork(std::shared_ptr<AdNetwork> network, std::string_view appKey) {
    // The old network lets go of this listener before it is replaced. network_ is never left null,
    // which is why the other methods use it unchecked, and clearing askedOnce_ makes the next
    // GetIsLoaded ask the new network.
    network_->forget(this);
    network_ = network ? std::move(network) : std::make_shared<NoAdNetwork>();
    askedOnce_ = false;
    network_->initialise(appKey, this);
}

void AdManager::OnPauseChanged(bool paused) { network_->setPaused(paused); }

bool AdManager::GetIsLoaded() const {
    const std::int64_t now = engine::WallClock::unixMilliseconds();
    // An answer from 5000 ms is reused up to and including 6000 ms. A wall clock set back makes
    // now smaller than the stored time, and the network is then asked again rather than the old
    // answer being kept until the clock catches up.
    if (askedOnce_ && now >= mLastSetIsLoadTime && now - mLastSetIsLoadTime <= kLoadedCacheMs) return isLoaded;
    isLoaded = network_->rewardedVideoReady();
    mLastSetIsLoadTime = now;
    askedOnce_ = true;
    return isLoaded;
}

void AdManager::ShowRewardAd(RewardAdCallBack* callback) {
    // Stored before the checks, so a call during a pending video takes over that video's outcome.
    // When no video can be shown, no outcome follows.
    _callback = callback;
    if (isWaitAd) {
        engine::Log::info("ShowRewardAd: a video is still out; its outcome goes to the new caller");
        return;
    }
    if (!GetIsLoaded()) {
        engine::Log::error("请先加载广告 (no rewarded video is loaded)");
        return;
    }
    if (!network_->showRewardedVideo()) {
        engine::Log::error("ShowRewardAd: the ad network could not show its video");
        // The refusal overrides the cached answer, so calls within the cache time don't try the
        // same video again.
        isLoaded = false;
        return;
    }
    isShowAding = true;
    isWaitAd = true;
    ++outcomes_.shown;
    // Clears what the previous video left, so an old reward or start notice can't count for this
    // one.
    isWillAward = false;
    started_ = false;
    showRewardDelay = 0;
}

void AdManager::ForgetRewardCallback(const RewardAdCallBack* callback) {
    if (_callback == callback) _callback = nullptr;
}

void AdManager::ShowInterstitialAd(InterAdCallBack* callBack) {
    _interCallback = callBack;
    const std::int64_t now = engine::WallClock::unixSeconds();
    const std::int64_t coolDown = GetInterCDTime();
    engine::Log::info("ShowInterstitialAd " + std::to_string(coolDown) + "===" +
                      (lastShowInterTime == 0 ? std::string("never") : std::to_string(now - lastShowInterTime)));
    // The native part is asked while interstitials are on and the cool-down
    // since the last one shown has passed, on the run's own clock (a headless
    // run's seconds are its steps').
    if (!GetInterOpen()) return;
    // With a cool-down of 30 s and the last one shown at 100, a request at 129 stops here and one
    // at 130 goes through. A negative interShownAt_ means none was shown yet, so the first request
    // never waits. lastShowInterTime serves only the log line.
    const double since = engine::Time::realtimeSinceStartup() - interShownAt_;
    if (interShownAt_ >= 0.0 && since < static_cast<double>(coolDown)) return;
    ++interstitials_.requested;
    platform::NativePort::current().showInterstitial();
}

void AdManager::ForgetInterCallback(const InterAdCallBack* callBack) {
    if (_interCallback == callBack) _interCallback = nullptr;
}

bool AdManager::GetInterOpen() const { return platform::NativePort::current().interstitialOpen() == 1; }

std::int64_t AdManager::GetInterCDTime() const { return platform::NativePort::current().interstitialCooldownSeconds(); }

void AdManager::AddAdBus() {
    if (!ADBusSpawner) {
        engine::Log::error("AddAdBus: the station has no advertising bus spawn point; no bus comes");
        return;
    }
    engine::Log::info("AddAdBus: one advertising bus comes");
    ADBusSpawner->SpawnOneBus();
}

void AdManager::AddDoubleEarn() {
    // A new period is added to what is left: 120 s remaining plus 300 gives 420. The time and
    // count are stored before DoubleEarnGranted because the host expects the record to hold them
    // already. Grants 3, 6, 9 and so on carry the bonus.
    host_->SetDoubleEarnTime(host_->DoubleEarnTime() + Config::Double_Earn_Interval);
    const int count = host_->DoubleEarnCount() + 1;
    host_->SetDoubleEarnCount(count);
    doubleSwitch = true;
    host_->DoubleEarnGranted(count % kDiamondBonusEvery == 0);
}

void AdManager::DoubleEarnTimeOut() {
    // The last countdown step can pass zero, for example 0.01 s left minus a frame of 0.02, so the
    // record is set back to exactly 0.
    host_->SetDoubleEarnTime(0);
    doubleSwitch = false;
    host_->DoubleEarnEnded();
}

void AdManager::update() {
    const float dt = engine::Time::deltaTime();
    const float real = engine::Time::unscaledDeltaTime();
    // Double earnings run on game time: faster when the game runs faster, stopped while it is paused.
    if (const float left = host_->DoubleEarnTime(); left > 0) {
        // Also turns the switch on when the host's record already holds time left, without a new
        // grant.
        doubleSwitch = true;
        host_->SetDoubleEarnTime(left - dt);
    } else if (doubleSwitch) {
        // Reached on the update after the time ran out, and once only, as DoubleEarnTimeOut clears
        // the switch.
        DoubleEarnTimeOut();
    }
    DoNotWatchTime += dt;
    network_->advance(real);
    // Without a video, ask the network again every reload interval.
    if (GetIsLoaded()) {
        loadTimer = 0;
    } else if ((loadTimer += dt) >= static_cast<float>(Config::Ad_ReLoad_Interval)) {
        loadTimer = 0;
        network_->load();
    }
    // The delay adds up only once the video has left the screen, because the conditions before it
    // stop the sum. It uses real time, so a paused game still gets its outcome.
    if (isWaitAd && !isShowAding && (showRewardDelay += real) >= kOutcomeDelay) dispatchOutcome();
}

void AdManager::dispatchOutcome() {
    RewardAdCallBack* callback = _callback;
    const bool earned = isWillAward;
    // The state returns to idle before anyone is told, so a callback may ask for the next video
    // from inside WatchSuccess or WatchFailed.
    isWillAward = false;
    isWaitAd = false;
    showRewardDelay = 0;
    if (earned) {
        ++outcomes_.rewarded;
        DoNotWatchTime = 0;
        // The watched video counts for the host even if its caller has been forgotten meanwhile.
        host_->RewardedVideoWatched();
        if (callback) callback->WatchSuccess(plf);
    } else if (callback) {
        callback->WatchFailed(_opt, _errorCode, plf);
    }
}

void AdManager::rewardEarned(std::string_view from) {
    // Tests isWaitAd, not isShowAding: a reward that arrives just after the close, but before the
    // outcome is told, still counts. A second one for the same video is dropped.
    if (!isWaitAd || isWillAward) {
        engine::Log::info(std::string(from) + ": no video waits for a reward; nothing is granted");
        return;
    }
    isWillAward = true;
}

void AdManager::videoLeft(std::string_view from, bool failed) {
    if (!isShowAding) {
        engine::Log::info(std::string(from) + ": no video is on screen; ignored");
        return;
    }
    // isWaitAd stays set, which starts the settling delay in update. An earned reward isn't
    // withdrawn here, so a video that was rewarded and then failed still ends in WatchSuccess.
    isShowAding = false;
    isLoaded = false;
    _opt = kFailedOpt;
    if (failed) {
        _errorCode = kShowFailedCode;
        engine::Log::error("rewardVideoAd error");
    } else {
        engine::Log::info("rewardVideoAd close");
    }
}

void AdManager::RewardedVideoAdOpenedEvent() { tallowen("RewardedVideoAdOpenedEvent"); }
void AdManager::RewardedVideoAdStartedEvent() { tallowen("RewardedVideoAdStartedEvent"); }
void AdManager::RewardedVideoAdClickedEvent() { tallowen("RewardedVideoAdClickedEvent"); }
void AdManager::RewardedVideoAdEndedEvent() { tallowen("RewardedVideoAdEndedEvent"); }

void AdManager::RewardedVideoAdRewardedEvent() {
    tallowen("RewardedVideoAdRewardedEvent");
    rewardEarned("RewardedVideoAdRewardedEvent");
}

void AdManager::RewardedVideoAdClosedEvent() {
    tallowen("RewardedVideoAdClosedEvent");
    videoLeft("RewardedVideoAdClosedEvent", false);
}

// The network's own code goes only to the log; the caller receives kShowFailedCode.
void AdManager::RewardedVideoAdShowFailedEvent(int errorCode) {
    tallowen("RewardedVideoAdShowFailedEvent " + std::to_string(errorCode));
    videoLeft("RewardedVideoAdShowFailedEvent", true);
}

void AdManager::RewardedVideoAvailabilityChangedEvent(bool available) {
    engine::Log::error(std::string("==Tallowen==, RewardedVideoAvailabilityChangedEvent = ") +
                       (available ? "True" : "False"));
    // Only good news is taken at once; on false the cached answer stands until it expires.
    if (available) isLoaded = true;  // the cache's time stays
}

void AdManager::onDestroy() {
    Singleton<AdManager>::onDestroy();
    // Ends the network's notices to this object before it goes.
    network_->forget(this);
    _callback = nullptr;
    _interCallback = nullptr;
    _purchaseCallBack = nullptr;
}

bool AdManager::onMessage(std::string_view method, std::string_view argument) { return receive(method, argument); }

void AdManager::nativeToGame(std::string_view message) {
    const std::string said = "NativeToGame \"" + printable(message) + "\"";
    // Codes 1, 3 and 4 take the same paths as the network's reward, failure and close notices, so
    // if both sources report one event, the second report is ignored.
    const int code = messageCode(message);
    switch (code) {
        case 1:
            engine::Log::info(said);
            rewardEarned(said);
            return;
        case 3:
            engine::Log::info(said);
            videoLeft(said, true);
            return;
        case 4:
            engine::Log::info(said);
            videoLeft(said, false);
            return;
        case 5:
        case 8: {
            // started_ lets one start through per video, while clicks are passed on each time.
            if (!isShowAding || !_callback || (code == 5 && started_)) {
                engine::Log::info(said + ": no video of a caller is on screen" +
                                  (code == 5 && started_ ? " (already started)" : "") + "; ignored");
                return;
            }
            engine::Log::info(said + (code == 5 ? ": rewardVideoAd show" : ": rewardVideoAd click"));
            if (code == 5) {
                started_ = true;
                _callback->VideoStart();
            } else {
                _callback->VideoClick();
            }
            return;
        }
        case 6:
        case 9:
        case 10: {
            InterAdCallBack* callback = _interCallback;
            if (!callback) {
                engine::Log::info(said + ": no place waits for an interstitial; ignored");
                return;
            }
            engine::Log::info(said + (code == 6 ? ": inter ad show success" : ""));
            if (code == 6) {
                // Cleared before WatchSuccess, so the callback can register for the next
                // interstitial from inside it. Codes 9 and 10 leave the registration in place.
                _interCallback = nullptr;  // one notice pays once
                lastShowInterTime = engine::WallClock::unixSeconds();
                // The cool-down runs from this notice, not from the request, so a request that
                // never led to a shown interstitial doesn't start it.
                interShownAt_ = engine::Time::realtimeSinceStartup();
                ++interstitials_.shown;
                callback->WatchSuccess();
            } else if (code == 9) {
                callback->VideoStart();
            } else {
                callback->VideoClick();
            }
            return;
        }
        case 0:
        case 2:
        case 7:
            engine::Log::info(said);
            return;
        default:
            engine::Log::error(said + ": not an ad message (\"0\" to \"10\"); ignored");
    }
}

void AdManager::Purchase(int index, PurchaseCallBack* callBack) {
    if (callBack) _purchaseCallBack = callBack;
    platform::NativePort::current().pay(index);
}

void AdManager::PurchaseHistory() { platform::NativePort::current().requestPurchaseHistory(); }

std::int64_t AdManager::GetPurchaseIndex() { return platform::NativePort::current().featuredOfferIndex(); }

void AdManager::purchaseNativeToGame(std::string_view productIndex) {
    // The callback says what it makes of the message, in one line.
    if (!_purchaseCallBack) {
        tallowen("PurchaseNativeToGame \"" + printable(productIndex) +
                 "\": no purchase callback; the message is dropped");
        return;
    }
    // The callback stays registered, unlike the interstitial one, since the store may answer
    // several times.
    _purchaseCallBack->Success(productIndex);
}

void AdManager::purchaseRestore(std::string_view indexes) {
    if (!_purchaseCallBack) {
        tallowen("PurchaseRestore \"" + printable(indexes) + "\": no purchase callback; the message is dropped");
        return;
    }
    // The list is handed over as received, without being split or checked here.
    _purchaseCallBack->Restore(indexes);
}

}  // namespace PassengerOrvellan
