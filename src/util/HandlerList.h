// HandlerList<Args...>: a multicast list of handlers, the game's "event" on a
// component (the input controller's taps and drags, a node's reached and left
// events). add() returns a token for remove(); handlers run in the order they
// were added.
//
// Handlers may add and remove handlers (themselves included) while the list
// is being called: one removed before its turn is not called, one added is
// called from the next call on. Calling an empty list costs a size test and
// allocates nothing; a call allocates nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Core::Utilities {

template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    // 0 is never handed out, so a token member can start as "not subscribed".
    using Token = std::uint32_t;

    Token add(Handler handler) {
        if (!handler) return 0;
        const Token token = ++lastToken_;
        (calling_ > 0 ? added_ : entries_).push_back(Entry{token, std::move(handler)});
        return token;
    }

    // Removing a token that is not (or no longer) on the list does nothing.
    void remove(Token token) {
        if (token == 0) return;
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.token == token; });
        if (it == entries_.end()) {
            std::erase_if(added_, [&](const Entry& e) { return e.token == token; });
        } else if (calling_ > 0) {
            it->token = 0;  // dropped once the outermost call is done
            hasDropped_ = true;
        } else {
            entries_.erase(it);
        }
    }

    bool empty() const { return size() == 0; }
    std::size_t size() const {
        return static_cast<std::size_t>(
                   std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.token != 0; })) +
               added_.size();
    }

    void operator()(Args... args) {
        if (entries_.empty()) return;
        ++calling_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (entries_[i].token != 0) entries_[i].handler(args...);
        if (--calling_ == 0) settle();
    }

    void clear() {
        if (calling_ > 0) {
            for (Entry& e : entries_) e.token = 0;
            hasDropped_ = true;
        } else {
            entries_.clear();
        }
        added_.clear();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };

    void settle() {
        if (hasDropped_) std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
        hasDropped_ = false;
        for (Entry& e : added_) entries_.push_back(std::move(e));
        added_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // added during a call; joins after it
    Token lastToken_ = 0;
    int calling_ = 0;
    bool hasDropped_ = false;
};

}  // namespace Core::Utilities
