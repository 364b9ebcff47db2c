// The string-table reader on any text: a table, or a ContentError naming the
// file; no markup, however deep, exhausts the stack.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/ContentError.h"
#include "content/TextManager.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto table = PassengerOrvellan::TextManager::ParseTable(text, "fuzz.xml");
        for (const auto& [key, value] : table)
            if (key.empty()) std::abort();  // every text has its key
    } catch (const PassengerOrvellan::ContentError& e) {
        if (e.file() != "fuzz.xml" || e.problem().empty()) std::abort();
    }
    (void)PassengerOrvellan::TextManager::ConvertXml(text);
    return 0;
}
