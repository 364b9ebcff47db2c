// What a place that offers a rewarded video hears of it: the video started,
// it was watched to the end (the reward is earned), it failed, it was
// clicked. plf names the ad platform that served it, for the reports.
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

}  // namespace PassengerOrvellan
