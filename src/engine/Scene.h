// The scene: owns every scene object in generation-checked slots, keeps the
// flat list of components the frame walks, and runs the life-cycle calls.
//
// Rules the frame relies on:
// - Components attached during a frame join the walk at the next frame's start
//   (they get start() there, before their first update).
// - Nothing is removed while a walk runs: destroy marks the object (it gets no
//   further calls) and the end-of-frame pass frees it, children included.
// - A freed slot comes back with a new generation, so old ObjectRefs read missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Physics.h"
#include "engine/SceneObject.h"

namespace engine {

class Camera;
class Shape;
class Routines;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // Deferred to the end of the frame; delaySeconds > 0 waits that much game time.
    void destroy(SceneObject* object, float delaySeconds = 0.0f);
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Every original object and its copy, in the same order (the tree depth first).
    using CopyHook =
        std::function<void(const std::vector<const SceneObject*>& originals, const std::vector<SceneObject*>& copies)>;
    // The same, calling hook once the copy is built and linked and before its
    // components hear of it (onCreate, onEnable): the place to point the copy's
    // references at its own objects.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent, const CopyHook& hook);
    // Destroys now (children included, with onDisable and onDestroy) unless a
    // frame walk or callback is running, when it waits for the end of the frame
    // as destroy() does; either way the object is gone for finds and casts at once.
    void destroyImmediate(SceneObject* object);
    // First active, not destroyed object with that name, depth first in
    // creation order; includeInactive also looks inside inactive branches.
    SceneObject* find(std::string_view name, bool includeInactive = false) const;

    // Root objects in creation order (destroyed ones are gone after the frame).
    const std::vector<SceneObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objectCount_; }
    std::size_t componentCount() const { return joinedCount_ + pending_.size(); }
    // Counts the changes of whether objects are active in the hierarchy, and
    // of objects being freed: while it stays, every object still there is as
    // active as it was, and every reference that resolved still does.
    std::uint64_t activityVersion() const { return activityVersion_; }
    // Counts the changes of the hierarchy's shape: objects made, moved among
    // parents or siblings, or freed, and components added or taken off. While
    // it stays, a search of an object's children finds what it found before.
    std::uint64_t structureVersion() const { return structureVersion_; }

    // The object in a slot when its generation still matches, else null.
    SceneObject* resolve(std::uint32_t slot, std::uint32_t generation) const;

    // Destroys every root object (and their children) now, with onDisable and
    // onDestroy; keepPersistent spares the objects marked dontDestroyOnLoad.
    void clear(bool keepPersistent = false);

    // Frame phases, in the order the Engine calls them.
    void beginFrame();  // new components join; start() for those waiting
    void fixedUpdate();
    void update();
    void lateUpdate();
    void endFrame(double gameTime);  // timed and deferred destroys
    // The game time timed destroys count from (the Engine sets it every frame).
    void setTime(double gameTime) { now_ = gameTime; }
    void broadcastPause(bool paused);
    void broadcastQuit();

    // The box colliders of this scene and the ray casts against them.
    Physics& physics() { return physics_; }
    const Physics& physics() const { return physics_; }
    // Enabled cameras in the order they were enabled (kept by Camera itself).
    std::vector<Camera*>& cameras() { return cameras_; }
    // Enabled shapes in the order they were enabled (kept by Shape itself).
    std::vector<Shape*>& shapes() { return shapes_; }

    void setRoutines(Routines* routines) { routines_ = routines; }
    Routines* routines() const { return routines_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class ComponentStaging;

    struct Slot {
        std::unique_ptr<SceneObject> object;
        std::uint32_t generation = 0;
    };
    struct TimedDestroy {
        ObjectRef object;
        double at;
    };

    SceneObject& allocate(std::string name);
    void attached(Component& component);
    // Delivers onEnable/onDisable to match the object's (and its children's) state.
    void refresh(SceneObject& object);
    void refreshComponent(Component& component);
    void markDestroyed(SceneObject& object);
    template <void (Component::*Call)()>
    void walk(std::vector<Component*>& list, const char* call);
    // Every change of a component's runs_ goes through here (the walks' lists follow it).
    void setRuns(Component& component, bool runs);
    void enterWalk(std::vector<Component*>& list, Component& component);
    void trimWalks();
    void broadcast(const char* call, void (*deliver)(Component&, bool), bool value);
    void processDestroys();
    void free(SceneObject& object);
    SceneObject& copyTree(const SceneObject& original, SceneObject* parent, std::vector<Component*>& made,
                          std::vector<const SceneObject*>* originals, std::vector<SceneObject*>* copies);
    void updateActiveFlags(SceneObject& object);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<SceneObject*> roots_;
    std::size_t objectCount_ = 0;

    // The frame walks, in the order the components joined (their first frame
    // start): those that asked for each walk and run, or ran since the walk
    // last began (walksStale_: some have stopped).
    std::vector<Component*> fixedWalk_, updateWalk_, lateWalk_;
    bool walksStale_ = false;
    std::vector<Component*>* walking_ = nullptr;  // the list of the walk running now
    std::size_t walkAt_ = 0;                      // its place in that list
    std::uint64_t joinCount_ = 0;                 // components ever joined
    std::size_t joinedCount_ = 0;                 // joined and not freed
    std::uint64_t activityVersion_ = 1;
    std::uint64_t structureVersion_ = 1;
    std::vector<Component*> pending_;     // attached since the last frame start
    std::vector<Component*> startQueue_;  // enabled, start() not yet called
    std::vector<Component*> starting_;    // the batch being started this frame

    std::vector<ObjectRef> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<SceneObject*> doomed_;
    double now_ = 0.0;
    int busy_ = 0;  // open walks and callbacks; the destroy pass waits for 0

    Routines* routines_ = nullptr;
    Physics physics_;
    std::vector<Camera*> cameras_;
    std::vector<Shape*> shapes_;
};

// Inline: every object reference reads through it.
inline SceneObject* Scene::resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.object.get() : nullptr;
}

inline SceneObject* ObjectRef::getIn(const Scene& scene) const {
    return generation_ == 0 ? nullptr : scene.resolve(slot_, generation_);
}

}  // namespace engine
