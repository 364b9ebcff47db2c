// One kind of registry entry, kept in id order in a flat vector: ids are
// handed out in creation order, so adding appends, finding is a binary
// search, walking follows the ids, and dropping a batch is one pass.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace PassengerOrvellan {

template <class Entry>
class EntityRegistry {
public:
    // id must be larger than every id held.
    Entry& Add(std::unique_ptr<Entry> entry) {
        entries_.push_back(std::move(entry));
        return *entries_.back();
    }
    Entry* Find(int id) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const std::unique_ptr<Entry>& e, int key) { return e->id < key; });
        return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
    }
    bool Contains(int id) const { return Find(id) != nullptr; }
    // Drops the entries whose ids are marked by dropped(id).
    template <class Pred>
    void EraseIf(Pred dropped) {
        std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) { return dropped(e->id); });
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // By position in id order; entries added during a walk by position are
    // appended, so a walk up to a size taken beforehand stays valid.
    Entry& operator[](std::size_t i) const { return *entries_[i]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    void reserve(std::size_t n) { entries_.reserve(n); }

private:
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace PassengerOrvellan
