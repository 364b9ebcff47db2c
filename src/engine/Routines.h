// The routines of every component, resumed once per frame after the updates.
// A routine is dropped when its owner's object is destroyed or deactivated,
// or when its component calls stopAllRoutines.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace engine {

class Component;

class Routines {
public:
    Routines() = default;
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // Runs the routine at once up to its first wait, then once per frame.
    void start(Component& owner, Routine routine);
    void stopAll(const Component& owner);
    // Resumes every routine whose wait is over (routines started meanwhile wait for the next frame).
    void step();
    // Drops the routines of components whose objects are being freed.
    void dropDead();
    void clear();
    std::size_t count() const;

private:
    struct Entry {
        Component* owner;
        Routine routine;
        bool stopped = false;
    };
    static bool ownerGone(const Entry& e);
    static bool stepGuarded(Entry& e);
    void compact(std::vector<Entry>& list);

    std::vector<Entry> running_;
    std::vector<Entry> pending_;
    int depth_ = 0;  // routine steps under way
};

}  // namespace engine
