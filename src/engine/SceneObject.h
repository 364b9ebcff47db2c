// Scene objects: a name, a transform with parent/child links, an active flag
// and components. Objects are created and owned by the running Engine's scene;
// destroy is deferred to the end of the frame, and an ObjectRef to a destroyed
// object reads as missing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace engine {

class Scene;
class SceneObject;
class ComponentStaging;

// Generation-checked reference to a scene object: cheap to copy, reads as
// missing (get() == nullptr, false in a test) once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const SceneObject* object);  // NOLINT: implicit on purpose
    SceneObject* get() const;
    // get() when scene is the running one, without looking that up: for a
    // walk over many references under one scene.
    SceneObject* getIn(const Scene& scene) const;
    SceneObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const = default;

private:
    friend class Scene;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Reference to a component that reads as missing once its object is destroyed.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component)  // NOLINT: implicit on purpose
        : object_(component ? &component->sceneObject() : nullptr), component_(component) {}
    T* get() const { return object_ ? component_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Adds a component; it gets onCreate at once and onEnable when the object is active.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Adds a component made elsewhere (the scene loader); as above.
    Component& addComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        attach(std::move(component));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; includeInactive as the engine's own lookup.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    SceneObject* parent() const { return parent_; }
    // keepWorld: the world position, rotation and scale stay as they are.
    void setParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    // Moves this object after its siblings (the last row of a list).
    void setAsLastSibling();
    // A direct child by name, or a path of names separated by "/".
    SceneObject* findChild(std::string_view path) const;

    // Calls the named method on every component that answers it (see
    // Component::onMessage); true when at least one did.
    bool sendMessage(std::string_view method, std::string_view argument = {});

    // The object survives scene changes (persistent singletons).
    void setDontDestroyOnLoad(bool keep) { keepOnLoad_ = keep; }
    bool dontDestroyOnLoad() const { return keepOnLoad_; }

    bool destroyed() const { return destroyPending_; }
    ObjectRef ref() const { return ObjectRef(this); }
    Scene& scene() const { return *scene_; }

private:
    friend class Scene;
    friend class ObjectRef;
    friend class ComponentStaging;
    SceneObject(Scene& scene, std::string name, std::uint32_t slot, std::uint32_t generation);
    void attach(std::unique_ptr<Component> component);

    Scene* scene_;
    std::string name_;
    std::string tag_;
    Transform transform_;
    bool active_ = true;
    bool keepOnLoad_ = false;
    bool destroyPending_ = false;
    bool activeInHierarchy_ = true;  // cached: this and every parent active
    bool freeing_ = false;           // collected by the end-of-frame destroy pass
    std::uint32_t slot_;
    std::uint32_t generation_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Scene-level helpers on the running engine's scene.
SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
// Deferred to the end of the frame (children included); a null or already
// destroyed object is ignored.
void destroy(SceneObject* object);
void destroy(SceneObject* object, float delaySeconds);
// Deep copy of a template object, its children and their components.
SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
// First active object with that name at any depth, or null.
SceneObject* findObject(std::string_view name);

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto* child : children_) {
        auto more = child->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace engine
