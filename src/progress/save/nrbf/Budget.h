// What decoding a stream may keep, and what it keeps of each record: the
// entries of the reader's tables (one per object, one value per member or
// array entry), charged to the budget before they are kept. The one-pass
// reader charges what the reader of any order would, so the two refuse the
// same streams.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "progress/save/nrbf/Records.h"

namespace Core::Utilities::Nrbf::detail {

// What the readers may keep, in bytes: a small multiple of the input, so a
// record that claims more than its bytes can hold (a run of nulls costs five
// bytes for any count) is refused before it is allocated. The multiple covers
// every record whose entries are all there (a building with no machines, the
// dearest, keeps 4.3 bytes per byte of its stream), so only a stream of
// mostly missing entries can exceed it; the writer refuses such a record
// (GraphWriter charges what the readers will).
struct Budget {
    static constexpr std::size_t kPerInputByte = 5;
    static constexpr std::size_t kFloor = 64u << 10;
    static constexpr std::size_t of(std::size_t inputBytes) { return kPerInputByte * inputBytes + kFloor; }

    // Ids below this are kept in a flat table of 4 bytes each, grown as ids
    // come (so never larger than the input); the others, which no formatter
    // writes (it numbers its records from 1, and a record takes at least 5
    // bytes), in a map at kMapEntryBytes each.
    static constexpr std::size_t denseIds(std::size_t inputBytes) { return inputBytes / 4 + 64; }
    static constexpr std::size_t kMapEntryBytes = 64;  // what a node of the map costs, about
};

// A member's value as the reader of any order keeps it. Trivial, so a class's
// slots are made zeroed in one go (VT::Int 0).
enum class VT : std::uint8_t { Int, Float, Null, Ref };
struct Value {
    std::int64_t i;  // Int: the number; Ref: the id
    float f;
    VT tag;
};
static_assert(std::is_trivial_v<Value> && VT::Int == VT{});

enum class Kind : std::uint8_t { Library, Class, Array, Ints, String };

// An object of the stream in the reader's table.
struct Obj {
    Kind kind = Kind::Library;
    Cls cls = kNoClass;      // Class: its class; Array: its element class
    std::uint8_t state = 0;  // pass 2: 0 unseen, 1 being built, 2 built
    bool packed = false;     // Class of primitives only: first is where its member bytes are in the input
    std::int32_t id = 0;
    std::uint32_t first = 0;  // Class, Array: into values; Ints: into ints; String: into the input
    std::uint32_t count = 0;
    std::size_t offset = 0;  // where its record began, for messages
};

// What each part of a stream costs the budget: its entry in the table of
// objects, and what is kept of its contents. A class of primitives only is
// kept as the place of its bytes in the input, so its members cost nothing.
struct Charge {
    static constexpr std::size_t kObject = sizeof(Obj);
    static constexpr std::size_t membersOf(Cls c) {
        return kPackedBytes[c] > 0 ? 0 : kClasses[c].members.size() * sizeof(Value);
    }
    static constexpr std::size_t object(Cls c) { return kObject + membersOf(c); }
    // An array of n entries of class c: a value each as read, then the
    // record's entry (charged together, before either is made).
    static constexpr std::size_t arrayEntries(Cls c, std::size_t n) { return n * (sizeof(Value) + kEntryBytes[c]); }
    template <class T>
    static constexpr std::size_t arrayEntries(std::size_t n) {
        return arrayEntries(clsOf<T>, n);
    }
    // The record's entries of an array built a second time (a shared one).
    template <class T>
    static constexpr std::size_t rebuiltEntries(std::size_t n) {
        return n * sizeof(std::optional<T>);
    }

    static constexpr std::size_t text(std::size_t bytes) { return kObject + bytes; }
    // A list object and the items it uses (size entries taken into the record).
    static constexpr std::size_t list(std::size_t size) { return object(kIntList) + size * sizeof(int); }
    static constexpr std::size_t items(std::size_t capacity) { return kObject + capacity * sizeof(std::int32_t); }

private:
    static constexpr std::array<std::size_t, kClassCount> kEntryBytes = [] {
        std::array<std::size_t, kClassCount> all{};
        Classes::forEach([&](auto t) {
            using T = typename decltype(t)::type;
            all[clsOf<T>] = sizeof(std::optional<T>);
        });
        return all;
    }();
};

}  // namespace Core::Utilities::Nrbf::detail
