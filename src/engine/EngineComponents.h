// The engine's own component kinds for scene files: "BoxCollider", "Camera",
// "Shape" and "Animator". Engine's constructor registers them in its registry.
#pragma once

namespace engine {

class ComponentRegistry;

void registerEngineComponents(ComponentRegistry& kinds);

}  // namespace engine
