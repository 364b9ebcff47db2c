// What the top bar offers an award burst: it holds the counter the coins or
// diamonds fly to (until the burst's arrival event lets it count again) and
// says where that counter stands.
#pragma once

#include "effects/EffectKinds.h"
#include "ui/Geometry.h"

namespace PassengerOrvellan {

class AwardBar {
public:
    // Holds the money or diamond counter; the centre of its icon, in interface pixels.
    virtual ui::Vec2 HoldForAward(BoomAwardType type) = 0;

protected:
    ~AwardBar() = default;
};

}  // namespace PassengerOrvellan
