// What a place that offers a rewarded video hears of it: the video started,
// it was watched to the end (the reward is earned), it failed, it was
// clicked. plf names the ad platform that served it, for the reports.
// InterAdCallBack is what a place that registered for an interstitial hears.
#pragma once

namespace PassengerOrvellan {

class RewardAdCallBack {
public:
    virtual ~RewardAdCallBack() = default;
    virtual void VideoStart() = 0;
    virtual void WatchSuccess(int plf) = 0;
    virtual void WatchFailed(int opt, int errorCode, int plf) = 0;
    virtual void VideoClick() = 0;
};

class InterAdCallBack {
public:
    virtual ~InterAdCallBack() = default;
    virtual void VideoStart() = 0;
    virtual void WatchSuccess() = 0;
    virtual void VideoClick() = 0;
};

}  // namespace PassengerOrvellan
