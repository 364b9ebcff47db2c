/*
 * Shows the sponsor card while the ad network reports seconds left on a video, and hides it
 * otherwise; the close button asks the network to stop, and the next update() follows what it
 * reports.
 */
#include "screens/SponsorScreen.h"

#include <cmath>
#include <string>

#include "services/AdManager.h"

namespace PassengerOrvellan {

void SponsorScreen::start() {
    if ((bound_ = closeButton.get(sceneObject())))
        click_ = bound_->onClick.add([] {
            if (AdManager* ads = AdManager::instance()) ads->network().closeVideo();
        });
    // Sets the card's state at once instead of leaving it as the scene had it until the next
    // frame.
    update();
}

void SponsorScreen::onDestroy() {
    if (bound_) bound_->onClick.remove(click_);
    bound_ = nullptr;
}

void SponsorScreen::update() {
    AdManager* ads = AdManager::instance();
    // No AdManager counts as no video, so the card is hidden.
    const std::optional<float> left = ads ? ads->network().videoSecondsLeft() : std::nullopt;
    const engine::SceneObject& self = sceneObject();
    if (screens::isActive(card, self) != left.has_value()) screens::setActive(card, self, left.has_value());
    // Rounded up, so the count shows 1 until the time runs out: 4.2 seconds give "5", 0.3 give
    // "1".
    if (left) screens::setText(countdown, self, std::to_string(static_cast<int>(std::ceil(*left))));
}

}  // namespace PassengerOrvellan
