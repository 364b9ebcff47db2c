// The bytes of a stream as both readers take them: little-endian integers, the
// 7-bit length prefixes of strings, and UTF-8 checked in place. A fault of the
// bytes themselves (the stream ends, a length prefix is malformed or runs past
// the end, a text is not UTF-8) goes to the reader's Fault, which says where
// and what (the reader of any order) or gives the stream up (the one-pass
// reader, which leaves it to the other).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

namespace Core::Utilities::Nrbf::detail {

enum class ByteFault : std::uint8_t {
    Truncated,            // the stream ends in the middle of a record
    LengthOverFiveBytes,  // a length prefix has more than five 7-bit groups
    LengthBeyond2To31,    // a length prefix is negative or beyond 2^31
    StringPastEnd,        // a string of `n` bytes runs past the end
    InvalidUtf8,          // a string is not valid UTF-8
};

bool validUtf8(const std::uint8_t* s, std::size_t n);

// Fault: a type with `[[noreturn]] static void fail(std::size_t at, ByteFault what, std::size_t n)`.
template <class Fault>
class ByteSource {
public:
    explicit ByteSource(std::span<const std::uint8_t> b) : b_(b) {}

    std::size_t size() const { return b_.size(); }
    std::size_t pos() const { return pos_; }
    std::size_t left() const { return b_.size() - pos_; }
    const std::uint8_t* data() const { return b_.data(); }
    const std::uint8_t* here() const { return b_.data() + pos_; }
    // Past n bytes that are known to be there.
    void skip(std::size_t n) { pos_ += n; }
    // To a place within the stream (a fault found there is then named there).
    void moveTo(std::size_t at) { pos_ = at; }

    void need(std::size_t n) const {
        if (left() < n) [[unlikely]]
            Fault::fail(pos_, ByteFault::Truncated, n);
    }
    // The next n bytes are these.
    bool startsWith(std::span<const std::uint8_t> bytes) const {
        return left() >= bytes.size() && std::memcmp(here(), bytes.data(), bytes.size()) == 0;
    }

    std::uint8_t u8() {
        need(1);
        return b_[pos_++];
    }
    std::int32_t i32() {
        need(4);
        std::uint32_t u;
        std::memcpy(&u, here(), 4);
        if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap32(u);
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    std::int64_t i64() {
        const auto lo = static_cast<std::uint32_t>(i32());
        const auto hi = static_cast<std::uint32_t>(i32());
        return static_cast<std::int64_t>(std::uint64_t(hi) << 32 | lo);
    }

    // A string's length prefix: at most five 7-bit groups, below 2^31;
    // `shortest` when it takes no more groups than the length needs (as the
    // formatter writes it).
    struct Length {
        std::uint32_t n = 0;
        bool shortest = true;
    };
    Length length() {
        Length out;
        for (int shift = 0;; shift += 7) {
            if (shift == 35) Fault::fail(pos_, ByteFault::LengthOverFiveBytes, 0);
            const std::uint8_t b = u8();
            if (shift == 28 && b > 0x07) Fault::fail(pos_, ByteFault::LengthBeyond2To31, 0);
            out.n |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                out.shortest = b != 0 || shift == 0;
                return out;
            }
        }
    }
    // Where a length-prefixed string's bytes are (start, length), checked to be
    // in the stream but not yet read: the position stays at its first byte.
    std::pair<std::size_t, std::size_t> stringPlace() {
        const std::uint32_t n = length().n;
        if (n > left()) Fault::fail(pos_, ByteFault::StringPastEnd, n);
        return {pos_, n};
    }
    // The n bytes at the position are UTF-8 (they are in the stream).
    void checkUtf8(std::size_t n) const {
        if (!validUtf8(here(), n)) Fault::fail(pos_, ByteFault::InvalidUtf8, n);
    }
    // A length-prefixed UTF-8 string, checked; returns where its bytes are.
    std::pair<std::size_t, std::size_t> str() {
        const auto s = stringPlace();
        checkUtf8(s.second);
        pos_ += s.second;
        return s;
    }
    std::string_view view(std::pair<std::size_t, std::size_t> s) const {
        return {reinterpret_cast<const char*>(b_.data()) + s.first, s.second};
    }

private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

}  // namespace Core::Utilities::Nrbf::detail
