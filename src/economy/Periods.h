// Every period of the game in one place, in seconds. Game time (the scaled
// frame time, stopped while the time scale is 0) drives the timers of the
// running game; wall time (engine/WallClock.h) measures the time away from it.
// The tuning constants of Config that are periods are named here too, so a
// reader finds each rhythm of the game on one page.
#pragma once

#include "economy/Config.h"

namespace PassengerOrvellan::Periods {

// --- Game time ------------------------------------------------------------------------------
inline constexpr float kTaskTick = 1.0f;         // the task rules re-evaluated
inline constexpr float kSave = 10.0f;            // the progress saved
inline constexpr float kGameReport = 20.0f;      // a game-data report to the statistics server
inline constexpr float kFrameRateDelay = 40.0f;  // play before the frame rate is measured, once a run
inline constexpr float kFrameRateWindow = 2.0f;  // the window it is averaged over
inline constexpr float kAdTaskIdle = 179.0f;     // no rewarded video for this long: the ad task may be offered
inline constexpr float kTimeLimitedGap = static_cast<float>(Config::TimeLimited_Interval);  // between timed tasks
inline constexpr float kDoubleEarnings = Config::Double_Earn_Interval;                      // one video's boost
inline constexpr float kVending = Config::Vending_Interval;                                 // a machine pays again

// --- Wall time ------------------------------------------------------------------------------
inline constexpr int kOfflineAwardFrom = Config::Offline_Award_Interval;        // away this long: the popup
inline constexpr int kOfflineAwardCap = Config::Offline_Award_MaxTime;          // time away counted at most
inline constexpr int kOfflineAwardCapPlus = Config::Offline_Award_MaxTimeplus;  // ... with the manager

}  // namespace PassengerOrvellan::Periods
