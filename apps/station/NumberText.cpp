/*
 * Turns one command-line text into a double or a 64-bit integer within the caller's bounds, or
 * into the end of a sentence saying why it cannot. Both parsers drop one leading plus, let
 * std::from_chars read, insist that it stopped at the end of the text, and leave the bounds to a
 * shared last step. The whole-number template is defined here and instantiated at the end, so a
 * further type needs a line there and in the header.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace station {

namespace {

// The shortest text that reads back as v: 0.001, 31536000.
std::string shortest(double v) {
    char out[32];
    // std::to_chars writes no terminating zero, so the string ends at r.ptr; the shortest form of
    // a double fits well within 32 characters.
    const auto r = std::to_chars(out, out + sizeof out, v);
    return std::string(out, r.ptr);
}
template <std::integral T>
std::string shortest(T v) {
    return std::to_string(v);
}

// The digits after an optional leading "+" (which from_chars does not take);
// false when the sign is not followed by a number's first character.
bool dropLeadingPlus(std::string_view& text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and be read as -5.
        if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    }
    return !text.empty();
}

template <class T>
std::optional<T> within(T v, T min, T max, std::string& why) {
    // A NaN would pass both comparisons, so parseReal refuses it before coming here.
    if (v < min) {
        why = "is below " + shortest(min);
        return std::nullopt;
    }
    if (v > max) {
        why = "is above " + shortest(max);
        return std::nullopt;
    }
    return v;
}

}  // namespace

std::optional<double> parseReal(std::string_view text, double min, double max, std::string& why) {
    double v = 0;
    std::string_view digits = text;
    if (!dropLeadingPlus(digits)) {
        why = "is not a number";
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec == std::errc::result_out_of_range) {
        why = "is beyond the range of a number";
        return std::nullopt;
    }
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        why = "is not a number";
        return std::nullopt;
    }
    // std::from_chars reads "inf" and "nan" as numbers, so they have to be refused by value.
    if (!std::isfinite(v)) {
        why = "is not a finite number";
        return std::nullopt;
    }
    return within(v, min, max, why);
}

template <std::integral T>
std::optional<T> parseWhole(std::string_view text, T min, T max, std::string& why) {
    T v = 0;
    std::string_view digits = text;
    if (!dropLeadingPlus(digits)) {
        why = "is not a whole number";
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // On overflow v is left unset, so the sign in the text tells which bound was passed.
    if (ec == std::errc::result_out_of_range) {
        why = "is above " + shortest(max);
        if (digits.starts_with('-')) why = "is below " + shortest(min);
        return std::nullopt;
    }
    // For an unsigned type std::from_chars stops at the minus sign as if no number were there.
    // Reading the text again as signed tells "-5", which is below the minimum, from "-x", which is
    // no number.
    if (std::unsigned_integral<T> && ec == std::errc::invalid_argument && digits.starts_with('-') &&
        parseWhole<std::int64_t>(digits, INT64_MIN, 0, why)) {
        why = "is below " + shortest(min);  // a negative number where none can be
        return std::nullopt;
    }
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        why = "is not a whole number";
        return std::nullopt;
    }
    return within(v, min, max, why);
}

template std::optional<std::int64_t> parseWhole(std::string_view, std::int64_t, std::int64_t, std::string&);
template std::optional<std::uint64_t> parseWhole(std::string_view, std::uint64_t, std::uint64_t, std::string&);

}  // namespace station
