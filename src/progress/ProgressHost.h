// What the progress rules ask of the game around them: the advertising state
// (double earnings, the time since the last rewarded video, the pause notice
// for the ad network) and the popups (the offline earnings popup). The ad
// manager and the screens stand above progress, so the game session gives the
// progress manager a host that reaches them. Without one the rules see what a
// run without an ad manager and without screens sees: no double earnings, no
// video ever watched, and no popup opens.
#pragma once

#include <optional>
#include <string_view>

namespace PassengerOrvellan {

class ProgressHost {
public:
    virtual ~ProgressHost() = default;

    // Double earnings are running: positive counter income is doubled.
    virtual bool DoubleEarnings() const { return false; }
    // Seconds since the last rewarded video that earned its reward; none
    // without an ad manager.
    virtual std::optional<float> SecondsSinceLastVideo() const { return std::nullopt; }
    // The application was paused (true) or resumed: tells the ad network.
    virtual void AdPauseChanged(bool paused) { (void)paused; }
    // Opens a popup of the "MasterCanvas" queue unless one is on screen.
    virtual void ShowPopupIfNoneVisible(std::string_view popupName) { (void)popupName; }
    // Whether the game can make progress on a goal of this target type and id
    // (0 facility, 1 building, 2 special object, 3 legendary upgrade, 4
    // campaigns, 5 double-earnings ads, 6 facility unlock): a new task whose
    // goal nothing in the game produces yet waits, and the chain goes on past it.
    virtual bool CanProduceGoal(int targetType, int targetId) const {
        (void)targetType;
        (void)targetId;
        return true;
    }
};

}  // namespace PassengerOrvellan
