// The one-pass reader. It never explains a refusal: anything it does not take
// goes to the reader of any order, which does.
#include "progress/save/nrbf/InOrderReader.h"

#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "progress/save/NrbfCodec.h"
#include "progress/save/SaveLayout.h"
#include "progress/save/nrbf/Budget.h"
#include "progress/save/nrbf/ByteSource.h"
#include "progress/save/nrbf/ByteWriter.h"
#include "progress/save/nrbf/Records.h"

namespace Core::Utilities::Nrbf::detail {

namespace {

// A stream of another shape than the writer's.
struct NotInOrder {};
struct Fault {
    [[noreturn]] static void fail(std::size_t, ByteFault, std::size_t) { throw NotInOrder{}; }
};

// The stream as GraphWriter (and .NET's formatter) lays it out, read in one
// pass straight into the record: every byte is checked to be what the writer
// would write for the record read so far (the same ids in the same order, the
// layouts, the shortest length prefixes, maximal runs of nulls, the list
// capacities), so a stream it takes is exactly encode() of what it returns,
// which the reader of any order decodes to the same record. It charges what
// that reader would charge to the same budget. A stream in any other shape, or
// one that reader would refuse, it leaves to it, and it names every refusal.
class InOrderReader {
public:
    explicit InOrderReader(std::span<const std::uint8_t> b)
        : src_(b), budget_(Budget::of(b.size())), idLimit_(Budget::denseIds(b.size())) {
        jobs_.clear();
    }
    ~InOrderReader() { trimScratch(jobs_); }
    InOrderReader(const InOrderReader&) = delete;
    InOrderReader& operator=(const InOrderReader&) = delete;

    // Reads the stream into d, reusing what d holds; throws NotInOrder for a
    // stream of another shape. Every member of every object is written, a
    // null as a reset, so d ends as a fresh record would.
    void run(SavedGameData& d) {
        if (src_.size() > kMaxStreamBytes) throw NotInOrder{};
        expect(headerBytes());
        charge(Charge::kObject);  // the library
        object(1, d);
        for (std::size_t i = 0; i < jobs_.size(); ++i) {
            const Job job = jobs_[i];  // a copy: reading may add jobs
            job.read(*this, job.id, job.dest);
        }
        if (u8() != kMessageEnd || src_.left() != 0 || charged_ > budget_) throw NotInOrder{};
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

    void need(std::size_t n) const { src_.need(n); }
    void expect(std::span<const std::uint8_t> bytes) {
        if (!src_.startsWith(bytes)) throw NotInOrder{};
        src_.skip(bytes.size());
    }
    std::uint8_t u8() { return src_.u8(); }
    std::int32_t i32() { return src_.i32(); }
    // o holding a value, the one it held kept with its storage.
    template <class T>
    static T& engaged(std::optional<T>& o) {
        return o ? *o : o.emplace();
    }
    void expectI32(std::int32_t v) {
        if (i32() != v) throw NotInOrder{};
    }
    void charge(std::size_t n) { charged_ += n; }

    // The next object id, as the writer gives them out.
    std::int32_t freshId() {
        const std::int32_t id = nextId_++;
        if (static_cast<std::size_t>(id) >= idLimit_) throw NotInOrder{};  // kept in a map by the other reader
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
    void value(std::int64_t& v) { v = src_.i64(); }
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
        if (r == kObjectNull) return s.reset();
        if (r != kBinaryObjectString) throw NotInOrder{};
        expectI32(freshId());
        const auto length = src_.length();
        if (!length.shortest) throw NotInOrder{};  // a longer prefix than the writer's
        const std::size_t n = length.n;
        if (n > kMaxTextBytes) throw NotInOrder{};
        need(n);
        charge(Charge::text(n));
        src_.checkUtf8(n);
        engaged(s).assign(reinterpret_cast<const char*>(src_.here()), n);
        src_.skip(n);
    }
    void value(std::optional<std::vector<int>>& list) {
        const std::uint8_t r = u8();
        if (r == kObjectNull) return list.reset();
        if (r != kMemberReference) throw NotInOrder{};
        refTo(&readList, &engaged(list));
    }
    template <SavedClass T>
    void value(std::optional<T>& o) {
        const std::uint8_t r = u8();
        if (r == kObjectNull) return o.reset();
        if (r != kMemberReference) throw NotInOrder{};
        refTo(&readObject<T>, &engaged(o));
    }
    template <class T>
    void value(SavedArray<T>& a) {
        const std::uint8_t r = u8();
        if (r == kObjectNull) return a.reset();
        if (r != kMemberReference) throw NotInOrder{};
        refTo(&readArray<T>, &engaged(a));
    }

    template <SavedClass T>
    void object(std::int32_t id, T& v) {
        classHeader(clsOf<T>, id);
        charge(Charge::object(clsOf<T>));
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
        // What the reader of any order keeps of it: the entries as values, then as the record's.
        charge(Charge::kObject + Charge::arrayEntries<T>(n));
        if (charged_ > budget_) throw NotInOrder{};
        out.resize(n);  // the entries stay where the jobs find them; those read before keep their storage
        bool afterNulls = false;
        std::size_t k = 0;
        while (k < n) {
            const std::uint8_t r = u8();
            if (r == kMemberReference) {
                refTo(&readObject<T>, &engaged(out[k++]));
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
            if (afterNulls || nulls > n - k) throw NotInOrder{};
            for (const std::size_t end = k + nulls; k < end; ++k) out[k].reset();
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
        charge(Charge::object(kIntList));
        if (u8() != kMemberReference) throw NotInOrder{};
        const std::int32_t items = i32();
        const std::int32_t size = i32();
        expectI32(size);  // the version: one change per entry added
        if (size < 0) throw NotInOrder{};
        charge(static_cast<std::size_t>(size) * sizeof(int));
        if (size == 0) {
            v.clear();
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
        if (static_cast<std::size_t>(size) > src_.left() / 4) throw NotInOrder{};
        v.resize(static_cast<std::size_t>(size));
        queue(items, &readItems, &v);
    }

    void items(std::int32_t id, std::vector<int>& v) {
        if (u8() != kArraySinglePrimitive) throw NotInOrder{};
        expectI32(id);
        const int capacity = capacityOf(v.size());
        expectI32(capacity);
        if (u8() != kInt32) throw NotInOrder{};
        const auto all = static_cast<std::size_t>(capacity);
        need(4 * all);
        charge(Charge::items(all));
        const std::uint8_t* p = src_.here();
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
        src_.skip(4 * all);
    }

    ByteSource<Fault> src_;
    std::size_t budget_;
    std::size_t charged_ = 0;
    std::size_t idLimit_;      // the other reader keeps ids from here on in a map, at another charge
    std::int32_t nextId_ = 3;  // 1 is the root, 2 the library
    std::int32_t emptyItems_ = 0;
    std::array<std::int32_t, kClassCount> metadata_{};
    std::vector<Job>& jobs_ = jobsOfThisThread();
};

}  // namespace

bool readInOrder(std::span<const std::uint8_t> bytes, SavedGameData& into) {
    try {
        InOrderReader(bytes).run(into);
        return true;
    } catch (const NotInOrder&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}

std::optional<SavedGameData> readInOrder(std::span<const std::uint8_t> bytes) {
    std::optional<SavedGameData> d(std::in_place);
    if (!readInOrder(bytes, *d)) d.reset();
    return d;
}

}  // namespace Core::Utilities::Nrbf::detail
