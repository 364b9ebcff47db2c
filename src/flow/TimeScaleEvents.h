// Broadcast points for time-scale requests: anything may trigger them; the
// time manager listens. Triggering calls every subscriber at once, in the
// order they registered; with no subscriber it does nothing.
#pragma once

#include <functional>
#include <vector>

namespace PassengerOrvellan {

enum class TimeScaleMethods { Set = 0, For = 1, Reset = 2, Unfreeze = 3 };

template <class... Args>
class BroadcastEvent {
public:
    using Handler = std::function<void(Args...)>;
    // A subscriber is identified by its owner, so it can unregister itself.
    static void Register(const void* owner, Handler handler) { subscribers().push_back({owner, std::move(handler)}); }
    static void Unregister(const void* owner) {
        auto& list = subscribers();
        std::erase_if(list, [owner](const Entry& e) { return e.owner == owner; });
    }
    static void Trigger(Args... args) {
        // A copy: a subscriber may unregister while it is being called.
        auto list = subscribers();
        for (auto& e : list) e.handler(args...);
    }
    static std::size_t SubscriberCount() { return subscribers().size(); }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    static std::vector<Entry>& subscribers() {
        static std::vector<Entry> list;
        return list;
    }
};

// (method, timeScale, duration, lerp, lerpSpeed, infinite)
struct TimeScaleEvent : BroadcastEvent<TimeScaleMethods, float, float, bool, float, bool> {};
// (duration)
struct FreezeFrameEvent : BroadcastEvent<float> {};

}  // namespace PassengerOrvellan
