// The reader of any order. Every refusal is a Failure whose message says what
// was wrong and at which byte; what it keeps is charged to the budget first.
#include "progress/save/nrbf/AnyOrderReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "progress/save/SaveLayout.h"
#include "progress/save/nrbf/Budget.h"
#include "progress/save/nrbf/ByteSource.h"
#include "progress/save/nrbf/Records.h"

namespace Core::Utilities::Nrbf::detail {

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Faults of the bytes, and of what they say, as messages naming the byte.
struct Fault {
    [[noreturn, gnu::cold]] static void failAt(std::size_t at, const std::string& why) {
        throw Failure(why + " (at byte " + std::to_string(at) + ")");
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void fail(std::size_t at, ByteFault what, std::size_t n) {
        switch (what) {
            case ByteFault::Truncated:
                failAt(at, "the stream ends in the middle of a record");
            case ByteFault::LengthOverFiveBytes:
                failAt(at, "a string length runs over five bytes");
            case ByteFault::LengthBeyond2To31:
                failAt(at, "a string length is negative or beyond 2^31");
            case ByteFault::StringPastEnd:
                failAt(at, "a string of " + std::to_string(n) + " bytes runs past the end of the stream");
            case ByteFault::InvalidUtf8:
                break;
        }
        failAt(at, "a string is not valid UTF-8");
    }
};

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
    explicit Reader(std::span<const std::uint8_t> b) : src_(b), budget_(Budget::of(b.size())) { scratch_.reset(); }
    ~Reader() { scratch_.reset(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    SavedGameData run() {
        if (src_.size() == 0) fail("the stream is empty");
        if (src_.size() > kMaxStreamBytes)
            fail("the stream is larger than " + std::to_string(kMaxStreamBytes) + " bytes");
        if (u8() != kHeader) failAt(0, "the stream does not begin with a serialization header");
        rootId_ = i32();
        i32();  // header id: only remoting headers use it
        const std::int32_t major = i32(), minor = i32();
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        if (rootId_ <= 0) fail("root id " + std::to_string(rootId_) + " is not a valid object id");
        denseLimit_ = Budget::denseIds(src_.size());
        dense_.resize(std::min<std::size_t>(denseLimit_, 128));  // zeros: no object
        objs_.reserve(128);
        values_.reserve(256);
        ints_.reserve(std::min<std::size_t>(src_.size() / 4, 1024));  // a full record's lists, in one go
        metadata_.reserve(16);
        records();
        return build();
    }

private:
    [[noreturn]] void fail(const std::string& why) const { failAt(src_.pos(), why); }
    [[noreturn]] static void failAt(std::size_t at, const std::string& why) { Fault::failAt(at, why); }
    // A refusal naming an object by its id, its text made only when thrown
    // (out of the way of the paths every object takes).
    [[noreturn, gnu::cold, gnu::noinline]] void failId(std::size_t at, std::string_view before, std::int64_t id,
                                                       std::string_view after, std::string_view more = {}) const {
        failAt(at, std::string(before) + std::to_string(id) + std::string(after) + std::string(more));
    }

    std::size_t left() const { return src_.left(); }
    std::uint8_t u8() { return src_.u8(); }
    std::int32_t i32() { return src_.i32(); }
    std::int64_t i64() { return src_.i64(); }
    std::pair<std::size_t, std::size_t> str() { return src_.str(); }
    std::string_view view(std::pair<std::size_t, std::size_t> s) const { return src_.view(s); }
    // A string that names one of the record's classes: the name's index when
    // match(name) finds it (our names are ASCII, so it is valid UTF-8), else
    // kNoClass once the string is checked as any other.
    template <class Match>
    Cls className(std::string_view& name, Match match) {
        const auto s = src_.stringPlace();
        name = view(s);
        const Cls c = match(name);
        if (c == kNoClass) src_.checkUtf8(s.second);
        src_.skip(s.second);
        return c;
    }
    void spend(std::size_t n) {
        if (n > budget_) fail("the stream describes more data than its size can hold");
        budget_ -= n;
    }
    // Room for n more entries in a table, made after they are charged: grown
    // by doubling, but never past what the budget still lets the reader keep,
    // so a table near the budget is not doubled beyond it.
    template <class V>
    void roomFor(V& v, std::size_t n) {
        if (v.capacity() - v.size() >= n) return;
        const std::size_t most = v.size() + n + budget_ / sizeof(v[0]);
        v.reserve(std::min(std::max(v.size() + n, 2 * v.capacity()), most));
    }

    // Ids are looked up in a flat table when small (as every formatter writes
    // them: one per record), in a map otherwise.
    static constexpr std::uint32_t kNoObject = 0xFFFFFFFFu;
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
        spend(sizeof(Obj) + (static_cast<std::size_t>(id) < denseLimit_ ? 0 : Budget::kMapEntryBytes));
        roomFor(objs_, 1);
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
            const std::size_t at = src_.pos();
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
                    roomFor(ints_, n);
                    ints_.resize(ints_.size() + n);
                    // n x 4 bytes are there (checked above): read them in one go.
                    if constexpr (std::endian::native == std::endian::little) {
                        if (n) std::memcpy(ints_.data() + first, src_.here(), 4 * n);
                        src_.skip(4 * n);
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
        if (src_.startsWith(tail)) {
            src_.skip(tail.size());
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
            const std::size_t vat = src_.pos();
            const std::uint8_t r = u8();
            if (r == kObjectNull) {
                v.tag = VT::Null;
            } else if (r == kMemberReference) {
                v.tag = VT::Ref;
                v.i = i32();
            } else if (type == MT::Str && r == kBinaryObjectString) {
                const std::int32_t sid = i32();
                const auto s = src_.stringPlace();
                // Refused before its bytes are looked at: the only text of the
                // record is money, and no play comes near this many digits.
                if (s.second > kMaxTextBytes)
                    failAt(vat, std::string(cd.name) + "." + std::string(m.name) + " is a text of " +
                                    std::to_string(s.second) + " bytes, longer than the " +
                                    std::to_string(kMaxTextBytes) + " a save holds");
                src_.checkUtf8(s.second);
                src_.skip(s.second);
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
        // (its booleans) and read from the input when the record is built:
        // only its entry in the table is kept (and charged).
        if (const std::size_t bytes = kPackedBytes[cls]; bytes > 0 && left() >= bytes) {
            const std::size_t first = src_.pos();
            const PackedBools& bools = kPackedBools[cls];
            for (std::size_t k = 0; k < bools.count; ++k) {
                if (src_.data()[first + bools.at[k].offset] > 1) {
                    src_.moveTo(first + bools.at[k].offset + 1);
                    fail(std::string(cd.name) + "." + std::string(cd.members[bools.at[k].member].name) +
                         " is not a boolean");
                }
            }
            src_.skip(bytes);
            const std::uint32_t index = add(id, Kind::Class, cls, static_cast<std::uint32_t>(first),
                                            static_cast<std::uint32_t>(cd.members.size()), at);
            objs_[index].packed = true;
            return;
        }
        const auto first = static_cast<std::uint32_t>(values_.size());
        spend(cd.members.size() * sizeof(Value));
        roomFor(values_, cd.members.size());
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
        spend(Charge::arrayEntries(elem, n));  // the values read and the record's entries made from them
        roomFor(values_, n);
        const auto first = static_cast<std::uint32_t>(values_.size());
        std::size_t filled = 0;
        while (filled < n) {
            const std::size_t eat = src_.pos();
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
        if (a.state == 2) spend(Charge::rebuiltEntries<T>(a.count));  // charged with the array the first time
        a.state = 1;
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
                const std::uint8_t* p = src_.data() + o.first;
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

    ByteSource<Fault> src_;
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

}  // namespace

DecodeResult readAnyOrder(std::span<const std::uint8_t> bytes) {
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

}  // namespace Core::Utilities::Nrbf::detail
