// The advertising manager's view of the game in a running session: the double
// earnings' record is the progress record's, a grant is saved at once (with
// its diamond bonus and the new-player task it counts for), and a watched
// video advances the time-limited task that counts videos.
#pragma once

#include "services/AdHost.h"

namespace PassengerOrvellan {

class SessionAdHost final : public AdHost {
public:
    static constexpr int kVideoTimeLimitedTask = 1;  // the time-limited task that counts videos

    float DoubleEarnTime() const override;
    void SetDoubleEarnTime(float seconds) override;
    int DoubleEarnCount() const override;
    void SetDoubleEarnCount(int count) override;
    void DoubleEarnGranted(bool diamondBonus) override;
    void DoubleEarnEnded() override;
    void RewardedVideoWatched() override;
};

}  // namespace PassengerOrvellan
