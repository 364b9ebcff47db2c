#include "engine/Routines.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {

Routines::~Routines() { clear(); }

bool Routines::ownerGone(const Entry& e) {
    const Component* c = e.owner;
    if (c->dead_) return true;
    const SceneObject& o = c->sceneObject();
    return o.destroyed() || !o.activeInHierarchy();
}

void Routines::start(Component& owner, Routine routine) {
    if (routine.done()) return;
    if (!owner.sceneObject().activeInHierarchy() || owner.sceneObject().destroyed()) {
        Log::error("startRoutine: \"" + owner.sceneObject().name() + "\" (" + std::string(owner.typeName()) +
                   ") is inactive or destroyed; the routine is not started");
        return;
    }
    pending_.push_back(Entry{&owner, std::move(routine)});
    // It runs at once up to its first wait; by index, as it may start others.
    const std::size_t index = pending_.size() - 1;
    ++depth_;
    const bool running = stepGuarded(pending_[index]);
    --depth_;
    if (!running) pending_[index].stopped = true;
}

bool Routines::stepGuarded(Entry& e) {
    // The body's own exceptions end in the promise; this catches a throwing wait condition.
    Component* owner = e.owner;
    try {
        return e.routine.step();
    } catch (const std::exception& ex) {
        Log::error("Routine of " + std::string(owner->typeName()) + " stopped: its wait threw: " + ex.what());
    } catch (...) {
        Log::error("Routine of " + std::string(owner->typeName()) + " stopped: its wait threw");
    }
    return false;
}

void Routines::stopAll(const Component& owner) {
    // Only marked here: the routine calling this may be the one running.
    for (auto& e : running_)
        if (e.owner == &owner) e.stopped = true;
    for (auto& e : pending_)
        if (e.owner == &owner) e.stopped = true;
}

void Routines::step() {
    if (!pending_.empty()) {
        compact(pending_);
        for (auto& e : pending_) running_.push_back(std::move(e));
        pending_.clear();
    }
    if (running_.empty()) return;
    ++depth_;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].stopped) continue;
        if (ownerGone(running_[i])) {
            running_[i].stopped = true;
            continue;
        }
        if (!stepGuarded(running_[i])) running_[i].stopped = true;
    }
    --depth_;
    compact(running_);
}

void Routines::compact(std::vector<Entry>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.stopped; }), list.end());
}

void Routines::dropDead() {
    // A coroutine frame must not be destroyed while it runs (a routine may
    // clear the scene): inside a step the entries are only marked.
    auto gone = [](const Entry& e) { return e.owner->dead_; };
    if (depth_ > 0) {
        for (auto* list : {&running_, &pending_})
            for (auto& e : *list)
                if (!e.stopped && gone(e)) e.stopped = true;
        return;
    }
    running_.erase(
        std::remove_if(running_.begin(), running_.end(), [&](const Entry& e) { return e.stopped || gone(e); }),
        running_.end());
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(), [&](const Entry& e) { return e.stopped || gone(e); }),
        pending_.end());
}

void Routines::clear() {
    if (depth_ > 0) {
        for (auto* list : {&running_, &pending_})
            for (auto& e : *list) e.stopped = true;
        return;
    }
    running_.clear();
    pending_.clear();
}

std::size_t Routines::count() const {
    std::size_t n = 0;
    for (const auto& e : running_) n += e.stopped ? 0 : 1;
    for (const auto& e : pending_) n += e.stopped ? 0 : 1;
    return n;
}

}  // namespace engine
