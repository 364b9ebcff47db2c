/*
 * Lets the player choose a number of stars and sends high ratings on to the store page. A tap on a
 * star runs hideRating, which clears the row through showRating and then lights the stars up to
 * the tapped one. The choice stays in starCount until Confirm reads it or the next opening sets it
 * back to 0.
 */
#include "screens/Popup_Praise.h"

#include <algorithm>

#include "content/TextManager.h"
#include "engine/Log.h"
#include "platform/NativePort.h"
#include "services/AnalyUtil.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

void Popup_Praise::bind(ui::Button* b, std::function<void()> action) {
    if (b) bound_.emplace_back(b, b->onClick.add(std::move(action)));
}

void Popup_Praise::start() {
    const engine::SceneObject& self = sceneObject();
    auto& text = TextManager::instance();
    screens::setText(DesText, self, text.getString("text_100007"));
    screens::setText(GoText, self, text.getString("text_100008"));
    bind(CloseBtn.get(self), [this] { close(); });
    bind(DiamondBtn.get(self), [this] { Confirm(); });
    for (std::size_t i = 0; i < ratings.size(); ++i)
        bind(ratings[i].get(self), [this, i] { hideRating(static_cast<int>(i) + 1); });
    // A layout with the wrong number of stars is only logged; hideRating checks each index, so the
    // popup still works with the stars it has.
    if (ratings.size() != kStars || yellowRatings.size() != kStars)
        engine::Log::error("Popup_Praise: " + std::to_string(ratings.size()) + " stars and " +
                           std::to_string(yellowRatings.size()) + " lit stars laid out, not " + std::to_string(kStars));
    // Every opening starts again with no star chosen.
    if ((view_ = sceneObject().getComponent<ui::View>())) showId_ = view_->onShow.add([this] { hideRating(0); });
    // Clears the row once now, in case the view was shown before the handler was added.
    hideRating(0);
}

void Popup_Praise::onDestroy() {
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (view_) view_->onShow.remove(showId_);
    view_ = nullptr;
}

// Every star unlit: the unlit stars shown over the lit ones.
void Popup_Praise::showRating() {
    const engine::SceneObject& self = sceneObject();
    for (const auto& star : ratings)
        if (ui::Button* b = star.get(self))
            if (ui::Text* label = b->labelText()) label->sceneObject().setActive(true);
    for (const auto& lit : yellowRatings) screens::setActive(lit, self, false);
}

void Popup_Praise::hideRating(int length) {
    // Clearing first lets a rating go down as well as up: after 5, a tap on the second star leaves
    // only two lit.
    showRating();
    // Clamped so that the count stays between no stars and kStars, whatever the caller passes.
    starCount = std::clamp(length, 0, kStars);
    const engine::SceneObject& self = sceneObject();
    for (int i = 0; i < starCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The two lists are checked separately because their lengths may differ.
        if (at < ratings.size())
            if (ui::Button* b = ratings[at].get(self))
                if (ui::Text* label = b->labelText()) label->sceneObject().setActive(false);
        if (at < yellowRatings.size()) screens::setActive(yellowRatings[at], self, true);
    }
}

void Popup_Praise::close() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(kPopupName); }

void Popup_Praise::Confirm() {
    // The popup closes whatever the rating; starCount is untouched by closing and can still be
    // read below.
    close();
    engine::Log::info("rating click!" + std::to_string(starCount));
    // A rating under kStoreFrom ends here, so neither the store page nor its event follows.
    if (starCount < kStoreFrom) {
        engine::Log::info("thanks");
        return;
    }
    engine::Log::info("open appstore");
    platform::NativePort::current().openAppStore();
    AnalyUtil::sendNativeEvent(kStoreEvent);
}

}  // namespace PassengerOrvellan
