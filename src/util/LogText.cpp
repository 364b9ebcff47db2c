/*
 * Escapes a text byte by byte, so a multi-byte UTF-8 character becomes several escapes.
 */
#include "util/LogText.h"

namespace Core::Utilities {

std::string LogText(std::string_view text, std::size_t maxBytes) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
        // Unsigned, so that for bytes from 0x80 up c >> 4 stays a valid index, 8 to 15.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // The limit counts input bytes: 40 of them can become 160 characters before this suffix.
    if (text.size() > maxBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace Core::Utilities
