// Sections: slots and creation; enable/disable bookkeeping; the frame walks;
// destroy (deferred and timed); instantiate.
#include "engine/Scene.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Routines.h"

namespace engine {

namespace {
// Generations are unique across every scene of the process, so a reference
// kept from an earlier engine never matches an object of a later one.
std::uint32_t nextGeneration() {
    static std::atomic<std::uint32_t> counter{0};
    std::uint32_t g = ++counter;
    // When the counter wraps from 0xFFFFFFFF to 0 the value is taken again, so 0 is never handed
    // out as a generation.
    if (g == 0) g = ++counter;
    return g;
}

// Tolerance when comparing accumulated frame times with a due time.
constexpr double kTimeEpsilon = 1e-5;

// An exception out of a component's call is logged and ends that call only,
// so one faulty component does not stop the frame for the others.
void reportThrow(const Component& c, const char* call) {
    std::string what = "an exception of unknown type";
    try {
        // Rethrows the exception being handled just to learn its type, so this may only be called
        // from inside a catch block; with none being handled, a bare throw ends the program.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::error(std::string(c.typeName()) + " on \"" + c.sceneObject().name() + "\": " + call + " threw: " + what);
}

// Counts a scope that walks or holds pointers into the scene's lists; the
// destroy pass waits until none is open.
struct BusyScope {
    // Refers to the scene's own counter, so nested scopes add up, and the destructor gives the
    // count back on early returns and exceptions too.
    int& depth;
    explicit BusyScope(int& d) : depth(d) { ++depth; }
    ~BusyScope() { --depth; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

template <class F>
void guarded(Component& c, const char* call, F&& f) {
    try {
        f();
    } catch (...) {
        reportThrow(c, call);
    }
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene() { clear(); }

// ---- slots and creation ----

SceneObject& Scene::allocate(std::string name) {
    std::uint32_t slot;
    // The slot freed last is reused first. Objects are held by pointer, so growing slots_ leaves
    // references to existing objects valid.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    const std::uint32_t generation = nextGeneration();
    slots_[slot].generation = generation;
    slots_[slot].object.reset(new SceneObject(*this, std::move(name), slot, generation));
    ++objectCount_;
    return *slots_[slot].object;
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    if (parent && &parent->scene() != this) {
        Log::error("createObject: the parent \"" + parent->name() + "\" belongs to another scene; made a root");
        parent = nullptr;
    }
    SceneObject& object = allocate(std::move(name));
    ++structureVersion_;
    object.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&object);
    object.activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    if (parent && parent->destroyPending_) markDestroyed(object);
    return object;
}

SceneObject* Scene::find(std::string_view name, bool includeInactive) const {
    // Depth first, parents before children and siblings in list order; pushing in reverse puts the
    // first one on top. With roots A (children B, C) and D, the order is A, B, C, D.
    std::vector<const SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping an object also skips its whole subtree, since its children are pushed only
        // further down.
        if ((!includeInactive && !o->activeInHierarchy_) || o->destroyPending_) continue;
        if (o->name_ == name) return const_cast<SceneObject*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// ---- enable / disable ----

void Scene::attached(Component& c) {
    ++structureVersion_;
    BusyScope busy(busy_);
    pending_.push_back(&c);
    guarded(c, "onCreate", [&] { c.onCreate(); });
    refreshComponent(c);
}

void Scene::refreshComponent(Component& c) {
    SceneObject& o = *c.owner_;
    const bool want = c.enabled_ && o.activeInHierarchy_ && !o.destroyPending_;
    if (want == c.enabledCalled_) return;
    c.enabledCalled_ = want;
    if (want) {
        guarded(c, "onEnable", [&] { c.onEnable(); });
        // The callback may have switched it off again.
        if (!c.enabledCalled_) return;
        if (c.started_) {
            setRuns(c, true);
        } else if (!c.queuedStart_) {
            c.queuedStart_ = true;
            startQueue_.push_back(&c);
        }
    } else {
        setRuns(c, false);
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

void Scene::refresh(SceneObject& object) {
    ++activityVersion_;
    BusyScope busy(busy_);
    object.activeInHierarchy_ = object.active_ && (!object.parent_ || object.parent_->activeInHierarchy_);
    // By index: callbacks may add components or children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) refreshComponent(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i) refresh(*object.children_[i]);
}

// ---- the frame walks ----

// ---- the walks' lists ----
//
// Each walk lists, in the order they joined, the components of its phase that
// run (or ran since the walk last started): a pooled passenger or a switched
// off widget costs the walks nothing. A component that starts running joins
// its place in the order at once, even during a walk, which then calls it if
// its place is still ahead, as a walk over every component would; one that
// stops is skipped and dropped before the next walk begins.

void Scene::setRuns(Component& c, bool runs) {
    c.runs_ = runs;
    if (!runs) {
        walksStale_ = walksStale_ || c.walked_;
        return;
    }
    if (c.walked_ || c.joined_ == 0) return;
    c.walked_ = true;
    if (c.phases_ & framephase::kFixedUpdate) enterWalk(fixedWalk_, c);
    if (c.phases_ & framephase::kUpdate) enterWalk(updateWalk_, c);
    if (c.phases_ & framephase::kLateUpdate) enterWalk(lateWalk_, c);
}

void Scene::enterWalk(std::vector<Component*>& list, Component& c) {
    const auto at = std::upper_bound(list.begin(), list.end(), c.joined_,
                                     [](std::uint64_t joined, const Component* x) { return joined < x->joined_; });
    const auto place = static_cast<std::size_t>(at - list.begin());
    list.insert(at, &c);
    // Joined before the one being called: its turn in this walk has passed.
    if (walking_ == &list && place <= walkAt_) ++walkAt_;
}

void Scene::trimWalks() {
    walksStale_ = false;
    // Those that stopped running leave every walk; one that runs leaves a walk
    // whose call it turned out not to have (Component::leaveWalk).
    const std::pair<std::vector<Component*>*, unsigned> walks[] = {{&fixedWalk_, framephase::kFixedUpdate},
                                                                   {&updateWalk_, framephase::kUpdate},
                                                                   {&lateWalk_, framephase::kLateUpdate}};
    for (const auto& [list, phase] : walks) {
        std::erase_if(*list, [phase = phase](Component* c) {
            if (!c->runs_) c->walked_ = false;
            return !c->runs_ || !(c->phases_ & phase);
        });
    }
}

// ---- the frame walks ----

void Scene::beginFrame() {
    if (!pending_.empty()) {
        for (Component* c : pending_) {
            c->joined_ = ++joinCount_;
            c->phases_ = c->framePhases();
            ++joinedCount_;
            if (c->runs_) setRuns(*c, true);
        }
        pending_.clear();
    }
    if (startQueue_.empty()) return;
    BusyScope busy(busy_);
    // Components enabled while this batch starts wait for the next frame.
    starting_.swap(startQueue_);
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        Component* c = starting_[i];
        c->queuedStart_ = false;
        if (c->dead_ || c->started_ || !c->enabledCalled_) continue;
        c->started_ = true;
        guarded(*c, "start", [c] { c->start(); });
        if (c->enabledCalled_ && !c->owner_->destroyPending_) setRuns(*c, true);
    }
    starting_.clear();
}

// The hot walk: a throw is caught round the one call (free unless something
// throws), and the walk goes on with the next component. The list only grows
// during a walk (a component that starts running), and walkAt_ keeps its
// place when something joins before it.
template <void (Component::*Call)()>
void Scene::walk(std::vector<Component*>& list, const char* call) {
    if (walksStale_ && !walking_) trimWalks();
    BusyScope busy(busy_);
    std::vector<Component*>* const outer = walking_;
    const std::size_t outerAt = walkAt_;
    walking_ = &list;
    for (walkAt_ = 0; walkAt_ < list.size(); ++walkAt_) {
        Component* c = list[walkAt_];
        if (!c->runs_) continue;
        try {
            (c->*Call)();
        } catch (...) {
            reportThrow(*c, call);
        }
    }
    walking_ = outer;
    walkAt_ = outerAt;
}

void Scene::fixedUpdate() { walk<&Component::fixedUpdate>(fixedWalk_, "fixedUpdate"); }
void Scene::update() { walk<&Component::update>(updateWalk_, "update"); }
void Scene::lateUpdate() { walk<&Component::lateUpdate>(lateWalk_, "lateUpdate"); }

void Scene::broadcast(const char* call, void (*deliver)(Component&, bool), bool value) {
    BusyScope busy(busy_);
    // Those that joined the walks, in the order they joined, then those
    // attached since, by index: a handler may add components (they join pending_).
    std::vector<Component*> joined;
    joined.reserve(joinedCount_);
    for (const Slot& slot : slots_) {
        if (!slot.object) continue;
        for (const auto& c : slot.object->components_)
            if (c->joined_ != 0 && !c->dead_) joined.push_back(c.get());
    }
    std::sort(joined.begin(), joined.end(),
              [](const Component* a, const Component* b) { return a->joined_ < b->joined_; });
    for (auto* list : {&joined, &pending_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Component& c = *(*list)[i];
            if (c.dead_ || c.owner_->destroyPending_) continue;
            guarded(c, call, [&] { deliver(c, value); });
        }
    }
}

void Scene::broadcastPause(bool paused) {
    broadcast(
        "onPause", [](Component& c, bool p) { c.onPause(p); }, paused);
}

void Scene::broadcastQuit() {
    broadcast(
        "onQuit", [](Component& c, bool) { c.onQuit(); }, false);
}

// ---- destroy ----

void Scene::destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->destroyPending_) return;
    if (&object->scene() != this) {
        Log::error("destroy: \"" + object->name() + "\" belongs to another scene");
        return;
    }
    if (delaySeconds > 0.0f) {
        // The delay counts from now_, the game time of the last endFrame: at 10.0 a delay of 2
        // falls due at 12.0. A reference is kept instead of a pointer because the object may be
        // freed earlier. Zero and negative delays mark the object at once.
        timedDestroys_.push_back(TimedDestroy{ObjectRef(object), now_ + static_cast<double>(delaySeconds)});
        return;
    }
    markDestroyed(*object);
}

void Scene::destroyImmediate(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    if (&object->scene() != this) {
        Log::error("destroyImmediate: \"" + object->name() + "\" belongs to another scene");
        return;
    }
    markDestroyed(*object);
    // Does nothing while a walk or callback is open; the object then stays queued for a later
    // pass.
    processDestroys();
}

void Scene::markDestroyed(SceneObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(ObjectRef(&object));
    for (auto& c : object.components_) setRuns(*c, false);
    for (auto* child : object.children_) markDestroyed(*child);
}

void Scene::endFrame(double gameTime) {
    now_ = gameTime;
    if (!timedDestroys_.empty()) {
        // Compacts the list in place: entries still waiting move down over those that are due or
        // whose object is gone. With three entries and the second due, the third moves to index 1
        // and the list shrinks to 2.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < timedDestroys_.size(); ++i) {
            TimedDestroy t = timedDestroys_[i];
            SceneObject* o = resolve(t.object.slot_, t.object.generation_);
            if (!o) continue;
            if (gameTime + kTimeEpsilon >= t.at) {
                markDestroyed(*o);
            } else {
                timedDestroys_[kept++] = t;
            }
        }
        timedDestroys_.resize(kept);
    }
    processDestroys();
}

void Scene::processDestroys() {
    // Inside a walk or a callback (a component clearing the scene) the pass
    // waits for the end of the frame: nothing is freed under a walk.
    if (busy_ > 0) return;
    BusyScope busy(busy_);
    // Callbacks may destroy more objects; those are handled in the next round.
    for (int round = 0; !destroyQueue_.empty(); ++round) {
        if (round == 64) {
            Log::error("destroy: objects kept destroying others for 64 rounds; the rest waits for the next frame");
            return;
        }
        doomed_.clear();
        std::vector<ObjectRef> batch;
        batch.swap(destroyQueue_);
        // Collect each object with its current children, once.
        for (const ObjectRef& ref : batch) {
            SceneObject* o = resolve(ref.slot_, ref.generation_);
            if (!o || o->freeing_) continue;
            std::vector<SceneObject*> stack{o};
            while (!stack.empty()) {
                SceneObject* at = stack.back();
                stack.pop_back();
                if (at->freeing_) continue;
                at->freeing_ = true;
                at->destroyPending_ = true;
                doomed_.push_back(at);
                for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) stack.push_back(*it);
            }
        }
        if (doomed_.empty()) continue;
        // onDisable and onDestroy, by index: the calls may add components.
        for (std::size_t k = 0; k < doomed_.size(); ++k) {
            SceneObject* o = doomed_[k];
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                setRuns(c, false);
                if (c.enabledCalled_) {
                    c.enabledCalled_ = false;
                    guarded(c, "onDisable", [&] { c.onDisable(); });
                }
                guarded(c, "onDestroy", [&] { c.onDestroy(); });
            }
        }
        for (SceneObject* o : doomed_) {
            for (auto& c : o->components_) {
                c->dead_ = true;
                if (c->joined_ != 0) --joinedCount_;
            }
        }
        if (routines_) routines_->dropDead();
        auto dead = [](const Component* c) { return c->dead_; };
        for (auto* list : {&fixedWalk_, &updateWalk_, &lateWalk_})
            list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(), dead), pending_.end());
        startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
        // Unlink from the surviving hierarchy, then free.
        roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](SceneObject* o) { return o->freeing_; }),
                     roots_.end());
        for (SceneObject* o : doomed_) {
            if (o->parent_ && !o->parent_->freeing_) {
                auto& siblings = o->parent_->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
            }
        }
        for (SceneObject* o : doomed_) free(*o);
        doomed_.clear();
    }
}

void Scene::free(SceneObject& object) {
    ++activityVersion_;
    ++structureVersion_;
    const std::uint32_t slot = object.slot_;
    slots_[slot].generation = nextGeneration();
    slots_[slot].object.reset();
    freeSlots_.push_back(slot);
    --objectCount_;
}

void Scene::clear(bool keepPersistent) {
    // Only roots are asked whether they persist; their children stay or go with them.
    for (SceneObject* root : std::vector<SceneObject*>(roots_))
        if (!keepPersistent || !root->dontDestroyOnLoad()) markDestroyed(*root);
    processDestroys();
    // Kept when persistent objects remain, since entries may refer to them. Entries for freed
    // objects fall out at the next endFrame.
    if (!keepPersistent) timedDestroys_.clear();
}

// ---- instantiate ----

SceneObject& Scene::copyTree(const SceneObject& original, SceneObject* parent, std::vector<Component*>& made,
                             std::vector<const SceneObject*>* originals, std::vector<SceneObject*>* copies) {
    SceneObject& copy = allocate(original.name_);
    if (originals) {
        originals->push_back(&original);
        copies->push_back(&copy);
    }
    copy.tag_ = original.tag_;
    copy.active_ = original.active_;
    copy.transform_.localPosition = original.transform_.localPosition;
    copy.transform_.localRotation = original.transform_.localRotation;
    copy.transform_.localScale = original.transform_.localScale;
    if (parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
    }
    for (const auto& c : original.components_) {
        std::unique_ptr<Component> clone = c->clone();
        if (!clone) {
            Log::error("instantiate: " + std::string(c->typeName()) + " on \"" + original.name_ +
                       "\" cannot be copied; the copy goes without it");
            continue;
        }
        Component& k = *clone;
        k.owner_ = &copy;
        k.started_ = k.enabledCalled_ = k.runs_ = k.queuedStart_ = k.dead_ = k.walked_ = false;
        k.joined_ = 0;
        made.push_back(&k);
        copy.components_.push_back(std::move(clone));
    }
    for (const SceneObject* child : original.children_) copyTree(*child, &copy, made, originals, copies);
    return copy;
}

void Scene::updateActiveFlags(SceneObject& object) {
    ++activityVersion_;
    object.activeInHierarchy_ = object.active_ && (!object.parent_ || object.parent_->activeInHierarchy_);
    for (auto* child : object.children_) updateActiveFlags(*child);
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    return instantiate(original, parent, CopyHook{});
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent, const CopyHook& hook) {
    if (parent && &parent->scene() != this) {
        Log::error("instantiate: the parent \"" + parent->name() + "\" belongs to another scene; made a root");
        parent = nullptr;
    }
    // The whole copy is built, then linked (the parent may lie inside the
    // original), and only then do its components hear of it.
    BusyScope busy(busy_);
    ++structureVersion_;
    std::vector<Component*> made;
    std::vector<const SceneObject*> originals;
    std::vector<SceneObject*> copies;
    SceneObject& copy = copyTree(original, nullptr, made, hook ? &originals : nullptr, hook ? &copies : nullptr);
    copy.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&copy);
    updateActiveFlags(copy);
    if (parent && parent->destroyPending_) markDestroyed(copy);
    if (hook) {
        try {
            hook(originals, copies);
        } catch (const std::exception& e) {
            Log::error("instantiate \"" + original.name_ + "\": the copy hook threw: " + e.what());
        }
    }
    for (Component* c : made) {
        if (c->dead_) continue;
        pending_.push_back(c);
        guarded(*c, "onCreate", [c] { c->onCreate(); });
        refreshComponent(*c);
    }
    return copy;
}

}  // namespace engine
