// MS-NRBF writer and reader for the progress record.
//
// Sections: the record kinds and the classes' layouts; the writer; the reader
// of any order (pass 1 reads every record into a flat table, pass 2 builds the
// record from the root, checking every reference against the layout); the
// reader of our own order (one pass straight into the record, for the streams
// laid out as the writer lays them out: every save the game and .NET write).
#include "progress/save/NrbfCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "progress/save/SaveLayout.h"

namespace Core::Utilities::Nrbf {

namespace {

// --- Record kinds and layouts -------------------------------------------------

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
constexpr Cls kIntList = static_cast<Cls>(Classes::size);
constexpr std::size_t kClassCount = Classes::size + 1;
constexpr Cls kNoClass = static_cast<Cls>(kClassCount);
template <class T>
constexpr Cls clsOf = static_cast<Cls>(Classes::indexOf<T>());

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
constexpr auto kMembersOf = std::apply(
    [](const auto&... m) {
        return std::array<MemberDef, sizeof...(m)>{defOf<typename std::remove_cvref_t<decltype(m)>::Field>(m.name)...};
    },
    SaveLayout::Of<T>::members);

constexpr MemberDef kIntListMembers[] = {
    {"_items", MT::Items, {}, false}, {"_size", MT::I32, {}, false}, {"_version", MT::I32, {}, false}};

constexpr std::array<ClassDef, kClassCount> kClasses = [] {
    std::array<ClassDef, kClassCount> all{};
    Classes::forEach([&](auto t) {
        using T = typename decltype(t)::type;
        all[clsOf<T>] = {SaveLayout::Of<T>::name, false, kMembersOf<T>};
    });
    all[kIntList] = {kIntListName, true, kIntListMembers};
    return all;
}();

// The classes some member holds arrays of.
constexpr std::array<bool, kClassCount> kArrayElements = [] {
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

const ClassDef& def(Cls c) { return kClasses[c]; }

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
constexpr std::array<std::size_t, kClassCount> kPackedBytes = [] {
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
constexpr bool kPacked = kPackedBytes[clsOf<T>] > 0;
// The booleans of those classes: member index and byte offset, which must hold 0 or 1.
struct PackedBool {
    std::uint8_t member, offset;
};
struct PackedBools {
    std::size_t count = 0;
    std::array<PackedBool, 4> at{};
};
constexpr std::array<PackedBools, kClassCount> kPackedBools = [] {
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

constexpr std::int32_t kLibraryId = 2;

// --- Writer -------------------------------------------------------------------

// The tables a thread keeps from one encode or decode to the next, emptied;
// storage beyond what a large save needs is given back.
template <class V>
void trimScratch(V& v) {
    static constexpr std::size_t kKeepBytes = 256u << 10;
    v.clear();
    if (v.capacity() * sizeof(v[0]) > kKeepBytes) V().swap(v);
}

// Bytes written through a pointer the writing code holds (in a register, as a
// local): room for them is made first, so each value is a copy, and the
// pointer is not read back from memory after every byte it stores.
class Cursor {
public:
    explicit Cursor(std::uint8_t* p) : p_(p) {}
    std::uint8_t* end() const { return p_; }

    void u8(std::uint8_t v) { *p_++ = v; }
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap32(u);
        std::memcpy(p_, &u, 4);  // little-endian, one store
        p_ += 4;
    }
    void i64(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        i32(static_cast<std::int32_t>(static_cast<std::uint32_t>(u)));
        i32(static_cast<std::int32_t>(static_cast<std::uint32_t>(u >> 32)));
    }
    void f32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        i32(static_cast<std::int32_t>(u));
    }
    // A length-prefixed string of a and b written one after the other.
    void str(std::string_view a, std::string_view b = {}) {
        std::size_t n = a.size() + b.size();
        do {
            std::uint8_t byte = n & 0x7F;
            n >>= 7;
            u8(n ? (byte | 0x80) : byte);
        } while (n);
        if (!a.empty()) std::memcpy(p_, a.data(), a.size());
        p_ += a.size();
        if (!b.empty()) std::memcpy(p_, b.data(), b.size());
        p_ += b.size();
    }
    // The most bytes str() writes for a text of n bytes.
    static constexpr std::size_t strBound(std::size_t n) { return n + 5; }

    void bytes(std::span<const std::uint8_t> b) {
        if (!b.empty()) std::memcpy(p_, b.data(), b.size());
        p_ += b.size();
    }
    // The values as Int32s, then that many zeros.
    void ints(std::span<const int> v, std::size_t zeros) {
        if constexpr (std::endian::native == std::endian::little) {
            if (!v.empty()) std::memcpy(p_, v.data(), 4 * v.size());
            p_ += 4 * v.size();
        } else {
            for (int x : v) i32(x);
        }
        std::memset(p_, 0, 4 * zeros);
        p_ += 4 * zeros;
    }

private:
    std::uint8_t* p_;
};

// Bytes appended to out: room is made in steps (out's size runs ahead of what
// is written) and trimmed when done. Code that writes much takes a Cursor over
// room for at most `bound` bytes and commits where it ended.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out), data_(out.data()), size_(out.size()), n_(out.size()) {}
    ~Writer() { out_.resize(n_); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    Cursor cursor(std::size_t bound) {
        if (size_ - n_ < bound) [[unlikely]]
            grow(bound);
        return Cursor(data_ + n_);
    }
    void commit(const Cursor& c) { n_ = static_cast<std::size_t>(c.end() - data_); }

    void u8(std::uint8_t v) {
        write(1, [&](Cursor& c) { c.u8(v); });
    }
    void i32(std::int32_t v) {
        write(4, [&](Cursor& c) { c.i32(v); });
    }
    void str(std::string_view a, std::string_view b = {}) {
        write(Cursor::strBound(a.size() + b.size()), [&](Cursor& c) { c.str(a, b); });
    }

private:
    template <class F>
    void write(std::size_t bound, F&& f) {
        Cursor c = cursor(bound);
        f(c);
        commit(c);
    }
    [[gnu::noinline]] void grow(std::size_t k) {
        out_.resize(n_ + std::max<std::size_t>(k, 1024));
        data_ = out_.data();
        size_ = out_.size();
    }

    std::vector<std::uint8_t>& out_;
    std::uint8_t* data_;  // out_'s bytes and size, as last grown
    std::size_t size_;
    std::size_t n_;  // bytes written
};

// What follows a class record's id when it gives its layout: the class name,
// the member count, names, binary types and type information, and (for the
// game's classes) the library. The same for every stream, so it is laid out
// once; the reader compares a layout with it in one go.
struct LayoutBytes {
    std::vector<std::uint8_t> all;
    std::size_t tail = 0;  // where the part after the class name begins
};

LayoutBytes makeLayoutBytes(Cls c) {
    LayoutBytes out;
    const ClassDef& cd = def(c);
    {
        Writer w(out.all);
        w.str(cd.name);
    }
    out.tail = out.all.size();
    Writer w(out.all);
    w.i32(static_cast<std::int32_t>(cd.members.size()));
    for (const auto& m : cd.members) w.str(m.name);
    for (const auto& m : cd.members) w.u8(binaryType(m.type));
    for (const auto& m : cd.members) {
        if (const std::uint8_t p = primitiveType(m.type)) {
            w.u8(p);
        } else if (m.type == MT::List) {
            w.str(kIntListName);
        } else if (m.type == MT::Ref) {
            w.str(m.typeName, m.array ? "[]" : "");
            w.i32(kLibraryId);
        }
    }
    if (!cd.system) w.i32(kLibraryId);
    return out;
}

const LayoutBytes& layoutBytes(Cls c) {
    static const std::array<LayoutBytes, kClassCount> all = [] {
        std::array<LayoutBytes, kClassCount> a;
        for (std::size_t k = 0; k < kClassCount; ++k) a[k] = makeLayoutBytes(static_cast<Cls>(k));
        return a;
    }();
    return all[c];
}

class GraphWriter {
public:
    explicit GraphWriter(std::vector<std::uint8_t>& out) : w_(out) { queue_.clear(); }
    ~GraphWriter() { trimScratch(queue_); }
    GraphWriter(const GraphWriter&) = delete;
    GraphWriter& operator=(const GraphWriter&) = delete;

    void run(const SavedGameData& d) {
        w_.u8(kHeader);
        w_.i32(1);   // root id
        w_.i32(-1);  // header id
        w_.i32(1);   // version 1.0
        w_.i32(0);
        w_.u8(kBinaryLibrary);
        w_.i32(kLibraryId);
        w_.str(kLibraryName);
        object(1, d);
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const Pending job = queue_[i];  // copy: writing may grow the queue
            job.write(*this, job.id, job.p);
        }
        w_.u8(kMessageEnd);
    }

private:
    // An object whose reference is written, to be written itself in turn.
    struct Pending {
        std::int32_t id = 0;
        void (*write)(GraphWriter&, std::int32_t, const void*) = nullptr;
        const void* p = nullptr;
    };
    template <class T>
    static void writeObject(GraphWriter& g, std::int32_t id, const void* p) {
        g.object(id, *static_cast<const T*>(p));
    }
    template <class T>
    static void writeArray(GraphWriter& g, std::int32_t id, const void* p) {
        g.array(id, *static_cast<const std::vector<std::optional<T>>*>(p));
    }
    static void writeList(GraphWriter& g, std::int32_t id, const void* p) {
        g.list(id, *static_cast<const std::vector<int>*>(p));
    }
    static void writeItems(GraphWriter& g, std::int32_t id, const void* p) {
        g.items(id, *static_cast<const std::vector<int>*>(p));
    }

    // A reference: 5 bytes.
    void refTo(Cursor& c, const void* p, void (*write)(GraphWriter&, std::int32_t, const void*)) {
        const std::int32_t id = nextId_++;
        queue(id, write, p);
        c.u8(kMemberReference);
        c.i32(id);
    }
    // Made in place: a job built aside and copied in is read back wider than
    // its parts were written, which stalls every reference.
    void queue(std::int32_t id, void (*write)(GraphWriter&, std::int32_t, const void*), const void* p) {
        Pending& job = queue_.emplace_back();
        job.id = id;
        job.write = write;
        job.p = p;
    }

    // The most bytes a member's value takes.
    static constexpr std::size_t boundOf(int) { return 4; }
    static constexpr std::size_t boundOf(std::int64_t) { return 8; }
    static constexpr std::size_t boundOf(float) { return 4; }
    static constexpr std::size_t boundOf(bool) { return 1; }
    static std::size_t boundOf(const std::optional<std::string>& s) { return s ? 5 + Cursor::strBound(s->size()) : 1; }
    template <class F>
    static constexpr std::size_t boundOf(const F&) {
        return 5;  // a reference or a null
    }

    // A member's value, by the kind its type gives.
    void value(Cursor& c, int v) { c.i32(v); }
    void value(Cursor& c, std::int64_t v) { c.i64(v); }
    void value(Cursor& c, float v) { c.f32(v); }
    void value(Cursor& c, bool v) { c.u8(v ? 1 : 0); }
    void value(Cursor& c, const std::optional<std::string>& s) {
        if (!s) return c.u8(kObjectNull);
        c.u8(kBinaryObjectString);
        c.i32(nextId_++);
        c.str(*s);
    }
    void value(Cursor& c, const std::optional<std::vector<int>>& list) {
        if (!list) return c.u8(kObjectNull);
        refTo(c, &*list, &writeList);
    }
    template <SavedClass T>
    void value(Cursor& c, const std::optional<T>& o) {
        if (!o) return c.u8(kObjectNull);
        refTo(c, &*o, &writeObject<T>);
    }
    template <class T>
    void value(Cursor& c, const SavedArray<T>& a) {
        if (!a) return c.u8(kObjectNull);
        refTo(c, &*a, &writeArray<T>);
    }

    template <SavedClass T>
    void object(std::int32_t id, const T& v) {
        std::size_t bound = headerBound(clsOf<T>);
        SaveLayout::forEachMember<T>([&](const auto& m) { bound += boundOf(v.*m.field); });
        Cursor c = w_.cursor(bound);
        classHeader(c, clsOf<T>, id);
        SaveLayout::forEachMember<T>([&](const auto& m) { value(c, v.*m.field); });
        w_.commit(c);
    }

    // A class record's header: its layout the first time, else the id that gave it.
    static std::size_t headerBound(Cls c) { return 9 + layoutBytes(c).all.size(); }
    void classHeader(Cursor& out, Cls c, std::int32_t id) {
        auto& meta = metadata_[c];
        if (meta) {
            out.u8(kClassWithId);
            out.i32(id);
            out.i32(meta);
            return;
        }
        meta = id;
        out.u8(def(c).system ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
        out.i32(id);
        out.bytes(layoutBytes(c).all);
    }

    template <class T>
    void array(std::int32_t id, const std::vector<std::optional<T>>& v) {
        constexpr std::string_view name = SaveLayout::Of<T>::name;
        // Each entry, or run of nulls, takes at most 5 bytes.
        Cursor c = w_.cursor(15 + Cursor::strBound(name.size()) + 4 + 5 * v.size());
        c.u8(kBinaryArray);
        c.i32(id);
        c.u8(0);  // single-dimension, zero-based
        c.i32(1);
        c.i32(static_cast<std::int32_t>(v.size()));
        c.u8(kClass);
        c.str(name);
        c.i32(kLibraryId);
        std::size_t nulls = 0;
        auto flush = [&] {
            if (nulls == 1) {
                c.u8(kObjectNull);
            } else if (nulls > 1 && nulls < 256) {
                c.u8(kObjectNullMultiple256);
                c.u8(static_cast<std::uint8_t>(nulls));
            } else if (nulls >= 256) {
                c.u8(kObjectNullMultiple);
                c.i32(static_cast<std::int32_t>(nulls));
            }
            nulls = 0;
        };
        for (const auto& e : v) {
            if (!e) {
                ++nulls;
                continue;
            }
            flush();
            refTo(c, &*e, &writeObject<T>);
        }
        flush();
        w_.commit(c);
    }

    void list(std::int32_t id, const std::vector<int>& v) {
        Cursor c = w_.cursor(headerBound(kIntList) + 5 + 8);
        classHeader(c, kIntList, id);
        // An empty list holds the one shared empty array, as .NET's does.
        if (v.empty()) {
            if (!emptyItems_) {
                emptyItems_ = nextId_++;
                queue(emptyItems_, &writeItems, &v);
            }
            c.u8(kMemberReference);
            c.i32(emptyItems_);
        } else {
            refTo(c, &v, &writeItems);
        }
        c.i32(static_cast<std::int32_t>(v.size()));
        c.i32(static_cast<std::int32_t>(v.size()));  // one change per entry added
        w_.commit(c);
    }

    void items(std::int32_t id, const std::vector<int>& v) {
        const int capacity = listCapacity(v.size());
        Cursor c = w_.cursor(10 + 4 * static_cast<std::size_t>(capacity));
        c.u8(kArraySinglePrimitive);
        c.i32(id);
        c.i32(capacity);
        c.u8(kInt32);
        c.ints(v, static_cast<std::size_t>(capacity) - v.size());
        w_.commit(c);
    }

    // The queue of each thread, kept from one encode to the next.
    static std::vector<Pending>& queueOfThisThread() {
        thread_local std::vector<Pending> queue;
        return queue;
    }

    Writer w_;
    std::vector<Pending>& queue_ = queueOfThisThread();
    std::int32_t nextId_ = 3;  // 1 is the root, 2 the library
    std::int32_t emptyItems_ = 0;
    std::array<std::int32_t, kClassCount> metadata_{};
};

// --- Reader, pass 1: records ----------------------------------------------------

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class VT : std::uint8_t { Int, Float, Null, Ref };
// Trivial, so a class's slots are made zeroed in one go (VT::Int 0).
struct Value {
    std::int64_t i;  // Int: the number; Ref: the id
    float f;
    VT tag;
};
static_assert(std::is_trivial_v<Value> && VT::Int == VT{});

enum class Kind : std::uint8_t { Library, Class, Array, Ints, String };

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

bool validUtf8(const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        // Names are ASCII: eight bytes at a time while they are.
        if (n - i >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            if (!(w & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        const std::uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF)
            len = 2, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4, cp = c & 0x07;
        else
            return false;
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// The reader's tables, kept by each thread from one decode to the next so a
// warm decode allocates only the record it returns; storage beyond what a
// large save needs is given back after each decode.
struct Scratch {
    std::vector<std::uint32_t> dense;
    std::vector<std::pair<std::int32_t, Cls>> metadata;
    std::vector<Obj> objs;
    std::vector<Value> values;
    std::vector<std::int32_t> ints;

    static Scratch& mine() {
        thread_local Scratch s;
        return s;
    }
    void reset() {
        trimScratch(dense);
        trimScratch(metadata);
        trimScratch(objs);
        trimScratch(values);
        trimScratch(ints);
    }
};

class Reader {
public:
    // What the reader may keep, in bytes: a small multiple of the input, so a
    // record that claims more than its bytes can hold (a run of nulls costs
    // five bytes for any count) is refused before it is allocated.
    static constexpr std::size_t kBudgetPerInputByte = 3;
    static constexpr std::size_t kBudgetFloor = 64u << 10;
    explicit Reader(std::span<const std::uint8_t> b) : b_(b), budget_(kBudgetPerInputByte * b.size() + kBudgetFloor) {
        scratch_.reset();
    }
    ~Reader() { scratch_.reset(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    SavedGameData run() {
        if (b_.empty()) fail("the stream is empty");
        if (b_.size() > kMaxStreamBytes)
            fail("the stream is larger than " + std::to_string(kMaxStreamBytes) + " bytes");
        if (u8() != kHeader) failAt(0, "the stream does not begin with a serialization header");
        rootId_ = i32();
        i32();  // header id: only remoting headers use it
        const std::int32_t major = i32(), minor = i32();
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        if (rootId_ <= 0) fail("root id " + std::to_string(rootId_) + " is not a valid object id");
        denseLimit_ = std::min<std::size_t>(b_.size() / 4 + 64, 1u << 16);
        dense_.resize(std::min<std::size_t>(denseLimit_, 128));  // zeros: no object
        objs_.reserve(128);
        values_.reserve(256);
        ints_.reserve(std::min<std::size_t>(b_.size() / 4, 1024));  // a full record's lists, in one go
        metadata_.reserve(16);
        records();
        return build();
    }

private:
    [[noreturn]] void fail(const std::string& why) const { failAt(pos_, why); }
    [[noreturn]] void failAt(std::size_t at, const std::string& why) const {
        throw Failure(why + " (at byte " + std::to_string(at) + ")");
    }
    // A refusal naming an object by its id, its text made only when thrown
    // (out of the way of the paths every object takes).
    [[noreturn, gnu::cold, gnu::noinline]] void failId(std::size_t at, std::string_view before, std::int64_t id,
                                                       std::string_view after, std::string_view more = {}) const {
        failAt(at, std::string(before) + std::to_string(id) + std::string(after) + std::string(more));
    }

    std::size_t left() const { return b_.size() - pos_; }
    void need(std::size_t n) const {
        if (left() < n) fail("the stream ends in the middle of a record");
    }
    std::uint8_t u8() {
        need(1);
        return b_[pos_++];
    }
    std::int32_t i32() {
        need(4);
        std::uint32_t u;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&u, b_.data() + pos_, 4);
        } else {
            u = std::uint32_t(b_[pos_]) | std::uint32_t(b_[pos_ + 1]) << 8 | std::uint32_t(b_[pos_ + 2]) << 16 |
                std::uint32_t(b_[pos_ + 3]) << 24;
        }
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    std::int64_t i64() {
        const std::uint32_t lo = static_cast<std::uint32_t>(i32());
        const std::uint32_t hi = static_cast<std::uint32_t>(i32());
        return static_cast<std::int64_t>(std::uint64_t(hi) << 32 | lo);
    }
    // Where a length-prefixed string's bytes are, checked to be in the stream
    // but not yet read: the position stays at its first byte.
    std::pair<std::size_t, std::size_t> strPlace() {
        std::uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            if (shift == 35) fail("a string length runs over five bytes");
            const std::uint8_t b = u8();
            if (shift == 28 && b > 0x07) fail("a string length is negative or beyond 2^31");
            n |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (n > left()) fail("a string of " + std::to_string(n) + " bytes runs past the end of the stream");
        return {pos_, n};
    }
    // A length-prefixed UTF-8 string, checked; returns where its bytes begin.
    std::pair<std::size_t, std::size_t> str() {
        const auto s = strPlace();
        if (!validUtf8(b_.data() + pos_, s.second)) fail("a string is not valid UTF-8");
        pos_ += s.second;
        return s;
    }
    // A string that names one of the record's classes: the name's index when
    // match(name) finds it (our names are ASCII, so it is valid UTF-8), else
    // kNoClass once the string is checked as any other.
    template <class Match>
    Cls className(std::string_view& name, Match match) {
        const auto s = strPlace();
        name = view(s);
        const Cls c = match(name);
        if (c == kNoClass && !validUtf8(b_.data() + pos_, s.second)) fail("a string is not valid UTF-8");
        pos_ += s.second;
        return c;
    }
    std::string_view view(std::pair<std::size_t, std::size_t> s) const {
        return {reinterpret_cast<const char*>(b_.data()) + s.first, s.second};
    }
    void spend(std::size_t n) {
        if (n > budget_) fail("the stream describes more data than its size can hold");
        budget_ -= n;
    }

    // Ids are looked up in a flat table when small (as every formatter writes
    // them: one per record), in a map otherwise.
    static constexpr std::uint32_t kNoObject = 0xFFFFFFFFu;
    static constexpr std::size_t kMapEntryBytes = 64;  // what a node of sparse_ costs, about
    std::uint32_t* slot(std::int32_t id) {
        if (static_cast<std::size_t>(id) < denseLimit_)
            return static_cast<std::size_t>(id) < dense_.size() ? &dense_[static_cast<std::size_t>(id)] : nullptr;
        auto it = sparse_.find(id);
        return it == sparse_.end() ? nullptr : &it->second;
    }
    std::uint32_t indexOf(std::int32_t id) {
        if (id <= 0) return kNoObject;
        const std::uint32_t* s = slot(id);
        return s ? *s - 1 : kNoObject;  // kept as index + 1: 0 (no object) comes out as kNoObject
    }

    // Notes object id, made in place (an object built elsewhere and copied in
    // would be read back before its parts are written: a stall per object).
    std::uint32_t add(std::int32_t id, Kind kind, Cls cls, std::uint32_t first, std::uint32_t count,
                      std::size_t offset) {
        if (id <= 0) failId(offset, "object id ", id, " is not a valid id");
        const auto index = static_cast<std::uint32_t>(objs_.size());
        bool fresh;
        if (static_cast<std::size_t>(id) < denseLimit_) {
            const auto need = static_cast<std::size_t>(id) + 1;
            if (need > dense_.size()) dense_.resize(std::min(denseLimit_, std::max(need, 2 * dense_.size())));
            fresh = dense_[static_cast<std::size_t>(id)] == 0;
            if (fresh) dense_[static_cast<std::size_t>(id)] = index + 1;
        } else {
            fresh = sparse_.emplace(id, index + 1).second;
        }
        if (!fresh) failId(offset, "object id ", id, " is used twice");
        spend(sizeof(Obj) + (static_cast<std::size_t>(id) < denseLimit_ ? 0 : kMapEntryBytes));
        Obj& o = objs_.emplace_back();
        o.kind = kind;
        o.cls = cls;
        o.first = first;
        o.count = count;
        o.offset = offset;
        o.id = id;
        return index;
    }

    void records() {
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t kind = u8();
            switch (kind) {
                case kBinaryLibrary: {
                    const std::int32_t id = i32();
                    str();
                    add(id, Kind::Library, kNoClass, 0, 0, at);
                    break;
                }
                case kClassWithMembersAndTypes:
                    classRecord(at, false);
                    break;
                case kSystemClassWithMembersAndTypes:
                    classRecord(at, true);
                    break;
                case kClassWithId: {
                    const std::int32_t id = i32();
                    const std::int32_t metaId = i32();
                    // Objects of a class come in runs: the layout of the last one first.
                    const Cls* layout = nullptr;
                    if (lastLayout_ < metadata_.size() && metadata_[lastLayout_].first == metaId) {
                        layout = &metadata_[lastLayout_].second;
                    } else {
                        for (std::size_t k = 0; k < metadata_.size(); ++k) {
                            if (metadata_[k].first == metaId) {
                                layout = &metadata_[k].second;
                                lastLayout_ = k;
                                break;
                            }
                        }
                    }
                    if (!layout)
                        failAt(at, "object " + std::to_string(id) + " refers to class layout " +
                                       std::to_string(metaId) + ", which no earlier record gives");
                    values(at, id, *layout);
                    break;
                }
                case kBinaryArray:
                    arrayRecord(at);
                    break;
                case kArraySinglePrimitive: {
                    const std::int32_t id = i32();
                    const std::int32_t length = i32();
                    if (length < 0) failAt(at, "array " + std::to_string(id) + " has a negative length");
                    if (u8() != kInt32) failAt(at, "array " + std::to_string(id) + " is not an array of Int32");
                    const auto n = static_cast<std::size_t>(length);
                    if (n > left() / 4)
                        failAt(at, "array " + std::to_string(id) + " of " + std::to_string(n) +
                                       " integers runs past the end of the stream");
                    spend(n * sizeof(std::int32_t));
                    const auto first = static_cast<std::uint32_t>(ints_.size());
                    ints_.resize(ints_.size() + n);
                    // n x 4 bytes are there (checked above): read them in one go.
                    if constexpr (std::endian::native == std::endian::little) {
                        if (n) std::memcpy(ints_.data() + first, b_.data() + pos_, 4 * n);
                        pos_ += 4 * n;
                    } else {
                        for (std::size_t k = 0; k < n; ++k) ints_[first + k] = i32();
                    }
                    add(id, Kind::Ints, kNoClass, first, static_cast<std::uint32_t>(n), at);
                    break;
                }
                case kMessageEnd:
                    if (left() != 0) fail(std::to_string(left()) + " bytes follow the end of the stream");
                    return;
                default:
                    failAt(at, "record kind " + std::to_string(kind) + " is not expected here");
            }
        }
    }

    void classRecord(std::size_t at, bool system) {
        const std::int32_t id = i32();
        std::string_view name;
        const Cls cls = className(name, [system](std::string_view n) {
            for (std::size_t c = 0; c < kClassCount; ++c)
                if (kClasses[c].system == system && kClasses[c].name == n) return static_cast<Cls>(c);
            return kNoClass;
        });
        if (cls == kNoClass) failAt(at, "class \"" + std::string(name.substr(0, 200)) + "\" is not part of the record");
        // The layout as we write it (and .NET does) is the same bytes every time.
        const LayoutBytes& layout = layoutBytes(cls);
        const std::span<const std::uint8_t> tail(layout.all.data() + layout.tail, layout.all.size() - layout.tail);
        if (left() >= tail.size() && std::memcmp(b_.data() + pos_, tail.data(), tail.size()) == 0) {
            pos_ += tail.size();
            if (!system) library(at, kLibraryId);
        } else {
            checkLayout(at, cls, system);
        }
        for (const auto& m : metadata_)
            if (m.first == id) failAt(at, "object id " + std::to_string(id) + " is used twice");
        if (metadata_.size() >= 64) failAt(at, "too many class layouts");
        metadata_.emplace_back(id, cls);
        values(at, id, cls);
    }

    // A layout other than ours, member by member: what differs is named.
    void checkLayout(std::size_t at, Cls cls, bool system) {
        const ClassDef& cd = def(cls);
        const std::int32_t count = i32();
        if (count != static_cast<std::int32_t>(cd.members.size()))
            failAt(at, std::string(cd.name) + " has " + std::to_string(count) + " members, not " +
                           std::to_string(cd.members.size()));
        for (const auto& m : cd.members)
            if (view(str()) != m.name)
                failAt(at, std::string(cd.name) + ": member " + std::string(m.name) + " expected");
        for (const auto& m : cd.members)
            if (u8() != binaryType(m.type))
                failAt(at, std::string(cd.name) + "." + std::string(m.name) + " has the wrong member type");
        for (const auto& m : cd.members) {
            auto wrong = [&] {
                failAt(at, std::string(cd.name) + "." + std::string(m.name) + " has the wrong type information");
            };
            if (const std::uint8_t p = primitiveType(m.type)) {
                if (u8() != p) wrong();
            } else if (m.type == MT::List) {
                if (view(str()) != kIntListName) wrong();
            } else if (m.type == MT::Ref) {
                const std::string_view t = view(str());
                const bool named =
                    m.array ? t.size() == m.typeName.size() + 2 && t.starts_with(m.typeName) && t.ends_with("[]")
                            : t == m.typeName;
                if (!named) wrong();
                library(at, i32());
            }
        }
        if (!system) library(at, i32());
    }

    void library(std::size_t at, std::int32_t id) {
        const std::uint32_t index = indexOf(id);
        if (index == kNoObject || objs_[index].kind != Kind::Library)
            failAt(at, "library " + std::to_string(id) + " is not defined before its use");
    }

    // One member's value, its kind known when compiled.
    template <MT type>
    void value(Value& v, const ClassDef& cd, const MemberDef& m) {
        if constexpr (type == MT::I32) {
            v.i = i32();
        } else if constexpr (type == MT::I64) {
            v.i = i64();
        } else if constexpr (type == MT::F32) {
            const std::uint32_t u = static_cast<std::uint32_t>(i32());
            std::memcpy(&v.f, &u, 4);
            v.tag = VT::Float;
        } else if constexpr (type == MT::Bool) {
            const std::uint8_t b = u8();
            if (b > 1) fail(std::string(cd.name) + "." + std::string(m.name) + " is not a boolean");
            v.i = b;
        } else {
            const std::size_t vat = pos_;
            const std::uint8_t r = u8();
            if (r == kObjectNull) {
                v.tag = VT::Null;
            } else if (r == kMemberReference) {
                v.tag = VT::Ref;
                v.i = i32();
            } else if (type == MT::Str && r == kBinaryObjectString) {
                const std::int32_t sid = i32();
                const auto s = str();
                add(sid, Kind::String, kNoClass, static_cast<std::uint32_t>(s.first),
                    static_cast<std::uint32_t>(s.second), vat);
                v.tag = VT::Ref;
                v.i = sid;
            } else {
                failAt(vat, "record kind " + std::to_string(r) + " is not expected as the value of " +
                                std::string(cd.name) + "." + std::string(m.name));
            }
        }
    }

    // Every member of class c in order, each read as its kind says.
    template <Cls c, std::size_t... k>
    void membersOf(Value* slot, std::index_sequence<k...>) {
        const ClassDef& cd = kClasses[c];
        (value<kClasses[c].members[k].type>(slot[k], cd, cd.members[k]), ...);
    }
    template <Cls c>
    void membersOf(Value* slot) {
        membersOf<c>(slot, std::make_index_sequence<kClasses[c].members.size()>{});
    }
    using MembersReader = void (Reader::*)(Value*);
    template <std::size_t... c>
    static constexpr std::array<MembersReader, kClassCount> readersOf(std::index_sequence<c...>) {
        return {&Reader::membersOf<static_cast<Cls>(c)>...};
    }

    void values(std::size_t at, std::int32_t id, Cls cls) {
        const ClassDef& cd = def(cls);
        // A class of primitives whose bytes are all there is checked in place
        // (its booleans) and read from the input when the record is built. It
        // is charged as if kept as values, so the same streams fit the budget.
        if (const std::size_t bytes = kPackedBytes[cls]; bytes > 0 && left() >= bytes) {
            spend(cd.members.size() * sizeof(Value));
            const std::size_t first = pos_;
            const PackedBools& bools = kPackedBools[cls];
            for (std::size_t k = 0; k < bools.count; ++k) {
                if (b_[first + bools.at[k].offset] > 1) {
                    pos_ = first + bools.at[k].offset + 1;
                    fail(std::string(cd.name) + "." + std::string(cd.members[bools.at[k].member].name) +
                         " is not a boolean");
                }
            }
            pos_ += bytes;
            const std::uint32_t index = add(id, Kind::Class, cls, static_cast<std::uint32_t>(first),
                                            static_cast<std::uint32_t>(cd.members.size()), at);
            objs_[index].packed = true;
            return;
        }
        const auto first = static_cast<std::uint32_t>(values_.size());
        spend(cd.members.size() * sizeof(Value));
        // Zeroed slots one by one: resize() writes its first value by parts and
        // copies it whole into the others, a stall for every class object.
        for (std::size_t k = 0; k < cd.members.size(); ++k) values_.push_back(Value{0, 0.0f, VT::Int});
        static constexpr std::array<MembersReader, kClassCount> readers =
            readersOf(std::make_index_sequence<kClassCount>{});
        (this->*readers[cls])(values_.data() + first);
        add(id, Kind::Class, cls, first, static_cast<std::uint32_t>(cd.members.size()), at);
    }

    void arrayRecord(std::size_t at) {
        const std::int32_t id = i32();
        if (u8() != 0) failAt(at, "array " + std::to_string(id) + " is not a single-dimension array");
        if (i32() != 1) failAt(at, "array " + std::to_string(id) + " does not have rank 1");
        const std::int32_t length = i32();
        if (length < 0) failAt(at, "array " + std::to_string(id) + " has a negative length");
        if (u8() != kClass) failAt(at, "array " + std::to_string(id) + " is not an array of the record's classes");
        std::string_view name;
        const Cls elem = className(name, [](std::string_view n) {
            for (std::size_t c = 0; c < kClassCount; ++c)
                if (kArrayElements[c] && def(static_cast<Cls>(c)).name == n) return static_cast<Cls>(c);
            return kNoClass;
        });
        if (elem == kNoClass)
            failAt(at, "array " + std::to_string(id) + " holds \"" + std::string(name.substr(0, 200)) +
                           "\", which is not part of the record");
        library(at, i32());
        const auto n = static_cast<std::size_t>(length);
        spend(n * sizeof(Value));
        const auto first = static_cast<std::uint32_t>(values_.size());
        std::size_t filled = 0;
        while (filled < n) {
            const std::size_t eat = pos_;
            const std::uint8_t r = u8();
            std::size_t nulls = 0;
            if (r == kMemberReference) {
                values_.push_back({i32(), 0.0f, VT::Ref});
                ++filled;
                continue;
            }
            if (r == kObjectNull)
                nulls = 1;
            else if (r == kObjectNullMultiple256)
                nulls = u8();
            else if (r == kObjectNullMultiple) {
                const std::int32_t c = i32();
                if (c < 0) failAt(eat, "a run of nulls has a negative count");
                nulls = static_cast<std::size_t>(c);
            } else {
                failAt(eat, "record kind " + std::to_string(r) + " is not expected as an entry of array " +
                                std::to_string(id));
            }
            if (nulls == 0 || nulls > n - filled)
                failAt(eat, "a run of nulls does not fit array " + std::to_string(id));
            values_.insert(values_.end(), nulls, Value{0, 0.0f, VT::Null});
            filled += nulls;
        }
        add(id, Kind::Array, elem, first, static_cast<std::uint32_t>(n), at);
    }

    // --- Reader, pass 2: the record from its root ----------------------------------

    Obj& lookup(std::int64_t id, std::size_t from) {
        const std::uint32_t index = indexOf(static_cast<std::int32_t>(id));
        if (index == kNoObject) failId(from, "reference to object ", id, ", which the stream lacks");
        return objs_[index];
    }

    // The class object a reference names, checked to be of class c.
    Obj& classObj(const Value& v, Cls c, std::size_t from) {
        Obj& o = lookup(v.i, from);
        if (o.state == 1) failId(o.offset, "object ", v.i, " refers back to itself (a cycle)");
        if (o.kind != Kind::Class || o.cls != c) failId(o.offset, "object ", v.i, " is not a ", def(c).name);
        return o;
    }

    const Value& at(const Obj& o, std::size_t k) const { return values_[o.first + k]; }
    static int asInt(const Value& v) { return static_cast<int>(v.i); }

    std::optional<std::vector<int>> intList(const Value& v, std::size_t from) {
        if (v.tag == VT::Null) return std::nullopt;
        Obj& list = classObj(v, kIntList, from);
        list.state = 2;
        const Value& items = at(list, 0);
        const int size = asInt(at(list, 1));
        if (items.tag == VT::Null) failAt(list.offset, "a list has no items array");
        Obj& arr = lookup(items.i, list.offset);
        if (arr.kind != Kind::Ints) failAt(list.offset, "a list's items are not an Int32 array");
        arr.state = 2;
        if (size < 0 || static_cast<std::uint32_t>(size) > arr.count)
            failAt(list.offset, "a list's size " + std::to_string(size) + " does not fit its " +
                                    std::to_string(arr.count) + " items");
        spend(static_cast<std::size_t>(size) * sizeof(int));
        return std::vector<int>(ints_.begin() + arr.first, ints_.begin() + arr.first + size);
    }

    // A member's field from its value, by the kind the field's type gives.
    void take(int& f, const Value& v, std::size_t, std::string_view) { f = asInt(v); }
    void take(std::int64_t& f, const Value& v, std::size_t, std::string_view) { f = v.i; }
    void take(float& f, const Value& v, std::size_t, std::string_view) { f = v.f; }
    void take(bool& f, const Value& v, std::size_t, std::string_view) { f = v.i != 0; }
    void take(std::optional<std::string>& f, const Value& v, std::size_t from, std::string_view name) {
        if (v.tag != VT::Ref) return;
        Obj& s = lookup(v.i, from);
        if (s.kind != Kind::String) failAt(from, std::string(name) + " is not a string");
        s.state = 2;
        spend(s.count);
        f = std::string(view({s.first, s.count}));
    }
    void take(std::optional<std::vector<int>>& f, const Value& v, std::size_t from, std::string_view) {
        f = intList(v, from);
    }
    template <SavedClass T>
    void take(std::optional<T>& f, const Value& v, std::size_t from, std::string_view) {
        if (v.tag == VT::Null) return;
        Obj& o = classObj(v, clsOf<T>, from);
        f = make<T>(o);
    }
    template <class T>
    void take(SavedArray<T>& f, const Value& v, std::size_t from, std::string_view) {
        if (v.tag == VT::Null) return;
        constexpr Cls c = clsOf<T>;
        Obj& a = lookup(v.i, from);
        if (a.state == 1) failId(a.offset, "object ", v.i, " refers back to itself (a cycle)");
        if (a.kind != Kind::Array || a.cls != c) failId(a.offset, "object ", v.i, " is not an array of ", def(c).name);
        a.state = 1;
        spend(a.count * sizeof(std::optional<T>));
        auto& out = f.emplace();
        out.reserve(a.count);
        for (std::uint32_t k = 0; k < a.count; ++k) {
            const Value& e = values_[a.first + k];
            if (e.tag == VT::Null) {
                out.emplace_back();
                continue;
            }
            out.emplace_back(make<T>(classObj(e, c, a.offset)));
        }
        a.state = 2;
    }

    // The record of a class object, every member taken in the layout's order.
    template <SavedClass T>
    T make(Obj& o) {
        o.state = 1;
        T out{};
        if constexpr (kPacked<T>) {
            if (o.packed) {
                const std::uint8_t* p = b_.data() + o.first;
                SaveLayout::forEachMember<T>([&](const auto& m) { p = unpack(out.*m.field, p); });
                o.state = 2;
                return out;
            }
        }
        std::size_t k = 0;
        SaveLayout::forEachMember<T>([&](const auto& m) { take(out.*m.field, at(o, k++), o.offset, m.name); });
        o.state = 2;
        return out;
    }
    // A primitive member from its little-endian bytes (checked in pass 1); returns what follows.
    template <class F>
    static const std::uint8_t* unpack(F& f, const std::uint8_t* p) {
        if constexpr (std::is_same_v<F, bool>) {
            f = *p != 0;
            return p + 1;
        } else {
            static_assert(std::is_same_v<F, int> || std::is_same_v<F, std::int64_t> || std::is_same_v<F, float>);
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&f, p, sizeof f);
            } else {
                std::uint8_t le[sizeof f];
                for (std::size_t k = 0; k < sizeof f; ++k) le[k] = p[sizeof f - 1 - k];
                std::memcpy(&f, le, sizeof f);
            }
            return p + sizeof f;
        }
    }

    SavedGameData build() {
        const std::uint32_t rootIndex = indexOf(rootId_);
        if (rootIndex == kNoObject) fail("the root object " + std::to_string(rootId_) + " is missing");
        Obj& root = objs_[rootIndex];
        if (root.kind != Kind::Class || root.cls != clsOf<SavedGameData>)
            failAt(root.offset, "the root object is not a " + std::string(SaveLayout::Of<SavedGameData>::name));
        SavedGameData d = make<SavedGameData>(root);
        for (std::size_t index = 0; index < objs_.size(); ++index) {
            const Obj& o = objs_[index];
            if (o.kind != Kind::Library && o.state != 2)
                failAt(o.offset, "object " + std::to_string(o.id) + " is not part of the record");
        }
        return d;
    }

    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
    std::size_t budget_;
    std::int32_t rootId_ = 0;
    std::size_t lastLayout_ = 0;  // the entry of metadata_ the last object of a known class used
    std::size_t denseLimit_ = 0;  // ids below it are in dense_
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;  // ids at or above denseLimit_ -> index into objs_ + 1
    Scratch& scratch_ = Scratch::mine();
    std::vector<std::uint32_t>& dense_ = scratch_.dense;  // id -> index into objs_ + 1 (0: none), grown as ids come
    std::vector<std::pair<std::int32_t, Cls>>& metadata_ = scratch_.metadata;  // class layouts by the id that gave them
    std::vector<Obj>& objs_ = scratch_.objs;
    std::vector<Value>& values_ = scratch_.values;
    std::vector<std::int32_t>& ints_ = scratch_.ints;
};

// --- Reader of our own order --------------------------------------------------------

// The stream as GraphWriter (and .NET's formatter) lays it out, read in one
// pass straight into the record: every byte is checked to be what the writer
// would write for the record read so far (the same ids in the same order, the
// layouts, the shortest length prefixes, maximal runs of nulls, the list
// capacities), so a stream it takes is exactly encode() of what it returns,
// which Reader decodes to the same record. It charges what Reader would charge
// to the same budget. A stream in any other shape, or one Reader would refuse,
// it leaves to Reader, which decodes the rest and names every refusal.
class InOrderReader {
public:
    struct NotInOrder {};

    explicit InOrderReader(std::span<const std::uint8_t> b)
        : b_(b),
          budget_(Reader::kBudgetPerInputByte * b.size() + Reader::kBudgetFloor),
          idLimit_(std::min<std::size_t>(b.size() / 4 + 64, 1u << 16)) {
        jobs_.clear();
    }
    ~InOrderReader() { trimScratch(jobs_); }
    InOrderReader(const InOrderReader&) = delete;
    InOrderReader& operator=(const InOrderReader&) = delete;

    // Throws NotInOrder for a stream of another shape.
    SavedGameData run() {
        if (b_.size() > kMaxStreamBytes) throw NotInOrder{};
        expect(header());
        charge(sizeof(Obj));  // the library
        SavedGameData d;
        object(1, d);
        for (std::size_t i = 0; i < jobs_.size(); ++i) {
            const Job job = jobs_[i];  // a copy: reading may add jobs
            job.read(*this, job.id, job.dest);
        }
        if (u8() != kMessageEnd || pos_ != b_.size() || charged_ > budget_) throw NotInOrder{};
        return d;
    }

private:
    struct Job {
        std::int32_t id = 0;
        void (*read)(InOrderReader&, std::int32_t, void*) = nullptr;
        void* dest = nullptr;
    };
    static std::vector<Job>& jobsOfThisThread() {
        thread_local std::vector<Job> jobs;
        return jobs;
    }

    // The bytes every stream of ours begins with: the header and the library.
    static std::span<const std::uint8_t> header() {
        static const std::vector<std::uint8_t> bytes = [] {
            std::vector<std::uint8_t> out;
            Writer w(out);
            w.u8(kHeader);
            w.i32(1);
            w.i32(-1);
            w.i32(1);
            w.i32(0);
            w.u8(kBinaryLibrary);
            w.i32(kLibraryId);
            w.str(kLibraryName);
            return out;
        }();
        return bytes;
    }

    void need(std::size_t n) const {
        if (b_.size() - pos_ < n) throw NotInOrder{};
    }
    void expect(std::span<const std::uint8_t> bytes) {
        need(bytes.size());
        if (std::memcmp(b_.data() + pos_, bytes.data(), bytes.size()) != 0) throw NotInOrder{};
        pos_ += bytes.size();
    }
    std::uint8_t u8() {
        need(1);
        return b_[pos_++];
    }
    std::int32_t i32() {
        need(4);
        std::uint32_t u;
        std::memcpy(&u, b_.data() + pos_, 4);
        if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap32(u);
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    void expectI32(std::int32_t v) {
        if (i32() != v) throw NotInOrder{};
    }
    void charge(std::size_t n) { charged_ += n; }

    // The next object id, as the writer gives them out.
    std::int32_t freshId() {
        const std::int32_t id = nextId_++;
        if (static_cast<std::size_t>(id) >= idLimit_) throw NotInOrder{};  // Reader would keep it in its map
        return id;
    }
    void queue(std::int32_t id, void (*read)(InOrderReader&, std::int32_t, void*), void* dest) {
        Job& job = jobs_.emplace_back();
        job.id = id;
        job.read = read;
        job.dest = dest;
    }
    // A member reference to the next id, its object read in turn.
    void refTo(void (*read)(InOrderReader&, std::int32_t, void*), void* dest) {
        const std::int32_t id = freshId();
        expectI32(id);
        queue(id, read, dest);
    }

    template <class T>
    static void readObject(InOrderReader& r, std::int32_t id, void* dest) {
        r.object(id, *static_cast<T*>(dest));
    }
    template <class T>
    static void readArray(InOrderReader& r, std::int32_t id, void* dest) {
        r.array(id, *static_cast<std::vector<std::optional<T>>*>(dest));
    }
    static void readList(InOrderReader& r, std::int32_t id, void* dest) {
        r.list(id, *static_cast<std::vector<int>*>(dest));
    }
    static void readItems(InOrderReader& r, std::int32_t id, void* dest) {
        r.items(id, *static_cast<std::vector<int>*>(dest));
    }

    // A member's value into its field, by the kind its type gives.
    void value(int& v) { v = i32(); }
    void value(std::int64_t& v) {
        const auto lo = static_cast<std::uint32_t>(i32());
        const auto hi = static_cast<std::uint32_t>(i32());
        v = static_cast<std::int64_t>(std::uint64_t(hi) << 32 | lo);
    }
    void value(float& v) {
        const auto u = static_cast<std::uint32_t>(i32());
        std::memcpy(&v, &u, 4);
    }
    void value(bool& v) {
        const std::uint8_t b = u8();
        if (b > 1) throw NotInOrder{};
        v = b == 1;
    }
    void value(std::optional<std::string>& s) {
        const std::uint8_t r = u8();
        if (r == kObjectNull) return;
        if (r != kBinaryObjectString) throw NotInOrder{};
        expectI32(freshId());
        charge(sizeof(Obj));
        const std::size_t n = length();
        need(n);
        const std::uint8_t* p = b_.data() + pos_;
        if (!validUtf8(p, n)) throw NotInOrder{};
        s.emplace(reinterpret_cast<const char*>(p), n);
        pos_ += n;
        charge(n);
    }
    void value(std::optional<std::vector<int>>& list) {
        const std::uint8_t r = u8();
        if (r == kObjectNull) return;
        if (r != kMemberReference) throw NotInOrder{};
        refTo(&readList, &list.emplace());
    }
    template <SavedClass T>
    void value(std::optional<T>& o) {
        const std::uint8_t r = u8();
        if (r == kObjectNull) return;
        if (r != kMemberReference) throw NotInOrder{};
        refTo(&readObject<T>, &o.emplace());
    }
    template <class T>
    void value(SavedArray<T>& a) {
        const std::uint8_t r = u8();
        if (r == kObjectNull) return;
        if (r != kMemberReference) throw NotInOrder{};
        refTo(&readArray<T>, &a.emplace());
    }

    // A string length as the writer writes it: the shortest 7-bit groups.
    std::size_t length() {
        std::size_t n = 0;
        for (int shift = 0;; shift += 7) {
            if (shift == 35) throw NotInOrder{};
            const std::uint8_t b = u8();
            n |= std::size_t(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                if (b == 0 && shift > 0) throw NotInOrder{};  // a longer prefix than needed
                break;
            }
        }
        if (n > 0x7FFFFFFF) throw NotInOrder{};
        return n;
    }

    template <SavedClass T>
    void object(std::int32_t id, T& v) {
        classHeader(clsOf<T>, id);
        charge(sizeof(Obj) + def(clsOf<T>).members.size() * sizeof(Value));
        SaveLayout::forEachMember<T>([&](const auto& m) { value(v.*m.field); });
    }

    void classHeader(Cls c, std::int32_t id) {
        auto& meta = metadata_[c];
        if (meta) {
            if (u8() != kClassWithId) throw NotInOrder{};
            expectI32(id);
            expectI32(meta);
            return;
        }
        meta = id;
        if (u8() != (def(c).system ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes)) throw NotInOrder{};
        expectI32(id);
        expect(layoutBytes(c).all);
    }

    template <class T>
    void array(std::int32_t id, std::vector<std::optional<T>>& out) {
        if (u8() != kBinaryArray) throw NotInOrder{};
        expectI32(id);
        if (u8() != 0) throw NotInOrder{};
        expectI32(1);
        const std::int32_t length = i32();
        if (length < 0) throw NotInOrder{};
        if (u8() != kClass) throw NotInOrder{};
        expect(elementName<T>());
        const auto n = static_cast<std::size_t>(length);
        // What Reader keeps of it: the entries as values, then as the record's.
        charge(sizeof(Obj) + n * sizeof(Value) + n * sizeof(std::optional<T>));
        if (charged_ > budget_) throw NotInOrder{};
        out.reserve(n);  // the entries stay where the jobs find them
        bool afterNulls = false;
        while (out.size() < n) {
            const std::uint8_t r = u8();
            if (r == kMemberReference) {
                refTo(&readObject<T>, &out.emplace_back().emplace());
                afterNulls = false;
                continue;
            }
            // A run of nulls as the writer writes it: the whole run, in its shortest form.
            std::size_t nulls = 0;
            if (r == kObjectNull) {
                nulls = 1;
            } else if (r == kObjectNullMultiple256) {
                nulls = u8();
                if (nulls < 2) throw NotInOrder{};
            } else if (r == kObjectNullMultiple) {
                const std::int32_t count = i32();
                if (count < 256) throw NotInOrder{};
                nulls = static_cast<std::size_t>(count);
            } else {
                throw NotInOrder{};
            }
            if (afterNulls || nulls > n - out.size()) throw NotInOrder{};
            out.resize(out.size() + nulls);
            afterNulls = true;
        }
    }
    // The element class of an array as its record names it, then the library.
    template <class T>
    static std::span<const std::uint8_t> elementName() {
        static const std::vector<std::uint8_t> bytes = [] {
            std::vector<std::uint8_t> out;
            Writer w(out);
            w.str(SaveLayout::Of<T>::name);
            w.i32(kLibraryId);
            return out;
        }();
        return bytes;
    }

    void list(std::int32_t id, std::vector<int>& v) {
        classHeader(kIntList, id);
        charge(sizeof(Obj) + def(kIntList).members.size() * sizeof(Value));
        if (u8() != kMemberReference) throw NotInOrder{};
        const std::int32_t items = i32();
        const std::int32_t size = i32();
        expectI32(size);  // the version: one change per entry added
        if (size < 0) throw NotInOrder{};
        charge(static_cast<std::size_t>(size) * sizeof(int));
        if (size == 0) {
            // Every empty list holds the one shared empty array.
            if (!emptyItems_) {
                if (items != freshId()) throw NotInOrder{};
                emptyItems_ = items;
                queue(items, &readItems, &v);
            } else if (items != emptyItems_) {
                throw NotInOrder{};
            }
            return;
        }
        if (items != freshId()) throw NotInOrder{};
        if (static_cast<std::size_t>(size) > (b_.size() - pos_) / 4) throw NotInOrder{};
        v.resize(static_cast<std::size_t>(size));
        queue(items, &readItems, &v);
    }

    void items(std::int32_t id, std::vector<int>& v) {
        if (u8() != kArraySinglePrimitive) throw NotInOrder{};
        expectI32(id);
        const int capacity = listCapacity(v.size());
        expectI32(capacity);
        if (u8() != kInt32) throw NotInOrder{};
        const auto all = static_cast<std::size_t>(capacity);
        need(4 * all);
        charge(sizeof(Obj) + all * sizeof(std::int32_t));
        const std::uint8_t* p = b_.data() + pos_;
        if constexpr (std::endian::native == std::endian::little) {
            if (!v.empty()) std::memcpy(v.data(), p, 4 * v.size());
        } else {
            for (std::size_t k = 0; k < v.size(); ++k) {
                std::uint32_t u;
                std::memcpy(&u, p + 4 * k, 4);
                v[k] = static_cast<int>(__builtin_bswap32(u));
            }
        }
        for (std::size_t k = 4 * v.size(); k < 4 * all; ++k)
            if (p[k] != 0) throw NotInOrder{};  // the writer's spare capacity is zeros
        pos_ += 4 * all;
    }

    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
    std::size_t budget_;
    std::size_t charged_ = 0;
    std::size_t idLimit_;      // Reader keeps ids from here on in a map, at another charge
    std::int32_t nextId_ = 3;  // 1 is the root, 2 the library
    std::int32_t emptyItems_ = 0;
    std::array<std::int32_t, kClassCount> metadata_{};
    std::vector<Job>& jobs_ = jobsOfThisThread();
};

}  // namespace

int listCapacity(std::size_t size) {
    if (size == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    // Past 2^30 the .NET list stops doubling at the largest array it allows.
    return static_cast<int>(std::min<std::size_t>(capacity, std::max<std::size_t>(size, 0x7FEFFFFF)));
}

void encode(const SavedGameData& record, std::vector<std::uint8_t>& out) {
    out.clear();
    GraphWriter(out).run(record);
}

std::vector<std::uint8_t> encode(const SavedGameData& record) {
    std::vector<std::uint8_t> out;
    out.reserve(4096);
    encode(record, out);
    return out;
}

DecodeResult decode(std::span<const std::uint8_t> bytes) {
    // Our own order in one pass; anything else through the reader that checks every record.
    try {
        DecodeResult result;
        result.record = InOrderReader(bytes).run();
        return result;
    } catch (const InOrderReader::NotInOrder&) {
    } catch (const std::bad_alloc&) {
    }
    return decodeAnyOrder(bytes);
}

DecodeResult decodeAnyOrder(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    try {
        result.record = Reader(bytes).run();
    } catch (const Failure& e) {
        result.error = e.what();
    } catch (const std::bad_alloc&) {
        result.error = "out of memory while decoding";
    }
    return result;
}

}  // namespace Core::Utilities::Nrbf
