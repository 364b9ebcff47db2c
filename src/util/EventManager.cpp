/*
 * Keeps one listener list per event type and lets it change while an event is being delivered. A
 * Delivery counts itself on the list and fixes how many slots it will visit; meanwhile Remove
 * blanks slots instead of erasing them, so indexes stay valid. When the last Delivery ends, the
 * blanks are compacted.
 */
#include "util/EventManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Core::Utilities {

namespace {
struct ListenerList {
    std::vector<void*> listeners;  // null: removed during a delivery, compacted after it
    // A count, not a flag: a listener may trigger the same event again, nesting deliveries.
    int deliveries = 0;
    bool holes = false;
};

// Never destroyed: listeners with static lifetime may still leave it at exit.
std::unordered_map<std::type_index, ListenerList>& Registry() {
    static auto* registry = new std::unordered_map<std::type_index, ListenerList>();
    return *registry;
}

ListenerList* Find(std::type_index type) {
    auto& registry = Registry();
    auto it = registry.find(type);
    return it == registry.end() ? nullptr : &it->second;
}

// Erasing shifts later slots, so an inner delivery leaves the holes for the outermost one to
// clear.
void Compact(ListenerList& list) {
    if (list.deliveries > 0 || !list.holes) return;
    list.listeners.erase(std::remove(list.listeners.begin(), list.listeners.end(), nullptr), list.listeners.end());
    list.holes = false;
}
}  // namespace

void EventManager::Add(std::type_index type, void* listener) {
    ListenerList& list = Registry()[type];
    // A listener removed earlier in this delivery no longer matches its blanked slot, so adding it
    // again appends it after the slots being visited.
    if (std::find(list.listeners.begin(), list.listeners.end(), listener) != list.listeners.end()) return;
    list.listeners.push_back(listener);
}

void EventManager::Remove(std::type_index type, const void* listener) {
    ListenerList* list = Find(type);
    if (!list || !listener) return;
    auto it = std::find(list->listeners.begin(), list->listeners.end(), listener);
    if (it == list->listeners.end()) return;
    if (list->deliveries > 0) {
        *it = nullptr;
        list->holes = true;
    } else {
        list->listeners.erase(it);
    }
}

bool EventManager::SubscriptionExists(std::type_index type, const void* listener) {
    const ListenerList* list = Find(type);
    if (!list || !listener) return false;
    return std::find(list->listeners.begin(), list->listeners.end(), listener) != list->listeners.end();
}

std::size_t EventManager::ListenerCount(std::type_index type) {
    const ListenerList* list = Find(type);
    if (!list) return 0;
    return static_cast<std::size_t>(
        std::count_if(list->listeners.begin(), list->listeners.end(), [](const void* l) { return l != nullptr; }));
}

// The list pointer stays valid even if a listener registers a new event type: unordered_map keeps
// element addresses on rehash, and no entry is ever erased.
EventManager::Delivery::Delivery(std::type_index type) : list_(Find(type)), count_(0) {
    if (auto* list = static_cast<ListenerList*>(list_)) {
        ++list->deliveries;
        count_ = list->listeners.size();
    }
}

EventManager::Delivery::~Delivery() {
    if (auto* list = static_cast<ListenerList*>(list_)) {
        --list->deliveries;
        Compact(*list);
    }
}

// Looks the slot up afresh each time, since an Add during delivery may reallocate the vector. Null
// means removed.
void* EventManager::Delivery::at(std::size_t i) const { return static_cast<ListenerList*>(list_)->listeners[i]; }

}  // namespace Core::Utilities
