/*
 * Forwards events and user properties to a static Java helper. sendEvent adds a log line built by
 * describe and then takes the same path as sendNativeEvent.
 */
#include "services/AnalyUtil.h"

#include "engine/Log.h"
#include "platform/JavaInterop.h"

namespace PassengerOrvellan {

namespace {
constexpr std::string_view kAnalytics = "com.firebase.FirebaseUtils";
}

std::string AnalyUtil::describe(const Parameters& parameters) {
    std::string out;
    for (const auto& [key, value] : parameters) {  // a std::map walks in key order
        // Skipped before the separator is added, so no stray "&" appears: a=1, b empty and c=3
        // give "a=1&c=3".
        if (key.empty() || value.empty()) continue;
        if (!out.empty()) out += '&';
        out += key + "=" + value;
    }
    return out;
}

void AnalyUtil::sendEvent(std::string_view eventName, const Parameters& parameters) {
    engine::Log::info("事件名==" + std::string(eventName) + "属性值==" + describe(parameters));
    sendNativeEvent(eventName, parameters);
}

void AnalyUtil::sendNativeEvent(std::string_view eventName, const Parameters& parameters) {
    platform::JavaObject map("java.util.HashMap");
    // Entries with an empty key or value are put in the map too; only the logged text leaves them
    // out.
    for (const auto& [key, value] : parameters) map.call("put", key, value);
    platform::JavaClass(std::string(kAnalytics)).callStatic("logEvent", std::string(eventName), map);
}

void AnalyUtil::setUserProperties(std::string_view propertiesName, std::string_view value) {
    platform::JavaClass(std::string(kAnalytics))
        .callStatic("setUserProperties", std::string(propertiesName), std::string(value));
}

}  // namespace PassengerOrvellan
