// Money: an arbitrary-precision signed integer. Division and remainder truncate
// toward zero; construction from a double truncates.
//
// A value that fits 64 bits is held inline and its arithmetic allocates
// nothing; a larger one lives in a GMP integer, which keeps its storage when
// the value shrinks back, so a warm amount is reused without allocating. The
// form is canonical: inline exactly when the value fits 64 bits.
#pragma once

#include <gmp.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PassengerOrvellan {

class BigInteger {
public:
    BigInteger() noexcept = default;
    BigInteger(int v) noexcept : small_(v) {}        // NOLINT: implicit like the number it is
    BigInteger(long v) noexcept : small_(v) {}       // NOLINT
    BigInteger(long long v) noexcept : small_(v) {}  // NOLINT
    BigInteger(unsigned v) noexcept : small_(v) {}   // NOLINT
    // Truncates toward zero; NaN and infinities are not amounts and throw std::invalid_argument.
    static BigInteger fromDouble(double v);

    BigInteger(const BigInteger& other);
    BigInteger(BigInteger&& other) noexcept;
    BigInteger& operator=(const BigInteger& other);
    BigInteger& operator=(BigInteger&& other) noexcept;
    ~BigInteger();

    // Decimal text with an optional leading '-' (a leading '+' is accepted too).
    // Parse throws std::invalid_argument on anything else; tryParse gives nullopt.
    static BigInteger Parse(std::string_view text);
    static std::optional<BigInteger> tryParse(std::string_view text);

    std::string ToString() const;
    // The same text written into out, whose room is reused: no allocation
    // once out has room for it.
    void ToString(std::string& out) const;
    // Truncates toward zero to the nearest double at or below the magnitude.
    double toDouble() const;
    float toFloat() const;
    // Value as a 64-bit integer when it fits.
    std::optional<std::int64_t> toInt64() const { return big_ ? std::nullopt : std::optional<std::int64_t>(small_); }
    int sign() const { return big_ ? mpz_sgn(z_) : (small_ > 0) - (small_ < 0); }
    bool isZero() const { return sign() == 0; }
    // Number of decimal digits of the absolute value (1 for zero).
    std::size_t digitCount() const;

    // A read-only GMP view of any value, inline ones included, for as long as
    // both the view and the value live; it allocates nothing.
    class MpzView {
    public:
        explicit MpzView(const BigInteger& v);
        MpzView(const MpzView&) = delete;
        MpzView& operator=(const MpzView&) = delete;
        mpz_srcptr get() const { return ptr_; }

    private:
        mp_limb_t limb_ = 0;
        __mpz_struct view_{};
        mpz_srcptr ptr_;
    };

    BigInteger& operator+=(const BigInteger& o);
    BigInteger& operator-=(const BigInteger& o);
    BigInteger& operator*=(const BigInteger& o);
    // Truncating division; division by zero throws std::domain_error.
    BigInteger& operator/=(const BigInteger& o);
    BigInteger& operator%=(const BigInteger& o);

    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
    friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
    friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
    friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }
    BigInteger operator-() const;

    friend bool operator==(const BigInteger& a, const BigInteger& b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        const int c = compare(a, b);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

    static BigInteger Pow(const BigInteger& base, unsigned exponent);

private:
    static int compare(const BigInteger& a, const BigInteger& b);
    // Makes z_ hold the value (initialising it on first use).
    void spill();
    // Back inline when the GMP value fits 64 bits.
    void settle();
    void ensureZ();

    std::int64_t small_ = 0;
    bool big_ = false;    // the value is z_'s
    bool zInit_ = false;  // z_ is initialised (and keeps its storage)
    mpz_t z_;
};

}  // namespace PassengerOrvellan
