// What a VIP visitor pays: a number of seconds of offline income
// (Global::GetOfflineMoney), high, 600 to 719 whole seconds, or low, 240 to
// 359. An award is high with a 35 % chance, and always after three low ones
// in a row; any high award ends the run of lows. One run is shared by the
// VIP car and the rich visitor (the main screen keeps it for the whole game
// session).
#pragma once

#include "economy/BigInteger.h"

namespace engine {
class Random;
}

namespace PassengerOrvellan {

class VipAward {
public:
    static constexpr int kHighFrom = 600, kHighTo = 719;
    static constexpr int kLowFrom = 240, kLowTo = 359;
    static constexpr int kLowsBeforeHigh = 3;

    // Low awards in a row so far.
    int _lowTimes = 0;

    // The seconds of the next award, counting it in the run of lows.
    int DrawSeconds(engine::Random& random);
    // The next award's money.
    BigInteger Draw(engine::Random& random);
    static bool IsHigh(int seconds) { return seconds >= kHighFrom; }
};

}  // namespace PassengerOrvellan
