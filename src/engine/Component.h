// Components: behaviour attached to a scene object, called by the engine.
//
// Life cycle, in this order: onCreate (when added), onEnable (when it and its
// object become active), start (once, before its first update), then every
// frame fixedUpdate (per fixed step), update, lateUpdate; onPause(bool) and
// onQuit when the application is paused, resumed or quits; onDisable, and
// onDestroy when its object is destroyed. Components are called in creation
// order, so a frame is deterministic.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class SceneObject;
class Routine;
class ComponentStaging;

// The per-frame walks a component takes part in (Component::framePhases).
namespace framephase {
constexpr unsigned kFixedUpdate = 1u;
constexpr unsigned kUpdate = 2u;
constexpr unsigned kLateUpdate = 4u;
constexpr unsigned kAll = kFixedUpdate | kUpdate | kLateUpdate;
}  // namespace framephase

class Component {
public:
    virtual ~Component() = default;

    SceneObject& sceneObject() const { return *owner_; }
    // On an object yet (a component being read from a file is not).
    bool isAttached() const { return owner_ != nullptr; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // A copy of this component for instantiate(); null when the component
    // cannot be copied (instantiate then logs an error naming it).
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // A method called by name (SceneObject::sendMessage); return true when handled.
    virtual bool onMessage(std::string_view method, std::string_view argument) {
        (void)method;
        (void)argument;
        return false;
    }
    // Name shown in logs and the debug window.
    virtual std::string_view typeName() const { return "Component"; }

    // Routines run on later frames while this component's object lives.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // The walks (framephase bits) whose calls this component needs, asked once
    // when it joins the scene's walks. A look or a collider with no work a
    // frame answers 0 and costs the walks nothing, however many there are.
    virtual unsigned framePhases() const { return framephase::kAll; }

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    // The per-frame calls. A component that does not override one leaves that
    // walk the first time the walk calls it, so it costs the walk nothing after.
    virtual void update();
    virtual void lateUpdate();
    virtual void fixedUpdate();
    virtual void onPause(bool paused) { (void)paused; }
    virtual void onQuit() {}
    virtual void onDestroy() {}

private:
    // Called by the default per-frame calls: this walk has nothing to call.
    void leaveWalk(unsigned phase);

    friend class SceneObject;
    friend class Scene;
    friend class Routines;
    friend class ComponentStaging;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable delivered and no onDisable since
    bool runs_ = false;           // gets the per-frame calls: enabled, active, started, not being destroyed
    bool queuedStart_ = false;    // waiting in the scene's start queue
    bool dead_ = false;           // its object is being freed
    bool walked_ = false;         // in the scene's walks of its phases (they drop it lazily once it stops running)
    unsigned phases_ = 0;         // framePhases() when it joined, less the walks it has left since
    std::uint64_t joined_ = 0;    // the scene's count when it joined the walks (their order); 0: not yet
};

// Implements clone() by copy construction: struct Mover : Cloneable<Mover> {...};
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
