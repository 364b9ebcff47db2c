// The management screen's tabs: facilities, promotion and property. A
// "GoTo Facility", "GoTo Propaganda" or "GoTo Property" with a source shows
// its tab alone with its toggle on. A tap that opens an upgrade screen closes
// the management screen through the navigation graph, which brings it back
// with its tab as it was on "Back". A tab whose view the layout lacks is not
// in the game yet: its event shows nothing and its toggle stays hidden.
#pragma once

#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Toggle.h"

namespace PassengerOrvellan {

class ManagementView : public engine::Cloneable<ManagementView> {
public:
    ui::ChildRef<ui::Toggle> facilityToggle, propagandaToggle, propertyToggle;
    screens::ObjectRef facilityView, propagandaView, propertyView;

    void OnMessage(const ui::GameEvent& e);
    void HideTabs();

    void start() override;
    void onDestroy() override { listening_.reset(); }
    std::string_view typeName() const override { return "ManagementView"; }

private:
    void showTab(const ui::ChildRef<ui::Toggle>& toggle, const screens::ObjectRef& view);

    screens::Listening listening_;
};

}  // namespace PassengerOrvellan
