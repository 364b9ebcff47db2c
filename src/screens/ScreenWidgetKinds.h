// Registers the upgrade screens' components as kinds the interface files
// may name ("LvUpFacilityView", "FacilityLvUpItem", ...). Their fields name
// the widgets they drive by path, and the loader checks every one of them.
#pragma once

namespace ui {
class WidgetKinds;
}

namespace PassengerOrvellan {

void AddScreenWidgetKinds(ui::WidgetKinds& kinds);

}  // namespace PassengerOrvellan
