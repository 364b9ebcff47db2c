// Global: the display of money and durations, the Unix time stamp, money
// interpolation and safe destroy.
#include <gmp.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "content/TextManager.h"
#include "economy/Global.h"
#include "economy/MoneyUnit.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"

namespace PassengerOrvellan {

namespace {

// x as a decimal of at most 7 significant digits (the float-to-decimal
// conversion), then rounded to 2 places with halves to even; returned as
// hundredths.
long long hundredthsOf(float x) {
    char buf[32];
    // The fixed layout lets the digits be picked by position: after any sign, p[0] is the first
    // digit, p[2] to p[7] are the other six, and p[9] starts the signed exponent. 1.125 prints as
    // 1.125000e+00, which gives mantissa 1125000 and exponent 0.
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(x));  // d.dddddde±XX
    bool negative = buf[0] == '-';
    const char* p = buf + (negative ? 1 : 0);
    long long mantissa = p[0] - '0';  // 7 digits: d dddddd
    for (int i = 2; i < 8; ++i) mantissa = mantissa * 10 + (p[i] - '0');
    int exponent = std::atoi(p + 9);  // value = mantissa x 10^(exponent - 6)
    // hundredths = mantissa x 10^(exponent - 4), rounded half to even.
    int shift = exponent - 4;
    long long result;
    if (shift >= 0) {
        result = mantissa;
        for (int i = 0; i < shift; ++i) result *= 10;
    } else if (shift < -8) {
        // The mantissa is below 10^7 and the divisor would be at least 10^9, so the quotient
        // rounds to 0. Stopping here also keeps div from growing with tiny values.
        result = 0;
    } else {
        long long div = 1;
        for (int i = 0; i < -shift; ++i) div *= 10;
        long long q = mantissa / div;
        long long r = mantissa % div;
        // For 1.125, div is 10000, q is 112 and r is 5000: an exact half with q even, so 112
        // stays. 1.135 leaves the same half with q at 113 and goes up to 114.
        if (r * 2 > div || (r * 2 == div && (q % 2) != 0)) ++q;
        result = q;
    }
    return negative ? -result : result;
}

// Trailing zeros are dropped: 1200 gives 12, 150 gives 1.5 and 105 gives 1.05.
void appendHundredths(std::string& out, long long h) {
    if (h < 0) {
        out += '-';
        h = -h;
    }
    out += std::to_string(h / 100);
    long long frac = h % 100;
    if (frac != 0) {
        out += '.';
        out += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
    }
}

struct Clock {
    int hours, minutes, seconds;
};

// The range check must come before the narrowing cast. Whole days drop out of the hours: 90000 s
// is 25 hours and comes back as 1, 0, 0.
Clock splitDuration(std::int64_t second) {
    if (second < std::numeric_limits<std::int32_t>::min() || second > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("duration of " + std::to_string(second) + " s is beyond the 32-bit range");
    auto s = static_cast<std::int32_t>(second);
    return Clock{(s / 3600) % 24, (s / 60) % 60, s % 60};
}

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Parts that are not above zero are left out, so a duration of 0 gives an empty string. Minutes
// and seconds bring their own leading space, even when they come first.
std::string formatWords(std::int64_t second, std::string_view colorHex, bool colored) {
    Clock c = splitDuration(second);
    auto number = [&](int v) {
        if (!colored) return std::to_string(v);
        return "<color=" + std::string(colorHex) + ">" + std::to_string(v) + "</color>";
    };
    auto& text = TextManager::instance();
    std::string out;
    if (c.hours > 0) out += number(c.hours) + text.getString("text_673");
    if (c.minutes > 0) out += " " + number(c.minutes) + text.getString("text_674");
    if (c.seconds > 0) out += " " + number(c.seconds) + text.getString("text_675");
    return out;
}

}  // namespace

// The length of the text picks the unit. 1234567 has L = 7, so u = 2, x = 1.234 and the result is
// 1.23M.
std::string Global::serializeNumber(const BigInteger& currency) {
    // Decimal text of the value, sign included in its length.
    const BigInteger::MpzView view(currency);
    const mpz_srcptr z = view.get();
    std::array<char, 128> small;
    std::string large;
    char* text = small.data();
    // The two extra characters hold a minus sign and the terminating null, which mpz_sizeinbase
    // does not count.
    std::size_t room = mpz_sizeinbase(z, 10) + 2;
    if (room > small.size()) {
        large.resize(room);
        text = large.data();
    }
    mpz_get_str(text, 10, z);
    const std::size_t L = std::char_traits<char>::length(text);
    int u = static_cast<int>(L / 3);

    float x;
    if (L < 6) {
        long v = std::strtol(text, nullptr, 10);
        float scale = u == 0 ? 1.0f : 1000.0f;
        x = static_cast<float>(v) / scale;
    } else {
        // value div 1000^(u-1): the leading characters of the text (truncation
        // toward zero is dropping digits, the sign stays).
        std::size_t keep = L - 3 * static_cast<std::size_t>(u - 1);
        long q = 0;
        bool negative = text[0] == '-';
        for (std::size_t i = negative ? 1 : 0; i < keep; ++i) q = q * 10 + (text[i] - '0');
        if (negative) q = -q;
        x = static_cast<float>(q) / 1000.0f;
    }
    // A positive x is below 1 when L is a multiple of 3, and then drops one unit: 123456 starts as
    // 0.123 with u = 2 and becomes 123 with u = 1, shown as 123K.
    while (x > 0.0f && x < 1.0f && u >= 1) {
        x = x * 1000.0f;
        --u;
    }
    if (u == 0) return std::string(text, L);

    std::string out;
    appendHundredths(out, hundredthsOf(x));
    // toString indexes a table of MoneyUnitCount names, so a larger u must not reach it.
    if (u < MoneyUnitCount)
        out += toString(static_cast<MoneyUnit>(u));
    else
        out += std::to_string(u);
    return out;
}

std::string Global::serializeNumber(std::string_view currency) { return serializeNumber(BigInteger::Parse(currency)); }

std::string Global::TimeFormat(std::int64_t second) { return formatWords(second, {}, false); }

std::string Global::TimeFormatColor(std::int64_t second, std::string_view colorHex) {
    return formatWords(second, colorHex, true);
}

// The largest non-zero part sets the form: 3725 gives 01:02:05, 65 gives 01:05.
std::string Global::TimeFormatNoWord(std::int64_t second) {
    Clock c = splitDuration(second);
    if (c.hours > 0) return twoDigits(c.hours) + ":" + twoDigits(c.minutes) + ":" + twoDigits(c.seconds);
    if (c.minutes > 0) return twoDigits(c.minutes) + ":" + twoDigits(c.seconds);
    if (c.seconds > 0) return "00:" + twoDigits(c.seconds);
    return "00:00";
}

// True asks for seconds, false for milliseconds.
std::int64_t Global::GetTimeStamp(bool bflag) {
    using namespace std::chrono;
    auto since = engine::WallClock::now().time_since_epoch();
    double total = bflag ? duration<double>(since).count() : duration<double, std::milli>(since).count();
    // Nearest, halves to even (the default rounding mode).
    return static_cast<std::int64_t>(std::nearbyint(total));
}

BigInteger Global::Lerp(const BigInteger& a, const BigInteger& b, float t) {
    // NaN fails both range comparisons, so it is tested by name; otherwise it would reach the cast
    // to int below.
    float c = std::isnan(t) || t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    if (c == 1.0f) return b;
    // The weight becomes a whole number of ten-thousandths, so the amounts never pass through a
    // float. From 100 to 200 at t = 0.25, k is 2500 and the result is 1250000 / 10000 = 125.
    auto k = static_cast<int>(c * 10000.0f);
    return (a * 10000 + (b - a) * k) / 10000;
}

void Global::SafeDestroyGo(const engine::ObjectRef& go) {
    if (auto* object = go.get()) engine::destroy(object);
}

}  // namespace PassengerOrvellan
