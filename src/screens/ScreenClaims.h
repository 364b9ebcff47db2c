// A player's claims, made on the screens as a player makes them: the
// rating prompt closed when it asks, the collect button of the offline earnings popup, the new-task badge once it
// shows its reward, and, while the task hint shows, the task screen opened
// from its button, every finished row claimed, and the screen closed. What
// each claim paid is read off the money and diamonds.
#pragma once

#include <vector>

#include "station/GreedyAutoplayer.h"

namespace PassengerOrvellan {

std::vector<GreedyAutoplayer::Claim> ClaimOnScreens();

// Watches a rewarded video where a screen offers one, as a player taps it: the
// offline earnings popup's triple, the finished time-limited task's triple
// (its popup opened from the badge), and, once double earnings ran out, the
// double-earnings screen's watch button. One video at a time; each position
// offering a live video is counted in the tally.
void WatchAdsOnScreens(GreedyAutoplayer::AdTally& tally);

// The offline earnings popup's offer when it last opened (before any
// multiple), and what it paid since (0 before it pays); both 0 when the popup
// is not in the game.
struct OfflineEarnings {
    BigInteger offered;
    BigInteger paid;
};
OfflineEarnings OfflineEarningsOnScreen();

}  // namespace PassengerOrvellan
