#include "flow/SessionProgressHost.h"

#include "services/AdManager.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

bool SessionProgressHost::DoubleEarnings() const {
    const AdManager* ads = AdManager::instance();
    return ads && ads->doubleSwitch;
}

std::optional<float> SessionProgressHost::SecondsSinceLastVideo() const {
    const AdManager* ads = AdManager::instance();
    if (!ads) return std::nullopt;
    return ads->DoNotWatchTime;
}

void SessionProgressHost::AdPauseChanged(bool paused) {
    if (AdManager* ads = AdManager::instance()) ads->OnPauseChanged(paused);
}

void SessionProgressHost::ShowPopupIfNoneVisible(std::string_view popupName) {
    auto& popups = ui::PopupQueue::canvas(kMasterCanvas);
    if (!popups.isAnyPopupVisible()) popups.Show(popupName);
}

bool SessionProgressHost::CanProduceGoal(int targetType, int targetId) const {
    if (targetType == 0 || targetType == 1 || targetType == 6) return true;
    for (const auto& [type, id] : goalSources_)
        if (type == targetType && id == targetId) return true;
    return false;
}

void SessionProgressHost::AddGoalSource(int targetType, int targetId) {
    if (!CanProduceGoal(targetType, targetId)) goalSources_.emplace_back(targetType, targetId);
}

}  // namespace PassengerOrvellan
