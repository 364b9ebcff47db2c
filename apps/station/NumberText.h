// Numbers on the station tool's command line, read one strict way for every
// option and argument that takes one: the whole text is the number (no
// space, no unit, nothing after it), in plain decimal with at most one
// leading "+" or "-", finite, and within what the option can use. A text that
// the C library would half read ("12abc", "inf", "1e30" for a whole number)
// is refused, never cut or wrapped.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace station {

// A real number from min to max; std::nullopt with why set to the end of a
// sentence about the text ("is not a number", "is below 0.001", ...).
std::optional<double> parseReal(std::string_view text, double min, double max, std::string& why);

// A whole number from min to max (digits only: "1.0" and "1e3" are refused).
template <std::integral T>
std::optional<T> parseWhole(std::string_view text, T min, T max, std::string& why);

extern template std::optional<std::int64_t> parseWhole(std::string_view, std::int64_t, std::int64_t, std::string&);
extern template std::optional<std::uint64_t> parseWhole(std::string_view, std::uint64_t, std::uint64_t, std::string&);

}  // namespace station
