// Messages between screens that are not game events: typed messages (any
// struct, e.g. the reward popup's answer) and plain messages known by a name
// alone ("ShopBought"). Delivery is immediate, in subscription order, and as
// safe under re-entry as game events (Signal.h). A subscription may outlive
// the messages it listens to; it then does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "ui/Signal.h"

namespace ui {

class Messages {
public:
    // Unsubscribes when it goes away.
    class Subscription {
    public:
        Subscription() = default;
        explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
        Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
        Subscription& operator=(Subscription&& o) noexcept {
            reset();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
            return *this;
        }
        ~Subscription() { reset(); }
        void reset() {
            if (auto c = std::exchange(cancel_, nullptr)) c();
        }
        bool active() const { return static_cast<bool>(cancel_); }

    private:
        std::function<void()> cancel_;
    };

    Messages() : channels_(std::make_shared<Channels>()) {}
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    template <class T>
    [[nodiscard]] Subscription subscribe(std::function<void(const T&)> listener) {
        auto& signal = typed<T>();
        const Connection id = signal.add(std::move(listener));
        std::weak_ptr<Channels> alive = channels_;
        return Subscription([alive, &signal, id] {
            if (alive.lock()) signal.remove(id);
        });
    }
    // Texts are plain messages' names, never typed messages.
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) void send(const T& message) {
        const std::shared_ptr<Channels> keep = channels_;
        auto it = keep->typed.find(std::type_index(typeid(T)));
        if (it != keep->typed.end()) static_cast<Typed<T>&>(*it->second).signal.emit(message);
    }

    [[nodiscard]] Subscription subscribe(std::string_view name, std::function<void()> listener);
    void send(std::string_view name);

private:
    struct TypedBase {
        virtual ~TypedBase() = default;
    };
    template <class T>
    struct Typed : TypedBase {
        Signal<const T&> signal;
    };
    template <class T>
    Signal<const T&>& typed() {
        auto& slot = channels_->typed[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Typed<T>>();
        return static_cast<Typed<T>&>(*slot).signal;
    }
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    struct Channels {
        std::unordered_map<std::type_index, std::unique_ptr<TypedBase>> typed;
        std::unordered_map<std::string, Signal<>, NameHash, std::equal_to<>> plain;
    };
    std::shared_ptr<Channels> channels_;
};

}  // namespace ui
