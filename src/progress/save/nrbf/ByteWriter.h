// The bytes a stream is written into: a cursor over room made beforehand, and
// the growing buffer it writes into (the caller's vector, kept from one save to
// the next). Used by the writer, and for the fixed parts of every stream the
// readers compare with.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace Core::Utilities::Nrbf::detail {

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

}  // namespace Core::Utilities::Nrbf::detail
