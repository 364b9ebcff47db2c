// The camera layer's component kinds for scene files: the rig and its first
// view, the input controller, the station's input scheme and its switcher.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace PassengerOrvellan {

void registerCameraComponents(engine::ComponentRegistry& kinds);

}  // namespace PassengerOrvellan
