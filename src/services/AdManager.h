// The advertising manager: one component on the main scene, reached through
// Singleton<AdManager>::instance(). For now it holds what the progress rules read (the
// double-earnings switch, the time since the last rewarded video) and takes
// the application's pause state for the ad network; the videos, the
// double-earnings timer and the native messages come with the ad network.
#pragma once

#include <string_view>

#include "util/Singleton.h"

namespace PassengerOrvellan {

// The live manager is instance(); null while none exists (headless tools, most tests).
class AdManager : public Core::Utilities::Singleton<AdManager> {
public:
    // Double earnings are running: AddMoney doubles positive counter income.
    bool doubleSwitch = false;
    // Seconds since the last rewarded video that earned its reward.
    float DoNotWatchTime = 0.0f;

    // Tells the ad network that the application was paused (true) or resumed.
    void OnPauseChanged(bool paused);
    // How many pause notifications reached the ad network (read by tests).
    int pauseNotices() const { return pauseNotices_; }
    bool lastPauseState() const { return lastPause_; }

    std::string_view typeName() const override { return "AdManager"; }

private:
    int pauseNotices_ = 0;
    bool lastPause_ = false;
};

}  // namespace PassengerOrvellan
