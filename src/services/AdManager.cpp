#include "services/AdManager.h"

namespace PassengerOrvellan {

void AdManager::OnPauseChanged(bool paused) {
    // The ad network stand-in has no pause handling of its own yet.
    ++pauseNotices_;
    lastPause_ = paused;
}

}  // namespace PassengerOrvellan
