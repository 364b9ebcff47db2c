// Registers the upgrade screens' components as kinds the interface files
// may name ("LvUpFacilityView", "FacilityLvUpItem", ...). Their fields name
// the widgets they drive by path, and the loader checks every one of them.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace PassengerOrvellan {

void AddScreenWidgetKinds(engine::ComponentRegistry& kinds);

}  // namespace PassengerOrvellan
