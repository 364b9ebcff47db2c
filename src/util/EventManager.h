// The typed event registry. An event is any type; an EventListener<E> hears
// every TriggerEvent(E) from the moment it is added until it is removed, in
// the order listeners were added. A listener is on a list at most once.
//
// Listeners may add or remove listeners (themselves included) while an event
// is being delivered: one removed before its turn is not called, one added is
// called from the next event on. A listener takes itself off every list when
// it is destroyed, so a forgotten EventStopListening leaves nothing dangling.
#pragma once

#include <cstddef>
#include <typeindex>
#include <typeinfo>

namespace Core::Utilities {

template <class E>
class EventListener;

class EventManager {
public:
    template <class E>
    static void AddListener(EventListener<E>* listener) {
        if (listener) Add(typeid(E), listener);
    }
    template <class E>
    static void RemoveListener(EventListener<E>* listener) {
        Remove(typeid(E), listener);
    }
    template <class E>
    static void TriggerEvent(const E& event) {
        Delivery delivery(typeid(E));
        for (std::size_t i = 0; i < delivery.count(); ++i)
            if (void* listener = delivery.at(i)) static_cast<EventListener<E>*>(listener)->OnEvent(event);
    }
    template <class E>
    static bool SubscriptionExists(const EventListener<E>* listener) {
        return SubscriptionExists(typeid(E), listener);
    }
    // The listener pointer must be the EventListener<E> part of the object.
    static bool SubscriptionExists(std::type_index type, const void* listener);

    // Number of listeners of an event type (debug window, tests).
    static std::size_t ListenerCount(std::type_index type);

private:
    template <class E>
    friend class EventListener;

    static void Add(std::type_index type, void* listener);
    static void Remove(std::type_index type, const void* listener);
    // Takes a destroyed listener off the list of its type.
    static void Forget(std::type_index type, const void* listener) { Remove(type, listener); }

    // One delivery of an event: the listeners present when it began.
    class Delivery {
    public:
        explicit Delivery(std::type_index type);
        ~Delivery();
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        std::size_t count() const { return count_; }
        void* at(std::size_t i) const;

    private:
        void* list_;
        std::size_t count_;
    };
};

template <class E>
class EventListener {
public:
    virtual ~EventListener() { EventManager::Forget(typeid(E), this); }
    virtual void OnEvent(const E& eventType) = 0;

protected:
    EventListener() = default;
    EventListener(const EventListener&) = default;
    EventListener& operator=(const EventListener&) = default;
};

// The listener-side spellings of add and remove.
class EventRegister {
public:
    template <class E>
    static void EventStartListening(EventListener<E>* caller) {
        EventManager::AddListener(caller);
    }
    template <class E>
    static void EventStopListening(EventListener<E>* caller) {
        EventManager::RemoveListener(caller);
    }
};

}  // namespace Core::Utilities
