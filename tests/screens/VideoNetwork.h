// An ad network with a video whenever the test says so; what it was asked is
// kept, and the test says how the video on screen ends.
#pragma once

#include <string_view>

#include "services/AdNetwork.h"

namespace screenstest {

struct VideoNetwork final : PassengerOrvellan::AdNetwork {
    bool ready = true;
    int shown = 0;
    PassengerOrvellan::AdNetworkListener* listener = nullptr;
    void initialise(std::string_view, PassengerOrvellan::AdNetworkListener* l) override { listener = l; }
    void setPaused(bool) override {}
    bool rewardedVideoReady() const override { return ready; }
    bool showRewardedVideo() override {
        ++shown;
        return true;
    }
    void watched() {
        listener->RewardedVideoAdRewardedEvent();
        listener->RewardedVideoAdClosedEvent();
    }
    void closed() { listener->RewardedVideoAdClosedEvent(); }
};

}  // namespace screenstest
