// A text from outside the game (a native message, a stored value) as it can be
// written in one log line: printable ASCII kept, quotes, backslashes and every
// other byte as \xNN, at most maxBytes of it followed by "... (N bytes)".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Core::Utilities {

std::string LogText(std::string_view text, std::size_t maxBytes = 40);

}  // namespace Core::Utilities
