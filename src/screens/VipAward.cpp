/*
 * Draws an award's length at random, limiting how long low results can run, and turns the seconds
 * into money.
 */
#include "screens/VipAward.h"

#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Random.h"

namespace PassengerOrvellan {

int VipAward::DrawSeconds(engine::Random& random) {
    bool high = false;
    // At three lows the chance isn't drawn at all, so this path uses one random number instead of
    // two.
    if (_lowTimes >= kLowsBeforeHigh) {
        high = true;
    } else {
        high = random.range(0, 100) < Config::VIP_Car_High_Award_Prob;
    }
    if (high) {
        _lowTimes = 0;
        return random.range(kHighFrom, kHighTo + 1);
    }
    ++_lowTimes;
    return random.range(kLowFrom, kLowTo + 1);
}

BigInteger VipAward::Draw(engine::Random& random) { return Global::GetOfflineMoney(DrawSeconds(random)); }

}  // namespace PassengerOrvellan
