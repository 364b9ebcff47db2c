// The configuration reader on any text: a table set, or a ContentError naming
// the file; no other error of any library leaves it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/ContentError.h"
#include "content/GameConfigManager.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto config = PassengerOrvellan::GameConfigManager::ParseConfig(text, "fuzz.json");
        (void)config;
    } catch (const PassengerOrvellan::ContentError& e) {
        if (e.file() != "fuzz.json" || e.problem().empty()) std::abort();
    }
    return 0;
}
