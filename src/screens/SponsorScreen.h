// The sponsor screen: while our ad network plays a rewarded video, it covers
// the station with the sponsor's card, the seconds left and a close button.
// Closed before the end, the video is not watched and pays nothing.
#pragma once

#include "engine/Component.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class SponsorScreen : public engine::Cloneable<SponsorScreen> {
public:
    screens::ObjectRef card;
    ui::ChildRef<ui::Text> countdown;
    ui::ChildRef<ui::Button> closeButton;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "SponsorScreen"; }

private:
    ui::Button* bound_ = nullptr;
    ui::Connection click_ = 0;
};

}  // namespace PassengerOrvellan
