// The management screen's tabs: facilities, promotion and property. A
// "GoTo Facility", "GoTo Propaganda" or "GoTo Property" with a source shows
// its tab alone with its toggle on. A tap that opens an upgrade screen closes
// the management screen through the navigation graph, which brings it back
// with its tab as it was on "Back". A tap on a tab's toggle shows that tab.
// Each tab is told it shows (FacilityView, PropagandaView, PropertyView
// OnShow), so it reads the station afresh. A tab whose view the layout lacks
// is not in the game: its event shows nothing and its toggle stays hidden.
#pragma once

#include <vector>
#include "engine/Component.h"
#include "screens/ScreenParts.h"

#include "ui/Toggle.h"

namespace PassengerOrvellan {

class ManagementView : public engine::Cloneable<ManagementView> {
public:
    ui::ChildRef<ui::Toggle> facilityToggle, propagandaToggle, propertyToggle;
    screens::ObjectRef facilityView, propagandaView, propertyView;

    enum class Tab { Facility, Propaganda, Property };

    void OnMessage(const ui::GameEvent& e);
    void HideTabs();
    // Shows the tab alone with its toggle on, as its "GoTo" event does.
    void ShowTab(Tab tab);

    void onCreate() override;
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "ManagementView"; }

private:
    void ensureStarted();

    screens::Listening listening_;
    bool started_ = false;
    bool tabChosen_ = false;
    std::vector<std::pair<ui::Toggle*, ui::Connection>> toggles_;
};

}  // namespace PassengerOrvellan
