#include "services/AdManager.h"

namespace PassengerOrvellan {

AdManager* AdManager::instance = nullptr;

void AdManager::onCreate() { instance = this; }

void AdManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AdManager::OnPauseChanged(bool paused) {
    // The ad network stand-in has no pause handling of its own yet.
    ++pauseNotices_;
    lastPause_ = paused;
}

}  // namespace PassengerOrvellan
