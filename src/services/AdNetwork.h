// The rewarded-video network the advertising manager works with (an ad
// mediation client, outside the game): what the manager tells it and asks
// of it. The interstitials and the native part's ad messages do not come this
// way: those go through the native port (platform/NativePort.h).
//
// A rewarded video is asked for only while one is ready; the network answers
// later, on a frame of its own, through the ad manager's RewardVideo* calls.
//
// NoAdNetwork stands in while the game has none: it is told the pauses and
// does nothing with them, and never has a video.
#pragma once

namespace PassengerOrvellan {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // The application was paused (true) or resumed.
    virtual void setPaused(bool paused) = 0;
    // A rewarded video is loaded and can be shown now.
    virtual bool rewardedVideoReady() const { return false; }
    // Starts showing the loaded video; false when none could be shown.
    virtual bool showRewardedVideo() { return false; }
};

class NoAdNetwork final : public AdNetwork {
public:
    void setPaused(bool) override {}
};

}  // namespace PassengerOrvellan
