// Pool<T>: recycles elements made by a factory instead of making new ones.
//
// Elements are handles (pointers, references to scene objects or components,
// shared pointers) compared with ==. `m_All` holds every element the pool ever
// made, `m_Available` those ready to hand out, used as a stack: the most
// recently returned element goes out first. Derived pools hook in to hide and
// show what they hold, and to drop elements that vanished while pooled (a
// destroyed scene object).
//
// Misuse is a programming error and throws: no factory (std::invalid_argument
// "factory"), a factory that makes nothing (std::logic_error "Failed to grow
// pool"), returning a foreign or already returned element (std::invalid_argument
// "Trying to return an item to a pool that does not contain it: ...").
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace Core::Utilities {

namespace detail {
[[noreturn]] void ThrowMissingFactory();
[[noreturn]] void ThrowGrowFailed();
[[noreturn]] void ThrowNotInPool(const std::string& item, const std::string& pool);
std::string DescribeAddress(const void* address);
std::string DescribeCounts(const char* kind, std::size_t made, std::size_t available);

// An element that stands for nothing (a null pointer, a reference to nothing).
template <class T>
bool IsNothing(const T& item) {
    if constexpr (requires { item.get(); }) {
        return item.get() == nullptr;
    } else if constexpr (requires { item == nullptr; }) {
        return item == nullptr;
    } else {
        return false;
    }
}

template <class T>
bool SameItem(const T& a, const T& b) {
    if constexpr (requires { a == b; }) {
        return a == b;
    } else {
        return a.get() == b.get();
    }
}

template <class T>
std::string DescribeItem(const T& item) {
    if constexpr (std::is_pointer_v<T>) {
        return DescribeAddress(static_cast<const void*>(item));
    } else if constexpr (requires { item.get(); }) {
        return DescribeAddress(static_cast<const void*>(item.get()));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(item);
    } else {
        return DescribeAddress(static_cast<const void*>(&item));
    }
}
}  // namespace detail

template <class T>
class Pool {
public:
    using Factory = std::function<T()>;
    using Action = std::function<void(T&)>;

    // An initial capacity above 0 grows the pool by that many elements at once.
    Pool(Factory factory, Action reset, int initialCapacity)
        : m_Factory(std::move(factory)), m_Reset(std::move(reset)) {
        if (!m_Factory) detail::ThrowMissingFactory();
        if (initialCapacity > 0) Grow(initialCapacity);
    }
    explicit Pool(Factory factory) : Pool(std::move(factory), Action{}, 0) {}
    Pool(Factory factory, int initialCapacity) : Pool(std::move(factory), Action{}, initialCapacity) {}

    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Hands out an element, applying the pool's own reset action.
    T Get() { return Get(m_Reset); }

    // Hands out the most recently returned element (growing by one when none
    // is available) and applies resetOverride when it is set.
    T Get(const Action& resetOverride) {
        DropGoneAvailable();
        if (m_Available.empty()) Grow(1);
        if (m_Available.empty()) detail::ThrowGrowFailed();
        T item = m_Available.back();
        m_Available.pop_back();
        if (resetOverride) resetOverride(item);
        OnTaken(item);
        return item;
    }

    // True for every element this pool made (handed out or not).
    bool Contains(const T& item) const {
        return std::any_of(m_All.begin(), m_All.end(), [&](const T& x) { return detail::SameItem(x, item); });
    }

    void Return(const T& item) {
        if (IsGone(item) || !Contains(item) || IsAvailable(item))
            detail::ThrowNotInPool(DescribeItem(item), ToString());
        T kept = item;
        OnReturning(kept);
        m_Available.push_back(kept);
    }

    void ReturnAll() { ReturnAll(Action{}); }

    // Every element that is out is passed to preReturn (when set) and returned.
    void ReturnAll(const Action& preReturn) {
        DropGone();
        const std::vector<T> all = m_All;
        for (T item : all) {
            if (IsAvailable(item)) continue;
            if (preReturn) preReturn(item);
            Return(item);
        }
    }

    // Makes up to amount new elements, all available; what the factory fails
    // to make is skipped.
    void Grow(int amount) {
        for (int i = 0; i < amount; ++i) {
            T item = m_Factory();
            if (detail::IsNothing(item)) continue;
            OnMade(item);
            m_All.push_back(item);
            m_Available.push_back(item);
        }
    }

    // Every element the pool made, handed out or not.
    const std::vector<T>& All() const { return m_All; }
    std::size_t CountAll() const { return m_All.size(); }
    std::size_t CountAvailable() const { return m_Available.size(); }

    virtual std::string ToString() const { return detail::DescribeCounts("Pool", m_All.size(), m_Available.size()); }

protected:
    // Hooks for pools of scene objects and components.
    virtual void OnMade(T& item) { (void)item; }
    virtual void OnTaken(T& item) { (void)item; }
    virtual void OnReturning(T& item) { (void)item; }
    // An element that no longer exists (destroyed while pooled or out).
    virtual bool IsGone(const T& item) const {
        (void)item;
        return false;
    }
    virtual std::string DescribeItem(const T& item) const { return detail::DescribeItem(item); }

    bool IsAvailable(const T& item) const {
        return std::any_of(m_Available.begin(), m_Available.end(),
                           [&](const T& x) { return detail::SameItem(x, item); });
    }

    Factory m_Factory;
    Action m_Reset;
    std::vector<T> m_Available;
    std::vector<T> m_All;

private:
    void DropGoneAvailable() {
        while (!m_Available.empty() && IsGone(m_Available.back())) {
            m_Available.pop_back();
            DropGone();
        }
    }
    void DropGone() {
        auto gone = [this](const T& x) { return IsGone(x); };
        m_All.erase(std::remove_if(m_All.begin(), m_All.end(), gone), m_All.end());
        m_Available.erase(std::remove_if(m_Available.begin(), m_Available.end(), gone), m_Available.end());
    }
};

}  // namespace Core::Utilities
