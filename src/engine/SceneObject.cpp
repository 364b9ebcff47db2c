/*
 * Carries out changes to scene objects and components and tells the scene about them. A change is
 * stored on the object or component first, and the scene is notified after it through refresh,
 * refreshComponent, attached or a raised structureVersion_. An ObjectRef holds a slot and a
 * generation instead of a pointer, and the scene turns them back into an object. The free
 * functions at the end pass their call to the running engine's scene.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routines.h"
#include "engine/Scene.h"

namespace engine {

// ---- ObjectRef ----

ObjectRef::ObjectRef(const SceneObject* object) {
    // A null object leaves generation 0, which get() reads as missing without asking a scene.
    if (!object) return;
    slot_ = object->slot_;
    generation_ = object->generation_;
}

SceneObject* ObjectRef::get() const {
    if (generation_ == 0) return nullptr;
    const Scene* scene = Engine::currentScene();
    return scene ? scene->resolve(slot_, generation_) : nullptr;
}

// ---- Component ----

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->scene().refreshComponent(*this);
}

// These base versions run when a component does not override them, and take it out of that phase.
// An override that calls its base version therefore drops itself from the phase too.
void Component::update() { leaveWalk(framephase::kUpdate); }
void Component::lateUpdate() { leaveWalk(framephase::kLateUpdate); }
void Component::fixedUpdate() { leaveWalk(framephase::kFixedUpdate); }

void Component::leaveWalk(unsigned phase) {
    if (!(phases_ & phase)) return;
    phases_ &= ~phase;
    // The walk drops it before it next begins (it may be under way now).
    if (walked_ && owner_) owner_->scene().walksStale_ = true;
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::startRoutine(Routine routine) {
    // A component without an owner and a scene without routines both end in the log below.
    Routines* routines = owner_ ? owner_->scene().routines() : nullptr;
    if (!routines) {
        Log::error("startRoutine: " + std::string(typeName()) + " is not on a scene object; the routine is dropped");
        return;
    }
    routines->start(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    if (Routines* routines = owner_ ? owner_->scene().routines() : nullptr) routines->stopAll(*this);
}

// ---- SceneObject ----

SceneObject::SceneObject(Scene& scene, std::string name, std::uint32_t slot, std::uint32_t generation)
    : scene_(&scene), name_(std::move(name)), slot_(slot), generation_(generation) {
    transform_.owner_ = this;
}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    scene_->refresh(*this);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    c.started_ = false;
    c.enabledCalled_ = false;
    c.runs_ = false;
    c.queuedStart_ = false;
    c.dead_ = false;
    c.walked_ = false;
    c.joined_ = 0;
    // Owner, cleared flags and list entry are all in place before the scene hears of the
    // component.
    components_.push_back(std::move(component));
    scene_->attached(c);
}

void SceneObject::setAsLastSibling() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    // Moves this object to the end and keeps the others in order: A, B, C, D with B chosen becomes
    // A, C, D, B.
    if (at != siblings.end()) std::rotate(at, at + 1, siblings.end());
    ++scene_->structureVersion_;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so making an object its own parent is refused as well. Both
    // checks come before any change.
    for (auto* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::error("setParent: \"" + parent->name() + "\" is \"" + name_ +
                       "\" or one of its children; the parent stays as it was");
            return;
        }
    }
    if (parent && parent->scene_ != scene_) {
        Log::error("setParent: \"" + parent->name() + "\" belongs to another scene");
        return;
    }
    // Read while the old parent is still linked, since these values depend on the chain of
    // parents.
    const glm::vec3 worldPosition = transform_.position();
    const glm::quat worldRotation = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();

    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(this);
    ++scene_->structureVersion_;

    if (keepWorld) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        // Divides out the parent's scale: a world scale of 6 under a parent of 2 gives 3 locally.
        // On an axis where the parent's scale is 0 the world value is taken as it is.
        for (int i = 0; i < 3; ++i)
            transform_.localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    scene_->refresh(*this);
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (at && !path.empty()) {
        const auto cut = path.find('/');
        const std::string_view part = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
        // Skips empty parts, so "A//B" finds the same object as "A/B".
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (auto* child : at->children_) {
            // The first child with the name is taken and never reconsidered: if two are called A
            // and only the second has a B, "A/B" finds nothing.
            if (child->name_ == part && !child->freeing_) {
                next = child;
                break;
            }
        }
        at = next;
    }
    // A path without any name in it never leaves this object and counts as not found.
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

bool SceneObject::sendMessage(std::string_view method, std::string_view argument) {
    bool handled = false;
    // By index: a handler may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->dead_) continue;
        // onMessage stands before the "or", so every live component is called even after one has
        // answered.
        handled = c->onMessage(method, argument) || handled;
    }
    return handled;
}

// ---- Scene-level helpers ----

SceneObject& createObject(std::string name, SceneObject* parent) {
    return Engine::current().scene().create(std::move(name), parent);
}
void destroy(SceneObject* object) { Engine::current().scene().destroy(object); }
void destroy(SceneObject* object, float delaySeconds) { Engine::current().scene().destroy(object, delaySeconds); }
SceneObject& instantiate(const SceneObject& original, SceneObject* parent) {
    return Engine::current().scene().instantiate(original, parent);
}
SceneObject* findObject(std::string_view name) { return Engine::current().scene().find(name); }

}  // namespace engine
