// How a loader builds components from a file: a component made and put on
// its object without the scene hearing of it (so its fields can be read,
// references to it resolve and its object finds it), then announced once the
// file is sound (onCreate, and onEnable when its object is active), or
// dropped unheard if it is not. The scene loader and the interface loader
// build with it; nothing else should.
#pragma once

#include <memory>

namespace engine {

class Component;
class SceneObject;

class ComponentStaging {
public:
    // Puts the component on the object, last, unheard.
    static Component& adopt(SceneObject& object, std::unique_ptr<Component> component);
    // The scene hears of an adopted component: onCreate now, onEnable when its object is active.
    static void announce(Component& component);
    // Takes one adopted, unannounced component off its object without a call.
    static void drop(Component& component);
    // Drops every component of the tree without a call.
    static void abandon(SceneObject& root);
};

}  // namespace engine
