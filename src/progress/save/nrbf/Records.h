// The save stream's vocabulary, shared by the writer and both readers: the
// record kinds and type codes of the format, the saved classes as the stream
// describes them (from SaveLayout.h), and the bytes of each class's layout.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "progress/save/NrbfCodec.h"
#include "progress/save/SaveLayout.h"

namespace Core::Utilities::Nrbf::detail {

enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
};

enum BinaryType : std::uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3, kClass = 4, kPrimitiveArray = 7 };
enum PrimitiveType : std::uint8_t { kBoolean = 1, kInt32 = 8, kInt64 = 9, kSingle = 11 };

// The classes by their index in SaveLayout::Classes; the system's List<int>
// comes after them.
using SaveLayout::Classes;
using SaveLayout::SavedClass;
using Cls = std::uint8_t;
inline constexpr Cls kIntList = static_cast<Cls>(Classes::size);
inline constexpr std::size_t kClassCount = Classes::size + 1;
inline constexpr Cls kNoClass = static_cast<Cls>(kClassCount);
template <class T>
inline constexpr Cls clsOf = static_cast<Cls>(Classes::indexOf<T>());

enum class MT : std::uint8_t { I32, I64, F32, Bool, Str, List, Ref, Items };

struct MemberDef {
    std::string_view name;
    MT type = MT::I32;
    std::string_view typeName;  // MT::Ref: the member's class, or its arrays' element class
    bool array = false;         // MT::Ref: an array of typeName ("typeName[]")
};

struct ClassDef {
    std::string_view name;
    bool system = false;
    std::span<const MemberDef> members;
};

// What the stream says of a member, from its field's type (SaveLayout.h).
template <class F>
constexpr MemberDef defOf(std::string_view name) {
    using SaveLayout::IsArray;
    using SaveLayout::IsObject;
    if constexpr (std::is_same_v<F, int>)
        return {name, MT::I32, {}, false};
    else if constexpr (std::is_same_v<F, std::int64_t>)
        return {name, MT::I64, {}, false};
    else if constexpr (std::is_same_v<F, float>)
        return {name, MT::F32, {}, false};
    else if constexpr (std::is_same_v<F, bool>)
        return {name, MT::Bool, {}, false};
    else if constexpr (std::is_same_v<F, std::optional<std::string>>)
        return {name, MT::Str, {}, false};
    else if constexpr (std::is_same_v<F, std::optional<std::vector<int>>>)
        return {name, MT::List, {}, false};
    else if constexpr (IsArray<F>::value)
        return {name, MT::Ref, SaveLayout::Of<typename IsArray<F>::Element>::name, true};
    else if constexpr (IsObject<F>::value)
        return {name, MT::Ref, SaveLayout::Of<typename IsObject<F>::Class>::name, false};
    else
        static_assert(IsObject<F>::value, "a saved member of a kind the stream cannot hold");
}

template <class T>
inline constexpr auto kMembersOf = std::apply(
    [](const auto&... m) {
        return std::array<MemberDef, sizeof...(m)>{defOf<typename std::remove_cvref_t<decltype(m)>::Field>(m.name)...};
    },
    SaveLayout::Of<T>::members);

inline constexpr MemberDef kIntListMembers[] = {
    {"_items", MT::Items, {}, false}, {"_size", MT::I32, {}, false}, {"_version", MT::I32, {}, false}};

inline constexpr std::array<ClassDef, kClassCount> kClasses = [] {
    std::array<ClassDef, kClassCount> all{};
    Classes::forEach([&](auto t) {
        using T = typename decltype(t)::type;
        all[clsOf<T>] = {SaveLayout::Of<T>::name, false, kMembersOf<T>};
    });
    all[kIntList] = {kIntListName, true, kIntListMembers};
    return all;
}();

// The classes some member holds arrays of.
inline constexpr std::array<bool, kClassCount> kArrayElements = [] {
    std::array<bool, kClassCount> elements{};
    Classes::forEach([&](auto t) {
        using T = typename decltype(t)::type;
        SaveLayout::forEachMember<T>([&](const auto& m) {
            using F = typename std::remove_cvref_t<decltype(m)>::Field;
            if constexpr (SaveLayout::IsArray<F>::value)
                elements[clsOf<typename SaveLayout::IsArray<F>::Element>] = true;
        });
    });
    return elements;
}();

inline const ClassDef& def(Cls c) { return kClasses[c]; }

// The bytes of a class whose members are all primitive, 0 for the others:
// such an object is kept as the place of its bytes in the stream, not as values.
constexpr std::size_t primitiveBytes(MT t) {
    switch (t) {
        case MT::I32:
        case MT::F32:
            return 4;
        case MT::I64:
            return 8;
        case MT::Bool:
            return 1;
        default:
            return 0;
    }
}
inline constexpr std::array<std::size_t, kClassCount> kPackedBytes = [] {
    std::array<std::size_t, kClassCount> bytes{};
    for (std::size_t c = 0; c < kClassCount; ++c) {
        std::size_t n = 0;
        bool all = true;
        for (const auto& m : kClasses[c].members) {
            all = all && primitiveBytes(m.type) > 0;
            n += primitiveBytes(m.type);
        }
        bytes[c] = all ? n : 0;
    }
    return bytes;
}();
template <class T>
inline constexpr bool kPacked = kPackedBytes[clsOf<T>] > 0;
// The booleans of those classes: member index and byte offset, which must hold 0 or 1.
struct PackedBool {
    std::uint8_t member, offset;
};
struct PackedBools {
    std::size_t count = 0;
    std::array<PackedBool, 4> at{};
};
inline constexpr std::array<PackedBools, kClassCount> kPackedBools = [] {
    std::array<PackedBools, kClassCount> all{};
    for (std::size_t c = 0; c < kClassCount; ++c) {
        if (kPackedBytes[c] == 0) continue;
        std::size_t offset = 0;
        for (std::size_t k = 0; k < kClasses[c].members.size(); ++k) {
            if (kClasses[c].members[k].type == MT::Bool) {
                if (all[c].count == all[c].at.size()) throw "a saved class has more booleans than kept here";
                all[c].at[all[c].count++] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(offset)};
            }
            offset += primitiveBytes(kClasses[c].members[k].type);
        }
    }
    return all;
}();

// How a member's kind is written in a class record: its binary type, and the
// primitive type that follows for the primitive kinds (0 for none).
constexpr BinaryType binaryType(MT t) {
    switch (t) {
        case MT::Str:
            return kString;
        case MT::List:
            return kSystemClass;
        case MT::Ref:
            return kClass;
        case MT::Items:
            return kPrimitiveArray;
        default:
            return kPrimitive;
    }
}
constexpr std::uint8_t primitiveType(MT t) {
    switch (t) {
        case MT::I32:
        case MT::Items:
            return kInt32;
        case MT::I64:
            return kInt64;
        case MT::F32:
            return kSingle;
        case MT::Bool:
            return kBoolean;
        default:
            return 0;
    }
}

inline constexpr std::int32_t kLibraryId = 2;

// The capacity a .NET List<int> grown by single additions has at this size.
inline int capacityOf(std::size_t size) {
    if (size == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    // Past 2^30 the .NET list stops doubling at the largest array it allows.
    return static_cast<int>(std::min<std::size_t>(capacity, std::max<std::size_t>(size, 0x7FEFFFFF)));
}

// What follows a class record's id when it gives its layout: the class name,
// the member count, names, binary types and type information, and (for the
// game's classes) the library. The same for every stream, so it is laid out
// once; the readers compare a layout with it in one go.
struct LayoutBytes {
    std::vector<std::uint8_t> all;
    std::size_t tail = 0;  // where the part after the class name begins
};
const LayoutBytes& layoutBytes(Cls c);

// The bytes every stream of ours begins with: the header and the library.
std::span<const std::uint8_t> headerBytes();

// The tables a thread keeps from one encode or decode to the next, emptied;
// storage beyond what a large save needs is given back.
template <class V>
void trimScratch(V& v) {
    static constexpr std::size_t kKeepBytes = 256u << 10;
    v.clear();
    if (v.capacity() * sizeof(v[0]) > kKeepBytes) V().swap(v);
}

}  // namespace Core::Utilities::Nrbf::detail
