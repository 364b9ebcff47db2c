// The writer: stream header, the library, the root, then every referenced
// object in the order its reference was written, ids increasing from 1, each
// class's layout given by its first object and named by id after that.
#include "progress/save/nrbf/GraphWriter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "progress/save/SaveLayout.h"
#include "progress/save/nrbf/Budget.h"
#include "progress/save/nrbf/ByteWriter.h"
#include "progress/save/nrbf/Records.h"

namespace Core::Utilities::Nrbf::detail {

namespace {

class GraphWriter {
public:
    explicit GraphWriter(std::vector<std::uint8_t>& out) : w_(out) { queue_.clear(); }
    ~GraphWriter() { trimScratch(queue_); }
    GraphWriter(const GraphWriter&) = delete;
    GraphWriter& operator=(const GraphWriter&) = delete;

    Written run(const SavedGameData& d) {
        written_.charged += Charge::kObject;  // the library
        const auto header = headerBytes();
        Cursor c = w_.cursor(header.size());
        c.bytes(header);
        w_.commit(c);
        object(1, d);
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const Pending job = queue_[i];  // copy: writing may grow the queue
            job.write(*this, job.id, job.p);
        }
        w_.u8(kMessageEnd);
        return written_;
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
        written_.charged += Charge::text(s->size());
        written_.longestText = std::max(written_.longestText, s->size());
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
        written_.charged += Charge::object(clsOf<T>);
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
        written_.charged += Charge::kObject + Charge::arrayEntries<T>(v.size());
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
        written_.charged += Charge::list(v.size());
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
        const int capacity = capacityOf(v.size());
        Cursor c = w_.cursor(10 + 4 * static_cast<std::size_t>(capacity));
        written_.charged += Charge::items(static_cast<std::size_t>(capacity));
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
    Written written_;
    std::int32_t emptyItems_ = 0;
    std::array<std::int32_t, kClassCount> metadata_{};
};

}  // namespace

Written writeGraph(const SavedGameData& record, std::vector<std::uint8_t>& out) { return GraphWriter(out).run(record); }

}  // namespace Core::Utilities::Nrbf::detail
