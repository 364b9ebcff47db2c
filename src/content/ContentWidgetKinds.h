// The component kinds of this layer that interface files may name:
// "LocalizationCom" (fields: isFit), placed beside a text as in the scene.
#pragma once

namespace ui {
class WidgetKinds;
}

namespace PassengerOrvellan {

void AddContentWidgetKinds(ui::WidgetKinds& kinds);

}  // namespace PassengerOrvellan
