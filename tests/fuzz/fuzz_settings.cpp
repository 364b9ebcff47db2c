// The settings files on any text: a file that is no JSON object is ignored
// with a log line, a user file merged over the shipped settings keeps every
// shipped value's kind, and no getter fails whatever the file holds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/Settings.h"

namespace {

constexpr std::string_view kShipped = R"({
  "native": {"channel": "desktop", "isDebug": false, "featuredOfferIndex": 0,
             "interstitial": {"open": 1, "cooldownSeconds": 30},
             "store": {"outcome": "success", "productCount": 16}},
  "device": {"language": "English", "width": 1080.5}
})";

void read(const platform::Settings& s) {
    for (const char* key : {"native.channel", "native.isDebug", "native.featuredOfferIndex", "native.interstitial.open",
                            "native.store", "device.language", "device.width", "x.y.z"}) {
        (void)s.has(key);
        (void)s.getString(key, "");
        (void)s.getInt(key, 0);
        (void)s.getDouble(key, 0.0);
        (void)s.getBool(key, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    read(platform::Settings::fromText(text, "fuzz"));
    platform::Settings merged = platform::Settings::fromText(kShipped, "shipped");
    merged.mergeText(text, "fuzz");
    read(merged);
    // The shipped kinds survive any user file.
    const auto& root = merged.data();
    const auto native = root.find("native");
    if (native == root.end() || !native->is_object()) std::abort();
    const auto channel = native->find("channel");
    const auto debug = native->find("isDebug");
    if (channel == native->end() || !channel->is_string() || debug == native->end() || !debug->is_boolean())
        std::abort();
    return 0;
}
