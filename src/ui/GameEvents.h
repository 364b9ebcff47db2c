// The string-named game events: "GoTo LvUpFacility", "LvUpFacility_3", ...
// each with an optional source scene object (the facility that was tapped).
//
// Listeners subscribe to one name or to every event. An event goes first to
// the listeners of its name, then to those of all events, each group in the
// order they subscribed. A listener may send events, subscribe and
// unsubscribe (itself included) while an event is delivered: see Signal.h.
// Sending allocates nothing.
//
// A Subscription unsubscribes when it goes away, so a component that listens
// "while enabled" keeps one and resets it in onDisable. It may outlive the
// bus (the scene takes its objects down in any order): it then does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/Signal.h"

namespace engine {
class SceneObject;
}

namespace ui {

struct GameEvent {
    std::string_view name;
    engine::SceneObject* source = nullptr;  // may be null
};

class GameEvents {
public:
    using Listener = std::function<void(const GameEvent&)>;

    class Subscription {
    public:
        Subscription() = default;
        struct Channels;
        Subscription(std::weak_ptr<Channels> bus, const std::string* name, Connection id)
            : bus_(std::move(bus)), name_(name), id_(id) {}
        Subscription(Subscription&& o) noexcept { *this = std::move(o); }
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        void reset();
        bool active() const { return !bus_.expired(); }

    private:
        std::weak_ptr<Channels> bus_;
        const std::string* name_ = nullptr;  // null: all events
        Connection id_ = 0;
    };

    GameEvents();
    GameEvents(const GameEvents&) = delete;
    GameEvents& operator=(const GameEvents&) = delete;

    [[nodiscard]] Subscription listen(std::string_view name, Listener listener);
    [[nodiscard]] Subscription listenAll(Listener listener);
    void send(std::string_view name, engine::SceneObject* source = nullptr);

    // Listeners of one name (or of all events with the empty name), for tests and the debug window.
    std::size_t listenerCount(std::string_view name) const;
    // Events sent so far.
    std::size_t sentCount() const { return sent_; }

private:
    std::shared_ptr<Subscription::Channels> channels_;
    std::size_t sent_ = 0;
};

struct GameEvents::Subscription::Channels {
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Channel = Signal<const GameEvent&>;
    std::unordered_map<std::string, Channel, NameHash, std::equal_to<>> byName;
    Channel all;
};

}  // namespace ui
