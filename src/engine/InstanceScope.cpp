/*
 * Keeps a list of objects with the function that releases each, and runs those functions one by
 * one on request or newest first when the scope is cleared.
 */
#include "engine/InstanceScope.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

// A null object or a null release function is ignored without notice.
void InstanceScope::adopt(void* object, Release release) {
    if (object && release) entries_.push_back(Entry{object, release});
}

bool InstanceScope::release(void* object) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [object](const Entry& e) { return e.object == object; });
    if (it == entries_.end()) return false;
    const Entry entry = *it;
    // The entry is copied and erased before its callback runs, because the callback may call back
    // into this scope and move the vector's elements.
    entries_.erase(it);
    entry.release(entry.object);
    return true;
}

void InstanceScope::clear() {
    while (!entries_.empty()) {
        const Entry entry = entries_.back();
        entries_.pop_back();
        entry.release(entry.object);
    }
}

bool InstanceScope::holds(const void* object) const {
    return std::any_of(entries_.begin(), entries_.end(), [object](const Entry& e) { return e.object == object; });
}

InstanceScope& InstanceScope::current() {
    if (Engine::exists()) return Engine::current().instances();
    // Never destroyed: what a tool makes without an engine lives as long as the process.
    static auto* process = new InstanceScope();
    return *process;
}

}  // namespace engine
