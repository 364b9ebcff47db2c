// The rewarded-video network the advertising manager works with (an ad
// mediation client, outside the game): what the manager tells it and asks of
// it, and the notifications it sends back. The interstitials and the native
// part's ad messages do not come this way: those go through the native port
// (platform/NativePort.h).
//
// Shaped like a mediation client: initialised once with the application key,
// it loads a video on its own (and again when asked to load), answers whether
// one is available (the manager caches the answer for a second), shows it, and
// tells its listener what happened on later frames: opened, started, clicked,
// rewarded, ended, closed, show failed, availability changed. Nothing it tells
// arrives inside the call that asked.
//
// NoAdNetwork stands in while the game has none: it is told the pauses and
// does nothing with them, and never has a video. StandInAdNetwork.h is ours,
// driven by the settings' "ads" section.
#pragma once

#include <optional>
#include <string_view>

namespace PassengerOrvellan {

// What a mediation client reports about rewarded videos.
class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;
    virtual void RewardedVideoAdOpenedEvent() = 0;
    virtual void RewardedVideoAdStartedEvent() = 0;
    virtual void RewardedVideoAdClickedEvent() = 0;
    virtual void RewardedVideoAdRewardedEvent() = 0;
    virtual void RewardedVideoAdEndedEvent() = 0;
    virtual void RewardedVideoAdClosedEvent() = 0;
    virtual void RewardedVideoAdShowFailedEvent(int errorCode) = 0;
    virtual void RewardedVideoAvailabilityChangedEvent(bool available) = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Started once with the application key; notifications go to the listener from then on.
    virtual void initialise(std::string_view appKey, AdNetworkListener* listener) {
        (void)appKey;
        (void)listener;
    }
    // The listener is going away: nothing is told from now on.
    virtual void forget(AdNetworkListener* listener) { (void)listener; }
    // The application was paused (true) or resumed.
    virtual void setPaused(bool paused) = 0;
    // Asks for a video to be loaded (one that is loaded or loading is kept).
    virtual void load() {}
    // A rewarded video is loaded and can be shown now.
    virtual bool rewardedVideoReady() const { return false; }
    // Starts showing the loaded video; false when none could be shown.
    virtual bool showRewardedVideo() { return false; }
    // Real seconds passed (the client's own clock: loading, playing).
    virtual void advance(float realSeconds) { (void)realSeconds; }
    // A video of ours on screen: the seconds it still plays; none when nothing plays.
    virtual std::optional<float> videoSecondsLeft() const { return std::nullopt; }
    // The player closed the video on screen before its end.
    virtual void closeVideo() {}
};

class NoAdNetwork final : public AdNetwork {
public:
    void setPaused(bool) override {}
};

}  // namespace PassengerOrvellan
