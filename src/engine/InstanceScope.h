// The owner of the single instances a run makes on first use (the game's
// managers of configuration, text and progress, the popup queues, ...).
//
// An instance belongs to the engine that is running when it is made and is
// destroyed, newest first, when that engine shuts down (after its scene, so
// components may still use it in onDestroy); made with no engine running, it
// belongs to the process. So a new engine (a new run in a test or a tool)
// starts from fresh instances, and nothing outlives the run that made it.
//
//     auto* made = new Catalogue();
//     engine::InstanceScope::current().adopt(made, [](void* p) { delete static_cast<Catalogue*>(p); });
//
// Util's SingletonBase<T> is the usual way in; few callers need this directly.
#pragma once

#include <vector>

namespace engine {

class InstanceScope {
public:
    using Release = void (*)(void* object);

    InstanceScope() = default;
    ~InstanceScope() { clear(); }
    InstanceScope(const InstanceScope&) = delete;
    InstanceScope& operator=(const InstanceScope&) = delete;

    // release(object) runs when the scope ends, or at release(object).
    void adopt(void* object, Release release);
    // Releases one object now; false when this scope does not hold it.
    bool release(void* object);
    // Releases every object, newest first (one made while releasing is released too).
    void clear();
    bool holds(const void* object) const;
    std::size_t size() const { return entries_.size(); }

    // The running engine's scope; the process's when no engine runs.
    static InstanceScope& current();

private:
    struct Entry {
        void* object;
        Release release;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
