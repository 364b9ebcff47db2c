// The purchase history on any text: the bought indexes, each once, or "not a
// history"; nothing the text holds makes it fail.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "platform/DesktopNative.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto indexes = platform::DesktopNative::parsePurchaseHistory(text);
    if (indexes) {
        auto sorted = *indexes;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) std::abort();  // each once
    }
    return 0;
}
