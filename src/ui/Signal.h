// A list of listeners called in the order they were added.
//
// Safe when a listener adds or removes listeners (itself included) while the
// signal is being emitted: one removed before its turn is not called, one
// added is called from the next emit on. Removed entries are swept once the
// outermost emit is over, so nothing is erased under a running loop. Emitting
// allocates nothing; adding a listener may.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

// Identifies one listener of one signal; 0 is no listener.
using Connection = std::uint64_t;

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // A copied widget starts without listeners: they belong to the original.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    Connection add(Listener listener) {
        const Connection id = nextId_++;
        slots_.push_back(std::make_unique<Slot>(Slot{id, std::move(listener), true}));
        return id;
    }
    // True when the listener was there.
    bool remove(Connection id) {
        for (auto& s : slots_) {
            if (s->id == id && s->live) {
                s->live = false;
                dirty_ = true;
                sweep();
                return true;
            }
        }
        return false;
    }
    void clear() {
        for (auto& s : slots_) s->live = false;
        dirty_ = true;
        sweep();
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& s : slots_) n += s->live ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    void emit(Args... args) {
        ++depth_;
        // Listeners added meanwhile wait for the next emit. Each listener has
        // its own place that adding others does not move, and a removed one is
        // only marked, so the listener running is never moved or freed.
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot& s = *slots_[i];
            if (s.live) s.listener(args...);
        }
        --depth_;
        sweep();
    }

private:
    struct Slot {
        Connection id;
        Listener listener;
        bool live;
    };
    void sweep() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return !s->live; });
        dirty_ = false;
    }

    std::vector<std::unique_ptr<Slot>> slots_;
    Connection nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace ui
