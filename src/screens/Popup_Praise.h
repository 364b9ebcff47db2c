// The rating prompt, shown once the second facility is bought: five stars to
// choose from (none chosen when it opens), a close button and a confirm
// button. Confirming with four or five stars opens the game's page in the
// store and sends the "打开应用商店事件" event; with fewer (or none) it only
// closes. Each star chosen lights the stars up to it.
#pragma once

#include <functional>
#include <vector>

#include "content/UiNames.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class Popup_Praise : public engine::Cloneable<Popup_Praise> {
public:
    static constexpr std::string_view kPopupName = UiNames::Popup::Praise;
    static constexpr std::string_view kStoreEvent = "打开应用商店事件";
    static constexpr int kStars = 5;
    static constexpr int kStoreFrom = 4;  // stars from which the store opens

    ui::ChildRef<ui::Text> DesText, GoText;
    ui::ChildRef<ui::Button> CloseBtn, DiamondBtn;
    // The five stars (tap targets showing the unlit star) and the lit stars beneath them.
    std::vector<ui::ChildRef<ui::Button>> ratings;
    std::vector<screens::ObjectRef> yellowRatings;

    // Stars chosen; 0 when the popup opens.
    int starCount = 0;

    void hideRating(int length);
    void showRating();
    void Confirm();

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_Praise"; }

private:
    void bind(ui::Button* b, std::function<void()> action);
    void close();

    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

}  // namespace PassengerOrvellan
