// The component kinds of this layer that interface files may name:
// "LocalizationCom" (fields: isFit), placed beside a text as in the scene.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace PassengerOrvellan {

void AddContentWidgetKinds(engine::ComponentRegistry& kinds);

}  // namespace PassengerOrvellan
