// MS-NRBF writer and reader for the progress record.
//
// Sections: the record kinds and the classes' layouts; the writer; the reader
// (pass 1 reads every record into a flat table, pass 2 builds the record from
// the root, checking every reference against the layout).
#include "progress/save/NrbfCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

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

enum class Cls : std::uint8_t {
    GameData,
    Build,
    Facility,
    Task,
    Currency,
    Propaganda,
    DoubleEarn,
    Legendary,
    TimeLimited,
    IntList,
    Count
};
constexpr std::size_t kClassCount = static_cast<std::size_t>(Cls::Count);

enum class MT : std::uint8_t { I32, I64, F32, Bool, Str, List, Ref, Items };

struct MemberDef {
    std::string_view name;
    MT type;
    std::string_view typeName;  // MT::Ref: the member's class (or array) full name
};

struct ClassDef {
    std::string_view name;
    bool system;
    std::span<const MemberDef> members;
};

constexpr MemberDef kGameDataMembers[] = {
    {"buildDomains", MT::Ref, "Core.Utilities.BuildDomain[]"},
    {"facilities", MT::Ref, "Core.Utilities.FacilityDomain[]"},
    {"completedTaskIds", MT::List, {}},
    {"tasks", MT::Ref, "Core.Utilities.TaskDomain[]"},
    {"currency", MT::Ref, "Core.Utilities.CurrencyDomain"},
    {"propaganda", MT::Ref, "Core.Utilities.PropagandaDomain"},
    {"doubleEarn", MT::Ref, "Core.Utilities.DoubleEarnDomain"},
    {"offLineSecond", MT::I64, {}},
    {"guideStepId", MT::I32, {}},
    {"timeLimited", MT::Ref, "Core.Utilities.TimeLimitedDomain"},
    {"completedNewTaskIds", MT::List, {}},
    {"newTask", MT::Ref, "Core.Utilities.TaskDomain"},
    {"legendaries", MT::Ref, "Core.Utilities.LegendaryDomain[]"},
};
constexpr MemberDef kBuildMembers[] = {{"id", MT::I32, {}}, {"childrenlevels", MT::List, {}}};
constexpr MemberDef kFacilityMembers[] = {{"id", MT::I32, {}},
                                          {"level_1", MT::I32, {}},
                                          {"level_2", MT::I32, {}},
                                          {"level_3", MT::I32, {}},
                                          {"isLock", MT::Bool, {}}};
constexpr MemberDef kTaskMembers[] = {{"id", MT::I32, {}}, {"value", MT::I32, {}}};
constexpr MemberDef kCurrencyMembers[] = {{"money", MT::Str, {}}, {"diamond", MT::I32, {}}};
constexpr MemberDef kPropagandaMembers[] = {{"id", MT::I32, {}}, {"timeLeft", MT::F32, {}}};
constexpr MemberDef kDoubleEarnMembers[] = {{"time", MT::F32, {}}, {"count", MT::I32, {}}};
constexpr MemberDef kLegendaryMembers[] = {{"id", MT::I32, {}}, {"lv", MT::I32, {}}};
constexpr MemberDef kTimeLimitedMembers[] = {{"id", MT::I32, {}}, {"value", MT::I32, {}}, {"timeLeft", MT::F32, {}}};
constexpr MemberDef kIntListMembers[] = {{"_items", MT::Items, {}}, {"_size", MT::I32, {}}, {"_version", MT::I32, {}}};

constexpr std::array<ClassDef, kClassCount> kClasses = {{
    {"Core.Utilities.GameDataDomain", false, kGameDataMembers},
    {"Core.Utilities.BuildDomain", false, kBuildMembers},
    {"Core.Utilities.FacilityDomain", false, kFacilityMembers},
    {"Core.Utilities.TaskDomain", false, kTaskMembers},
    {"Core.Utilities.CurrencyDomain", false, kCurrencyMembers},
    {"Core.Utilities.PropagandaDomain", false, kPropagandaMembers},
    {"Core.Utilities.DoubleEarnDomain", false, kDoubleEarnMembers},
    {"Core.Utilities.LegendaryDomain", false, kLegendaryMembers},
    {"Core.Utilities.TimeLimitedDomain", false, kTimeLimitedMembers},
    {kIntListName, true, kIntListMembers},
}};

const ClassDef& def(Cls c) { return kClasses[static_cast<std::size_t>(c)]; }

constexpr std::int32_t kLibraryId = 2;

// --- Writer -------------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    void u8(std::uint8_t v) { out_.push_back(v); }
    void i32(std::int32_t v) {
        std::uint32_t u = static_cast<std::uint32_t>(v);
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        out_.insert(out_.end(), b, b + 4);
    }
    void i64(std::int64_t v) {
        std::uint64_t u = static_cast<std::uint64_t>(v);
        i32(static_cast<std::int32_t>(static_cast<std::uint32_t>(u)));
        i32(static_cast<std::int32_t>(static_cast<std::uint32_t>(u >> 32)));
    }
    void f32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        i32(static_cast<std::int32_t>(u));
    }
    void str(std::string_view s) {
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? (b | 0x80) : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

private:
    std::vector<std::uint8_t>& out_;
};

enum class PK : std::uint8_t {
    BuildArr,
    FacArr,
    TaskArr,
    LegArr,
    List,
    Items,
    Build,
    Facility,
    Task,
    Currency,
    Propaganda,
    DoubleEarn,
    Legendary,
    TimeLimited
};

struct Pending {
    std::int32_t id;
    PK kind;
    const void* p;
};

class GraphWriter {
public:
    explicit GraphWriter(std::vector<std::uint8_t>& out) : w_(out) {}

    void run(const SavedGameData& d) {
        w_.u8(kHeader);
        w_.i32(1);   // root id
        w_.i32(-1);  // header id
        w_.i32(1);   // version 1.0
        w_.i32(0);
        w_.u8(kBinaryLibrary);
        w_.i32(kLibraryId);
        w_.str(kLibraryName);

        classHeader(Cls::GameData, 1);
        ref(d.buildDomains, PK::BuildArr);
        ref(d.facilities, PK::FacArr);
        ref(d.completedTaskIds, PK::List);
        ref(d.tasks, PK::TaskArr);
        ref(d.currency, PK::Currency);
        ref(d.propaganda, PK::Propaganda);
        ref(d.doubleEarn, PK::DoubleEarn);
        w_.i64(d.offLineSecond);
        w_.i32(d.guideStepId);
        ref(d.timeLimited, PK::TimeLimited);
        ref(d.completedNewTaskIds, PK::List);
        ref(d.newTask, PK::Task);
        ref(d.legendaries, PK::LegArr);

        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const Pending job = queue_[i];  // copy: writing may grow the queue
            object(job);
        }
        w_.u8(kMessageEnd);
    }

private:
    template <class T>
    void ref(const std::optional<T>& v, PK kind) {
        if (!v) return w_.u8(kObjectNull);
        refTo(&*v, kind);
    }
    void refTo(const void* p, PK kind) {
        const std::int32_t id = nextId_++;
        queue_.push_back({id, kind, p});
        w_.u8(kMemberReference);
        w_.i32(id);
    }

    void classHeader(Cls c, std::int32_t id) {
        auto& meta = metadata_[static_cast<std::size_t>(c)];
        if (meta) {
            w_.u8(kClassWithId);
            w_.i32(id);
            w_.i32(meta);
            return;
        }
        meta = id;
        const ClassDef& cd = def(c);
        w_.u8(cd.system ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
        w_.i32(id);
        w_.str(cd.name);
        w_.i32(static_cast<std::int32_t>(cd.members.size()));
        for (const auto& m : cd.members) w_.str(m.name);
        for (const auto& m : cd.members) {
            switch (m.type) {
                case MT::I32:
                case MT::I64:
                case MT::F32:
                case MT::Bool:
                    w_.u8(kPrimitive);
                    break;
                case MT::Str:
                    w_.u8(kString);
                    break;
                case MT::List:
                    w_.u8(kSystemClass);
                    break;
                case MT::Ref:
                    w_.u8(kClass);
                    break;
                case MT::Items:
                    w_.u8(kPrimitiveArray);
                    break;
            }
        }
        for (const auto& m : cd.members) {
            switch (m.type) {
                case MT::I32:
                case MT::Items:
                    w_.u8(kInt32);
                    break;
                case MT::I64:
                    w_.u8(kInt64);
                    break;
                case MT::F32:
                    w_.u8(kSingle);
                    break;
                case MT::Bool:
                    w_.u8(kBoolean);
                    break;
                case MT::Str:
                    break;
                case MT::List:
                    w_.str(kIntListName);
                    break;
                case MT::Ref:
                    w_.str(m.typeName);
                    w_.i32(kLibraryId);
                    break;
            }
        }
        if (!cd.system) w_.i32(kLibraryId);
    }

    template <class T>
    void array(std::int32_t id, const std::vector<std::optional<T>>& v, Cls element, PK kind) {
        w_.u8(kBinaryArray);
        w_.i32(id);
        w_.u8(0);  // single-dimension, zero-based
        w_.i32(1);
        w_.i32(static_cast<std::int32_t>(v.size()));
        w_.u8(kClass);
        w_.str(def(element).name);
        w_.i32(kLibraryId);
        std::size_t nulls = 0;
        auto flush = [&] {
            if (nulls == 1) {
                w_.u8(kObjectNull);
            } else if (nulls > 1 && nulls < 256) {
                w_.u8(kObjectNullMultiple256);
                w_.u8(static_cast<std::uint8_t>(nulls));
            } else if (nulls >= 256) {
                w_.u8(kObjectNullMultiple);
                w_.i32(static_cast<std::int32_t>(nulls));
            }
            nulls = 0;
        };
        for (const auto& e : v) {
            if (!e) {
                ++nulls;
                continue;
            }
            flush();
            refTo(&*e, kind);
        }
        flush();
    }

    void list(std::int32_t id, const std::vector<int>& v) {
        classHeader(Cls::IntList, id);
        // An empty list holds the one shared empty array, as .NET's does.
        if (v.empty()) {
            if (!emptyItems_) {
                emptyItems_ = nextId_++;
                queue_.push_back({emptyItems_, PK::Items, &v});
            }
            w_.u8(kMemberReference);
            w_.i32(emptyItems_);
        } else {
            refTo(&v, PK::Items);
        }
        w_.i32(static_cast<std::int32_t>(v.size()));
        w_.i32(static_cast<std::int32_t>(v.size()));  // one change per entry added
    }

    void items(std::int32_t id, const std::vector<int>& v) {
        const int capacity = listCapacity(v.size());
        w_.u8(kArraySinglePrimitive);
        w_.i32(id);
        w_.i32(capacity);
        w_.u8(kInt32);
        for (int x : v) w_.i32(x);
        for (int i = static_cast<int>(v.size()); i < capacity; ++i) w_.i32(0);
    }

    void object(const Pending& job) {
        const std::int32_t id = job.id;
        switch (job.kind) {
            case PK::BuildArr:
                return array(id, *static_cast<const std::vector<std::optional<SavedBuildDomain>>*>(job.p), Cls::Build,
                             PK::Build);
            case PK::FacArr:
                return array(id, *static_cast<const std::vector<std::optional<FacilityDomain>>*>(job.p), Cls::Facility,
                             PK::Facility);
            case PK::TaskArr:
                return array(id, *static_cast<const std::vector<std::optional<TaskDomain>>*>(job.p), Cls::Task,
                             PK::Task);
            case PK::LegArr:
                return array(id, *static_cast<const std::vector<std::optional<LegendaryDomain>>*>(job.p),
                             Cls::Legendary, PK::Legendary);
            case PK::List:
                return list(id, *static_cast<const std::vector<int>*>(job.p));
            case PK::Items:
                return items(id, *static_cast<const std::vector<int>*>(job.p));
            case PK::Build: {
                const auto& b = *static_cast<const SavedBuildDomain*>(job.p);
                classHeader(Cls::Build, id);
                w_.i32(b.id);
                return ref(b.childrenlevels, PK::List);
            }
            case PK::Facility: {
                const auto& f = *static_cast<const FacilityDomain*>(job.p);
                classHeader(Cls::Facility, id);
                w_.i32(f.id);
                w_.i32(f.level_1);
                w_.i32(f.level_2);
                w_.i32(f.level_3);
                return w_.u8(f.isLock ? 1 : 0);
            }
            case PK::Task: {
                const auto& t = *static_cast<const TaskDomain*>(job.p);
                classHeader(Cls::Task, id);
                w_.i32(t.id);
                return w_.i32(t.value);
            }
            case PK::Currency: {
                const auto& c = *static_cast<const SavedCurrencyDomain*>(job.p);
                classHeader(Cls::Currency, id);
                if (c.money) {
                    w_.u8(kBinaryObjectString);
                    w_.i32(nextId_++);
                    w_.str(*c.money);
                } else {
                    w_.u8(kObjectNull);
                }
                return w_.i32(c.diamond);
            }
            case PK::Propaganda: {
                const auto& p = *static_cast<const PropagandaDomain*>(job.p);
                classHeader(Cls::Propaganda, id);
                w_.i32(p.id);
                return w_.f32(p.timeLeft);
            }
            case PK::DoubleEarn: {
                const auto& e = *static_cast<const DoubleEarnDomain*>(job.p);
                classHeader(Cls::DoubleEarn, id);
                w_.f32(e.time);
                return w_.i32(e.count);
            }
            case PK::Legendary: {
                const auto& l = *static_cast<const LegendaryDomain*>(job.p);
                classHeader(Cls::Legendary, id);
                w_.i32(l.id);
                return w_.i32(l.lv);
            }
            case PK::TimeLimited: {
                const auto& t = *static_cast<const TimeLimitedDomain*>(job.p);
                classHeader(Cls::TimeLimited, id);
                w_.i32(t.id);
                w_.i32(t.value);
                return w_.f32(t.timeLeft);
            }
        }
    }

    Writer w_;
    std::vector<Pending> queue_;
    std::int32_t nextId_ = 3;  // 1 is the root, 2 the library
    std::int32_t emptyItems_ = 0;
    std::array<std::int32_t, kClassCount> metadata_{};
};

// --- Reader, pass 1: records ----------------------------------------------------

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class VT : std::uint8_t { Int, Float, Null, Ref };
struct Value {
    VT tag;
    std::int64_t i;  // Int: the number; Ref: the id
    float f;
};

enum class Kind : std::uint8_t { Library, Class, Array, Ints, String };

struct Obj {
    Kind kind;
    Cls cls;              // Class: its class; Array: its element class
    std::uint32_t first;  // Class, Array: into values; Ints: into ints; String: into the input
    std::uint32_t count;
    std::size_t offset;      // where its record began, for messages
    std::uint8_t state = 0;  // pass 2: 0 unseen, 1 being built, 2 built
};

bool validUtf8(const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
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

class Reader {
public:
    // What the reader may keep, in bytes: a small multiple of the input, so a
    // record that claims more than its bytes can hold (a run of nulls costs
    // five bytes for any count) is refused before it is allocated.
    static constexpr std::size_t kBudgetPerInputByte = 3;
    static constexpr std::size_t kBudgetFloor = 64u << 10;
    explicit Reader(std::span<const std::uint8_t> b) : b_(b), budget_(kBudgetPerInputByte * b.size() + kBudgetFloor) {}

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
        dense_.assign(std::min<std::size_t>(b_.size() / 4 + 64, 1u << 16), kNoObject);
        ids_.reserve(128);
        objs_.reserve(128);
        values_.reserve(256);
        records();
        return build();
    }

private:
    [[noreturn]] void fail(const std::string& why) const { failAt(pos_, why); }
    [[noreturn]] void failAt(std::size_t at, const std::string& why) const {
        throw Failure(why + " (at byte " + std::to_string(at) + ")");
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
        const std::uint32_t u = std::uint32_t(b_[pos_]) | std::uint32_t(b_[pos_ + 1]) << 8 |
                                std::uint32_t(b_[pos_ + 2]) << 16 | std::uint32_t(b_[pos_ + 3]) << 24;
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    std::int64_t i64() {
        const std::uint32_t lo = static_cast<std::uint32_t>(i32());
        const std::uint32_t hi = static_cast<std::uint32_t>(i32());
        return static_cast<std::int64_t>(std::uint64_t(hi) << 32 | lo);
    }
    // A length-prefixed UTF-8 string, checked; returns where its bytes begin.
    std::pair<std::size_t, std::size_t> str() {
        std::uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            if (shift == 35) fail("a string length runs over five bytes");
            const std::uint8_t b = u8();
            if (shift == 28 && b > 0x07) fail("a string length is negative or beyond 2^31");
            n |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (n > left()) fail("a string of " + std::to_string(n) + " bytes runs past the end of the stream");
        if (!validUtf8(b_.data() + pos_, n)) fail("a string is not valid UTF-8");
        const std::size_t at = pos_;
        pos_ += n;
        return {at, n};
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
        if (static_cast<std::size_t>(id) < dense_.size()) return &dense_[static_cast<std::size_t>(id)];
        auto it = sparse_.find(id);
        return it == sparse_.end() ? nullptr : &it->second;
    }
    std::uint32_t indexOf(std::int32_t id) {
        if (id <= 0) return kNoObject;
        const std::uint32_t* s = slot(id);
        return s ? *s : kNoObject;
    }

    std::uint32_t add(std::int32_t id, Obj o) {
        if (id <= 0) failAt(o.offset, "object id " + std::to_string(id) + " is not a valid id");
        const auto index = static_cast<std::uint32_t>(objs_.size());
        bool fresh;
        if (static_cast<std::size_t>(id) < dense_.size()) {
            fresh = dense_[static_cast<std::size_t>(id)] == kNoObject;
            if (fresh) dense_[static_cast<std::size_t>(id)] = index;
        } else {
            fresh = sparse_.emplace(id, index).second;
        }
        if (!fresh) failAt(o.offset, "object id " + std::to_string(id) + " is used twice");
        spend(sizeof(Obj) + sizeof(std::int32_t) + (static_cast<std::size_t>(id) < dense_.size() ? 0 : kMapEntryBytes));
        objs_.push_back(o);
        ids_.push_back(id);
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
                    add(id, {Kind::Library, Cls::Count, 0, 0, at});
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
                    const Cls* layout = nullptr;
                    for (const auto& [mid, cls] : metadata_)
                        if (mid == metaId) layout = &cls;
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
                    for (std::size_t k = 0; k < n; ++k) ints_[first + k] = i32();
                    add(id, {Kind::Ints, Cls::Count, first, static_cast<std::uint32_t>(n), at});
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
        const std::string_view name = view(str());
        Cls cls = Cls::Count;
        for (std::size_t c = 0; c < kClassCount; ++c)
            if (kClasses[c].name == name && kClasses[c].system == system) cls = static_cast<Cls>(c);
        if (cls == Cls::Count)
            failAt(at, "class \"" + std::string(name.substr(0, 200)) + "\" is not part of the record");
        const ClassDef& cd = def(cls);
        const std::int32_t count = i32();
        if (count != static_cast<std::int32_t>(cd.members.size()))
            failAt(at, std::string(cd.name) + " has " + std::to_string(count) + " members, not " +
                           std::to_string(cd.members.size()));
        for (const auto& m : cd.members)
            if (view(str()) != m.name)
                failAt(at, std::string(cd.name) + ": member " + std::string(m.name) + " expected");
        for (const auto& m : cd.members) {
            const std::uint8_t t = u8();
            BinaryType want = kPrimitive;
            switch (m.type) {
                case MT::I32:
                case MT::I64:
                case MT::F32:
                case MT::Bool:
                    want = kPrimitive;
                    break;
                case MT::Str:
                    want = kString;
                    break;
                case MT::List:
                    want = kSystemClass;
                    break;
                case MT::Ref:
                    want = kClass;
                    break;
                case MT::Items:
                    want = kPrimitiveArray;
                    break;
            }
            if (t != want) failAt(at, std::string(cd.name) + "." + std::string(m.name) + " has the wrong member type");
        }
        for (const auto& m : cd.members) {
            auto wrong = [&] {
                failAt(at, std::string(cd.name) + "." + std::string(m.name) + " has the wrong type information");
            };
            switch (m.type) {
                case MT::I32:
                case MT::Items:
                    if (u8() != kInt32) wrong();
                    break;
                case MT::I64:
                    if (u8() != kInt64) wrong();
                    break;
                case MT::F32:
                    if (u8() != kSingle) wrong();
                    break;
                case MT::Bool:
                    if (u8() != kBoolean) wrong();
                    break;
                case MT::Str:
                    break;
                case MT::List:
                    if (view(str()) != kIntListName) wrong();
                    break;
                case MT::Ref:
                    if (view(str()) != m.typeName) wrong();
                    library(at, i32());
                    break;
            }
        }
        if (!system) library(at, i32());
        for (const auto& m : metadata_)
            if (m.first == id) failAt(at, "object id " + std::to_string(id) + " is used twice");
        if (metadata_.size() >= 64) failAt(at, "too many class layouts");
        metadata_.emplace_back(id, cls);
        values(at, id, cls);
    }

    void library(std::size_t at, std::int32_t id) {
        const std::uint32_t index = indexOf(id);
        if (index == kNoObject || objs_[index].kind != Kind::Library)
            failAt(at, "library " + std::to_string(id) + " is not defined before its use");
    }

    void values(std::size_t at, std::int32_t id, Cls cls) {
        const ClassDef& cd = def(cls);
        const auto first = static_cast<std::uint32_t>(values_.size());
        spend(cd.members.size() * sizeof(Value));
        for (const auto& m : cd.members) {
            Value v{VT::Int, 0, 0.0f};
            switch (m.type) {
                case MT::I32:
                    v.i = i32();
                    break;
                case MT::I64:
                    v.i = i64();
                    break;
                case MT::F32: {
                    const std::uint32_t u = static_cast<std::uint32_t>(i32());
                    std::memcpy(&v.f, &u, 4);
                    v.tag = VT::Float;
                    break;
                }
                case MT::Bool: {
                    const std::uint8_t b = u8();
                    if (b > 1) fail(std::string(cd.name) + "." + std::string(m.name) + " is not a boolean");
                    v.i = b;
                    break;
                }
                case MT::Str:
                case MT::List:
                case MT::Ref:
                case MT::Items: {
                    const std::size_t vat = pos_;
                    const std::uint8_t r = u8();
                    if (r == kObjectNull) {
                        v.tag = VT::Null;
                    } else if (r == kMemberReference) {
                        v.tag = VT::Ref;
                        v.i = i32();
                    } else if (r == kBinaryObjectString && m.type == MT::Str) {
                        const std::int32_t sid = i32();
                        const auto s = str();
                        add(sid, {Kind::String, Cls::Count, static_cast<std::uint32_t>(s.first),
                                  static_cast<std::uint32_t>(s.second), vat});
                        v.tag = VT::Ref;
                        v.i = sid;
                    } else {
                        failAt(vat, "record kind " + std::to_string(r) + " is not expected as the value of " +
                                        std::string(cd.name) + "." + std::string(m.name));
                    }
                    break;
                }
            }
            values_.push_back(v);
        }
        add(id, {Kind::Class, cls, first, static_cast<std::uint32_t>(cd.members.size()), at});
    }

    void arrayRecord(std::size_t at) {
        const std::int32_t id = i32();
        if (u8() != 0) failAt(at, "array " + std::to_string(id) + " is not a single-dimension array");
        if (i32() != 1) failAt(at, "array " + std::to_string(id) + " does not have rank 1");
        const std::int32_t length = i32();
        if (length < 0) failAt(at, "array " + std::to_string(id) + " has a negative length");
        if (u8() != kClass) failAt(at, "array " + std::to_string(id) + " is not an array of the record's classes");
        const std::string_view name = view(str());
        Cls elem = Cls::Count;
        for (Cls c : {Cls::Build, Cls::Facility, Cls::Task, Cls::Legendary})
            if (def(c).name == name) elem = c;
        if (elem == Cls::Count)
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
                values_.push_back({VT::Ref, i32(), 0.0f});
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
            values_.insert(values_.end(), nulls, Value{VT::Null, 0, 0.0f});
            filled += nulls;
        }
        add(id, {Kind::Array, elem, first, static_cast<std::uint32_t>(n), at});
    }

    // --- Reader, pass 2: the record from its root ----------------------------------

    Obj& lookup(std::int64_t id, std::size_t from) {
        const std::uint32_t index = indexOf(static_cast<std::int32_t>(id));
        if (index == kNoObject) failAt(from, "reference to object " + std::to_string(id) + ", which the stream lacks");
        return objs_[index];
    }

    // The class object a reference names, checked to be of class c.
    Obj& classObj(const Value& v, Cls c, std::size_t from) {
        Obj& o = lookup(v.i, from);
        if (o.state == 1) failAt(o.offset, "object " + std::to_string(v.i) + " refers back to itself (a cycle)");
        if (o.kind != Kind::Class || o.cls != c)
            failAt(o.offset, "object " + std::to_string(v.i) + " is not a " + std::string(def(c).name));
        return o;
    }

    const Value& at(const Obj& o, std::size_t k) const { return values_[o.first + k]; }
    static int asInt(const Value& v) { return static_cast<int>(v.i); }

    std::optional<std::vector<int>> intList(const Value& v, std::size_t from) {
        if (v.tag == VT::Null) return std::nullopt;
        Obj& list = classObj(v, Cls::IntList, from);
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

    // An array of class c; make turns one element object into its record.
    template <class T, class Make>
    SavedArray<T> array(const Value& v, Cls c, std::size_t from, Make make) {
        if (v.tag == VT::Null) return std::nullopt;
        Obj& a = lookup(v.i, from);
        if (a.state == 1) failAt(a.offset, "object " + std::to_string(v.i) + " refers back to itself (a cycle)");
        if (a.kind != Kind::Array || a.cls != c)
            failAt(a.offset, "object " + std::to_string(v.i) + " is not an array of " + std::string(def(c).name));
        a.state = 1;
        spend(a.count * sizeof(std::optional<T>));
        std::vector<std::optional<T>> out;
        out.reserve(a.count);
        for (std::uint32_t k = 0; k < a.count; ++k) {
            const Value& e = values_[a.first + k];
            if (e.tag == VT::Null) {
                out.emplace_back();
                continue;
            }
            Obj& o = classObj(e, c, a.offset);
            o.state = 1;
            out.emplace_back(make(o));
            o.state = 2;
        }
        a.state = 2;
        return out;
    }

    template <class T, class Make>
    std::optional<T> single(const Value& v, Cls c, std::size_t from, Make make) {
        if (v.tag == VT::Null) return std::nullopt;
        Obj& o = classObj(v, c, from);
        o.state = 1;
        std::optional<T> out = make(o);
        o.state = 2;
        return out;
    }

    SavedGameData build() {
        const std::uint32_t rootIndex = indexOf(rootId_);
        if (rootIndex == kNoObject) fail("the root object " + std::to_string(rootId_) + " is missing");
        Obj& root = objs_[rootIndex];
        if (root.kind != Kind::Class || root.cls != Cls::GameData)
            failAt(root.offset, "the root object is not a Core.Utilities.GameDataDomain");
        root.state = 1;
        const std::size_t from = root.offset;
        SavedGameData d;
        auto task = [&](const Obj& o) {
            TaskDomain t(asInt(at(o, 0)));
            t.value = asInt(at(o, 1));
            return t;
        };
        d.buildDomains = array<SavedBuildDomain>(at(root, 0), Cls::Build, from, [&](const Obj& o) {
            return SavedBuildDomain{asInt(at(o, 0)), intList(at(o, 1), o.offset)};
        });
        d.facilities = array<FacilityDomain>(at(root, 1), Cls::Facility, from, [&](const Obj& o) {
            FacilityDomain f(asInt(at(o, 0)));
            f.level_1 = asInt(at(o, 1));
            f.level_2 = asInt(at(o, 2));
            f.level_3 = asInt(at(o, 3));
            f.isLock = at(o, 4).i != 0;
            return f;
        });
        d.completedTaskIds = intList(at(root, 2), from);
        d.tasks = array<TaskDomain>(at(root, 3), Cls::Task, from, task);
        d.currency = single<SavedCurrencyDomain>(at(root, 4), Cls::Currency, from, [&](const Obj& o) {
            SavedCurrencyDomain c;
            const Value& m = at(o, 0);
            if (m.tag == VT::Ref) {
                Obj& s = lookup(m.i, o.offset);
                if (s.kind != Kind::String) failAt(o.offset, "money is not a string");
                s.state = 2;
                spend(s.count);
                c.money = std::string(view({s.first, s.count}));
            }
            c.diamond = asInt(at(o, 1));
            return c;
        });
        d.propaganda = single<PropagandaDomain>(at(root, 5), Cls::Propaganda, from, [&](const Obj& o) {
            PropagandaDomain p;
            p.id = asInt(at(o, 0));
            p.timeLeft = at(o, 1).f;
            return p;
        });
        d.doubleEarn = single<DoubleEarnDomain>(at(root, 6), Cls::DoubleEarn, from, [&](const Obj& o) {
            DoubleEarnDomain e;
            e.time = at(o, 0).f;
            e.count = asInt(at(o, 1));
            return e;
        });
        d.offLineSecond = at(root, 7).i;
        d.guideStepId = asInt(at(root, 8));
        d.timeLimited = single<TimeLimitedDomain>(at(root, 9), Cls::TimeLimited, from, [&](const Obj& o) {
            TimeLimitedDomain t;
            t.id = asInt(at(o, 0));
            t.value = asInt(at(o, 1));
            t.timeLeft = at(o, 2).f;
            return t;
        });
        d.completedNewTaskIds = intList(at(root, 10), from);
        d.newTask = single<TaskDomain>(at(root, 11), Cls::Task, from, task);
        d.legendaries = array<LegendaryDomain>(at(root, 12), Cls::Legendary, from, [&](const Obj& o) {
            return LegendaryDomain(asInt(at(o, 0)), asInt(at(o, 1)));
        });
        root.state = 2;
        for (std::size_t index = 0; index < objs_.size(); ++index) {
            const Obj& o = objs_[index];
            if (o.kind != Kind::Library && o.state != 2)
                failAt(o.offset, "object " + std::to_string(ids_[index]) + " is not part of the record");
        }
        return d;
    }

    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
    std::size_t budget_;
    std::int32_t rootId_ = 0;
    std::vector<std::uint32_t> dense_;                        // id -> index into objs_
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;  // the same for large ids
    std::vector<std::int32_t> ids_;                           // index -> id
    std::vector<std::pair<std::int32_t, Cls>> metadata_;      // class layouts by the id that gave them
    std::vector<Obj> objs_;
    std::vector<Value> values_;
    std::vector<std::int32_t> ints_;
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
