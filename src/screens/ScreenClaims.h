// A player's claims, made on the screens as a player makes them: the
// collect button of the offline earnings popup, the new-task badge once it
// shows its reward, and, while the task hint shows, the task screen opened
// from its button, every finished row claimed, and the screen closed. What
// each claim paid is read off the money and diamonds.
#pragma once

#include <vector>

#include "station/GreedyAutoplayer.h"

namespace PassengerOrvellan {

std::vector<GreedyAutoplayer::Claim> ClaimOnScreens();

}  // namespace PassengerOrvellan
