// Money: an arbitrary-precision signed integer on GMP. Division and remainder
// truncate toward zero; construction from a double truncates.
#pragma once

#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PassengerOrvellan {

class BigInteger {
public:
    BigInteger() = default;
    BigInteger(int v) : v_(static_cast<long>(v)) {}                // NOLINT: implicit like the number it is
    BigInteger(long v) : v_(v) {}                                  // NOLINT
    BigInteger(long long v);                                       // NOLINT
    BigInteger(unsigned v) : v_(static_cast<unsigned long>(v)) {}  // NOLINT
    // Truncates toward zero; NaN and infinities are not amounts and throw std::invalid_argument.
    static BigInteger fromDouble(double v);
    explicit BigInteger(mpz_class v) : v_(std::move(v)) {}

    // Decimal text with an optional leading '-' (a leading '+' is accepted too).
    // Parse throws std::invalid_argument on anything else; tryParse gives nullopt.
    static BigInteger Parse(std::string_view text);
    static std::optional<BigInteger> tryParse(std::string_view text);

    std::string ToString() const { return v_.get_str(); }
    double toDouble() const { return v_.get_d(); }
    float toFloat() const;
    // Value as a 64-bit integer when it fits.
    std::optional<std::int64_t> toInt64() const;
    int sign() const { return sgn(v_); }
    bool isZero() const { return sign() == 0; }
    // Number of decimal digits of the absolute value (1 for zero).
    std::size_t digitCount() const;

    const mpz_class& raw() const { return v_; }

    BigInteger& operator+=(const BigInteger& o) {
        v_ += o.v_;
        return *this;
    }
    BigInteger& operator-=(const BigInteger& o) {
        v_ -= o.v_;
        return *this;
    }
    BigInteger& operator*=(const BigInteger& o) {
        v_ *= o.v_;
        return *this;
    }
    // Truncating division; division by zero throws std::domain_error.
    BigInteger& operator/=(const BigInteger& o);
    BigInteger& operator%=(const BigInteger& o);

    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
    friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
    friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
    friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }
    BigInteger operator-() const { return BigInteger(mpz_class(-v_)); }

    friend bool operator==(const BigInteger& a, const BigInteger& b) { return cmp(a.v_, b.v_) == 0; }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        int c = cmp(a.v_, b.v_);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

    static BigInteger Pow(const BigInteger& base, unsigned exponent);

private:
    mpz_class v_;
};

}  // namespace PassengerOrvellan
