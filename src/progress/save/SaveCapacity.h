// Whether the content lets a player make a save the game can write and read
// back: the largest record the tables allow, encoded against the codec's limits.
// `station config check` reports what does not fit, so content that would make
// every later save fail never ships.
#pragma once

#include <string>
#include <vector>

#include "progress/save/SavedGameData.h"

namespace PassengerOrvellan {
struct GameConfig;
}

namespace Core::Utilities {

class SaveCapacity {
public:
    // The largest record a player of this content can have: every facility
    // unlocked at its caps, every building with all its machines, every task
    // and new task completed, every legendary upgrade at its top, and money as
    // long as a save's text may be.
    static SavedGameData LargestRecord(const PassengerOrvellan::GameConfig& config);
    // Why that record could not be saved, one line each; empty when it can.
    static std::vector<std::string> Check(const PassengerOrvellan::GameConfig& config);
};

}  // namespace Core::Utilities
