// The form money takes as text in the configuration and the save: decimal
// digits with an optional leading '-' (or '+'). BigInteger parses it; the
// content checks refuse anything else before a table is used.
#pragma once

#include <string_view>

namespace Core::Utilities {

// Where the digits begin (after the sign), or npos when the text is not a decimal integer.
constexpr std::size_t DecimalDigitsStart(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size()) return std::string_view::npos;
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return std::string_view::npos;
    return i;
}

constexpr bool IsDecimalInteger(std::string_view text) { return DecimalDigitsStart(text) != std::string_view::npos; }

}  // namespace Core::Utilities
