// Money arithmetic: 64-bit while it fits, checked for overflow at every step,
// GMP beyond. Every result is brought back inline when it fits again.
#include "economy/BigInteger.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "util/DecimalText.h"

namespace PassengerOrvellan {

// Keeps each amount either in small_ or in z_, with big_ telling which one holds the value and
// zInit_ telling only that z_ owns GMP storage. Arithmetic tries the inline form first; when that
// cannot hold the result, spill() moves the left operand into z_, an MpzView lends the right one
// to GMP, and settle() restores the canonical form. Code that writes z_ directly must call
// ensureZ() first, then set big_ and settle.
static_assert(GMP_LIMB_BITS == 64 && GMP_NAIL_BITS == 0, "a 64-bit GMP limb is expected");
// spill() and settle() pass small_ through GMP's long functions, so a narrower long would cut
// values.
static_assert(sizeof(long) == 8, "64-bit long expected on this platform");

namespace {
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Negates in unsigned arithmetic, because the magnitude of kMin, 2^63, has no signed 64-bit form.
std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}
}  // namespace

// --- Life cycle ------------------------------------------------------------------------------

BigInteger::BigInteger(const BigInteger& other) : small_(other.small_) {
    // Tests big_ rather than zInit_: an inline source may still own idle storage, which is not
    // worth copying.
    if (other.big_) {
        mpz_init_set(z_, other.z_);
        zInit_ = big_ = true;
    }
}

BigInteger::BigInteger(BigInteger&& other) noexcept : small_(other.small_), big_(other.big_), zInit_(other.zInit_) {
    // Takes over the limb pointer by copying the struct, so the source must lose its zInit_ below
    // or both destructors would free the same storage.
    if (zInit_) z_[0] = other.z_[0];
    other.small_ = 0;
    other.big_ = other.zInit_ = false;
}

BigInteger& BigInteger::operator=(const BigInteger& other) {
    if (this == &other) return *this;
    if (other.big_) {
        ensureZ();
        mpz_set(z_, other.z_);  // reuses the storage this value already has
        big_ = true;
    } else {
        small_ = other.small_;
        // z_ stays initialised for later reuse; only its value is now stale.
        big_ = false;
    }
    return *this;
}

BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
    if (this == &other) return *this;
    // Swapped, so both keep a GMP storage they may reuse.
    std::swap(small_, other.small_);
    std::swap(big_, other.big_);
    std::swap(zInit_, other.zInit_);
    std::swap(z_[0], other.z_[0]);
    return *this;
}

BigInteger::~BigInteger() {
    // An inline value can still own storage from when it was large, so big_ would be the wrong
    // test here.
    if (zInit_) mpz_clear(z_);
}

void BigInteger::ensureZ() {
    if (!zInit_) {
        mpz_init(z_);
        zInit_ = true;
    }
}

void BigInteger::spill() {
    // While big_ is set small_ is stale, and copying it would overwrite the real value.
    if (big_) return;
    ensureZ();
    mpz_set_si(z_, small_);
    big_ = true;
}

// Needed after every GMP result: toInt64() judges by big_ alone and would report a small value
// left in z_ as not fitting.
void BigInteger::settle() {
    if (big_ && mpz_fits_slong_p(z_)) {
        small_ = mpz_get_si(z_);
        big_ = false;
    }
}

BigInteger::MpzView::MpzView(const BigInteger& v) {
    if (v.big_) {
        ptr_ = v.z_;
        return;
    }
    limb_ = magnitude(v.small_);
    // GMP carries the sign in the size, and zero must have size 0 rather than one zero limb.
    const mp_size_t size = v.small_ == 0 ? 0 : (v.small_ < 0 ? -1 : 1);
    // The view points into its own limb_, which is why MpzView cannot be copied.
    ptr_ = mpz_roinit_n(&view_, &limb_, size);
}

// --- Construction from doubles and text ----------------------------------------------------------

BigInteger BigInteger::fromDouble(double v) {
    if (!std::isfinite(v)) throw std::invalid_argument("BigInteger from a non-finite double");
    // Below 2^63 in magnitude the conversion truncates toward zero, as mpz_set_d does.
    if (std::fabs(v) < 9.2e18) return BigInteger(static_cast<long long>(v));
    BigInteger r;
    r.ensureZ();
    mpz_set_d(r.z_, v);
    r.big_ = true;
    // Doubles from 9.2e18 up to just below 2^63 (about 9.223e18) take the GMP path yet still fit,
    // so they return inline here.
    r.settle();
    return r;
}

std::optional<BigInteger> BigInteger::tryParse(std::string_view text) {
    const std::size_t i = Core::Utilities::DecimalDigitsStart(text);
    if (i == std::string_view::npos) return std::nullopt;
    const bool negative = text[0] == '-';
    std::string_view digits = text.substr(i);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Leading zeros are already gone, so "000123" counts as 3 digits. Text of 19 digits may or may
    // not fit, so it goes through GMP and settle() decides.
    if (digits.size() <= 18) {  // below 10^18: a 64-bit value whatever the sign
        std::int64_t v = 0;
        for (char c : digits) v = v * 10 + (c - '0');
        return BigInteger(static_cast<long long>(negative ? -v : v));
    }
    BigInteger r;
    r.ensureZ();
    if (mpz_set_str(r.z_, std::string(digits).c_str(), 10) != 0) return std::nullopt;
    if (negative) mpz_neg(r.z_, r.z_);
    r.big_ = true;
    r.settle();
    return r;
}

BigInteger BigInteger::Parse(std::string_view text) {
    auto r = tryParse(text);
    if (!r) throw std::invalid_argument("not a decimal integer: \"" + std::string(text) + "\"");
    return *r;
}

// --- Conversions -------------------------------------------------------------------------------

std::string BigInteger::ToString() const {
    std::string out;
    ToString(out);
    return out;
}

void BigInteger::ToString(std::string& out) const {
    if (!big_) {
        char digits[24];
        out.assign(digits, std::to_chars(digits, digits + sizeof digits, small_).ptr);
        return;
    }
    // The two extra characters are for a sign and the terminator; the last resize trims what was
    // not used.
    out.resize(mpz_sizeinbase(z_, 10) + 2);
    mpz_get_str(out.data(), 10, z_);
    out.resize(std::char_traits<char>::length(out.data()));
}

double BigInteger::toDouble() const {
    // Exact up to 2^53; beyond, mpz_get_d's truncation (a plain conversion would round to nearest).
    if (!big_ && magnitude(small_) <= (std::uint64_t{1} << 53)) return static_cast<double>(small_);
    MpzView view(*this);
    return mpz_get_d(view.get());
}

float BigInteger::toFloat() const {
    // Through double: exact for every amount a float can tell apart from its neighbours
    // up to double's range; beyond it the float is infinite, as the conversion gives.
    double d = toDouble();
    // Converting a double outside float's range is undefined in C++, so the infinity is chosen by
    // hand.
    if (std::isinf(d) || std::abs(d) > std::numeric_limits<float>::max())
        return sign() < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::size_t BigInteger::digitCount() const {
    if (!big_) {
        std::uint64_t m = magnitude(small_);
        std::size_t n = 1;
        while (m >= 10) {
            m /= 10;
            ++n;
        }
        return n;
    }
    // mpz_sizeinbase may overshoot by one for base 10.
    std::size_t n = mpz_sizeinbase(z_, 10);
    mpz_t p, a;
    mpz_init(p);
    mpz_init(a);
    // 10^(n-1) is the smallest n-digit number. If the estimate is 21 for a 20-digit value, the
    // value is below 10^20 and 20 is returned.
    mpz_ui_pow_ui(p, 10, n - 1);
    mpz_abs(a, z_);
    const bool below = mpz_cmp(a, p) < 0;
    mpz_clear(p);
    mpz_clear(a);
    return below ? n - 1 : n;
}

// --- Arithmetic -----------------------------------------------------------------------------------

BigInteger& BigInteger::operator+=(const BigInteger& o) {
    if (!big_ && !o.big_) {
        std::int64_t r;
        // The result goes to r, so on overflow small_ is still intact for spill().
        if (!__builtin_add_overflow(small_, o.small_, &r)) {
            small_ = r;
            return *this;
        }
    }
    spill();
    MpzView other(o);
    mpz_add(z_, z_, other.get());
    settle();
    return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& o) {
    if (!big_ && !o.big_) {
        std::int64_t r;
        if (!__builtin_sub_overflow(small_, o.small_, &r)) {
            small_ = r;
            return *this;
        }
    }
    spill();
    MpzView other(o);
    mpz_sub(z_, z_, other.get());
    settle();
    return *this;
}

BigInteger& BigInteger::operator*=(const BigInteger& o) {
    if (!big_ && !o.big_) {
        std::int64_t r;
        if (!__builtin_mul_overflow(small_, o.small_, &r)) {
            small_ = r;
            return *this;
        }
    }
    spill();
    // In x *= x the view points at z_ itself after the spill; GMP allows the result to overlap its
    // operands.
    MpzView other(o);
    mpz_mul(z_, z_, other.get());
    settle();
    return *this;
}

BigInteger& BigInteger::operator/=(const BigInteger& o) {
    if (o.isZero()) throw std::domain_error("division by zero");
    // kMin / -1 is 2^63, the one inline quotient that overflows, so it goes through GMP.
    if (!big_ && !o.big_ && !(small_ == kMin && o.small_ == -1)) {
        small_ /= o.small_;
        return *this;
    }
    spill();
    MpzView other(o);
    // Truncates like the built-in division, so both paths agree: -7 / 2 gives -3.
    mpz_tdiv_q(z_, z_, other.get());
    settle();
    return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& o) {
    if (o.isZero()) throw std::domain_error("division by zero");
    if (!big_ && !o.big_) {
        // kMin % -1 overflows in the built-in operator, though any remainder by -1 is 0.
        small_ = o.small_ == -1 ? 0 : small_ % o.small_;
        return *this;
    }
    spill();
    MpzView other(o);
    mpz_tdiv_r(z_, z_, other.get());
    settle();
    return *this;
}

BigInteger BigInteger::operator-() const {
    if (!big_ && small_ != kMin) return BigInteger(static_cast<long long>(-small_));
    BigInteger r(*this);
    r.spill();
    mpz_neg(r.z_, r.z_);
    // Negating 2^63 gives kMin, which fits again and must return inline.
    r.settle();
    return r;
}

int BigInteger::compare(const BigInteger& a, const BigInteger& b) {
    // Compares instead of subtracting, since a difference could overflow.
    if (!a.big_ && !b.big_) return (a.small_ > b.small_) - (a.small_ < b.small_);
    MpzView x(a), y(b);
    const int c = mpz_cmp(x.get(), y.get());
    return (c > 0) - (c < 0);
}

BigInteger BigInteger::Pow(const BigInteger& base, unsigned exponent) {
    BigInteger r;
    r.ensureZ();
    MpzView b(base);
    // An exponent of 0 gives 1, for a zero base too.
    mpz_pow_ui(r.z_, b.get(), exponent);
    r.big_ = true;
    r.settle();
    return r;
}

}  // namespace PassengerOrvellan
