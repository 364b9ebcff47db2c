#include "economy/BigInteger.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "util/DecimalText.h"

namespace PassengerOrvellan {

BigInteger::BigInteger(long long v) {
    static_assert(sizeof(long) == 8, "64-bit long expected on this platform");
    v_ = static_cast<long>(v);
}

BigInteger BigInteger::fromDouble(double v) {
    if (!std::isfinite(v)) throw std::invalid_argument("BigInteger from a non-finite double");
    // mpz_set_d truncates toward zero.
    mpz_class r;
    mpz_set_d(r.get_mpz_t(), v);
    return BigInteger(std::move(r));
}

std::optional<BigInteger> BigInteger::tryParse(std::string_view text) {
    const std::size_t i = Core::Utilities::DecimalDigitsStart(text);
    if (i == std::string_view::npos) return std::nullopt;
    const bool negative = text[0] == '-';
    mpz_class r;
    std::string digits(text.substr(i));
    if (r.set_str(digits, 10) != 0) return std::nullopt;
    if (negative) r = -r;
    return BigInteger(std::move(r));
}

BigInteger BigInteger::Parse(std::string_view text) {
    auto r = tryParse(text);
    if (!r) throw std::invalid_argument("not a decimal integer: \"" + std::string(text) + "\"");
    return *r;
}

float BigInteger::toFloat() const {
    // Through double: exact for every amount a float can tell apart from its neighbours
    // up to double's range; beyond it the float is infinite, as the conversion gives.
    double d = v_.get_d();
    if (std::isinf(d) || std::abs(d) > std::numeric_limits<float>::max())
        return sign() < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::optional<std::int64_t> BigInteger::toInt64() const {
    if (!v_.fits_slong_p()) return std::nullopt;
    return v_.get_si();
}

std::size_t BigInteger::digitCount() const {
    if (isZero()) return 1;
    // mpz_sizeinbase may overshoot by one for base 10.
    std::size_t n = mpz_sizeinbase(v_.get_mpz_t(), 10);
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, n - 1);
    mpz_class a = abs(v_);
    return a < p ? n - 1 : n;
}

BigInteger& BigInteger::operator/=(const BigInteger& o) {
    if (o.isZero()) throw std::domain_error("division by zero");
    mpz_tdiv_q(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& o) {
    if (o.isZero()) throw std::domain_error("division by zero");
    mpz_tdiv_r(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

BigInteger BigInteger::Pow(const BigInteger& base, unsigned exponent) {
    mpz_class r;
    mpz_pow_ui(r.get_mpz_t(), base.v_.get_mpz_t(), exponent);
    return BigInteger(std::move(r));
}

}  // namespace PassengerOrvellan
