/*
 * Attaches components to objects and removes them without any life-cycle call, until announce
 * passes one to the scene.
 */
#include "engine/ComponentStaging.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

Component& ComponentStaging::adopt(SceneObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = &object;
    // Resets the life-cycle state, so the scene takes the component as one it has not started or
    // walked yet.
    c.started_ = c.enabledCalled_ = c.runs_ = c.queuedStart_ = c.dead_ = c.walked_ = false;
    c.joined_ = 0;
    // Ownership moves to the object; c stays valid because the component itself does not move.
    object.components_.push_back(std::move(component));
    ++object.scene_->structureVersion_;
    return c;
}

void ComponentStaging::announce(Component& component) { component.owner_->scene_->attached(component); }

void ComponentStaging::drop(Component& component) {
    ++component.owner_->scene_->structureVersion_;
    auto& list = component.owner_->components_;
    std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void ComponentStaging::abandon(SceneObject& root) {
    ++root.scene_->structureVersion_;
    root.components_.clear();
    // The objects themselves stay in the tree.
    for (SceneObject* child : root.children_) abandon(*child);
}

}  // namespace engine
