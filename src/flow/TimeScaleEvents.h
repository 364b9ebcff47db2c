// Requests to the time manager, as typed events of the shared registry
// (util/EventManager.h): anything may trigger them; the time manager listens
// while it is enabled. Trigger calls every listener at once, in the order they
// started listening; with no listener it does nothing.
#pragma once

#include <cstddef>
#include <typeinfo>

#include "util/EventManager.h"

namespace PassengerOrvellan {

enum class TimeScaleMethods { Set = 0, For = 1, Reset = 2, Unfreeze = 3 };

struct TimeScaleEvent {
    TimeScaleMethods method = TimeScaleMethods::Set;
    float timeScale = 1.0f;
    float duration = 0.0f;
    bool lerp = false;
    float lerpSpeed = 0.0f;
    bool infinite = false;

    static void Trigger(TimeScaleMethods method, float timeScale, float duration, bool lerp, float lerpSpeed,
                        bool infinite) {
        Core::Utilities::EventManager::TriggerEvent(
            TimeScaleEvent{method, timeScale, duration, lerp, lerpSpeed, infinite});
    }
    static std::size_t SubscriberCount() {
        return Core::Utilities::EventManager::ListenerCount(typeid(TimeScaleEvent));
    }
};

struct FreezeFrameEvent {
    float duration = 0.0f;

    static void Trigger(float duration) { Core::Utilities::EventManager::TriggerEvent(FreezeFrameEvent{duration}); }
    static std::size_t SubscriberCount() {
        return Core::Utilities::EventManager::ListenerCount(typeid(FreezeFrameEvent));
    }
};

}  // namespace PassengerOrvellan
