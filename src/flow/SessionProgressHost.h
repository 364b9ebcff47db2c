// The progress manager's view of the game around it in a running session: the
// live ad manager (double earnings, the time since the last video, the pause
// notice) and the popup queue of "MasterCanvas". Each question reads the live
// objects at the moment it is asked, so an ad manager made or destroyed later
// is seen.
#pragma once

#include "content/UiNames.h"
#include "progress/ProgressHost.h"

#include <utility>
#include <vector>

namespace PassengerOrvellan {

class SessionProgressHost final : public ProgressHost {
public:
    static constexpr std::string_view kMasterCanvas = UiNames::Popup::Canvas;

    bool DoubleEarnings() const override;
    std::optional<float> SecondsSinceLastVideo() const override;
    void AdPauseChanged(bool paused) override;
    void ShowPopupIfNoneVisible(std::string_view popupName) override;
    // The station's facilities and halls make progress on their goals from the
    // start; a goal of another kind (the special objects, legendary upgrades,
    // campaigns, double earnings) counts once its feature says it is in the
    // game (AddGoalSource).
    bool CanProduceGoal(int targetType, int targetId) const override;
    void AddGoalSource(int targetType, int targetId);

private:
    std::vector<std::pair<int, int>> goalSources_;
};

}  // namespace PassengerOrvellan
