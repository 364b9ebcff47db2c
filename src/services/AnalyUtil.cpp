/*
 * Static senders that pass events and user properties to whichever native port is current, keeping
 * nothing between calls. The text form of the parameters is made for the log line alone; the port
 * receives the parameters themselves.
 */
#include "services/AnalyUtil.h"

#include "engine/Log.h"
#include "platform/NativePort.h"

namespace PassengerOrvellan {

std::string AnalyUtil::describe(const Parameters& parameters) {
    std::string out;
    for (const auto& [key, value] : parameters) {  // a std::map walks in key order
        if (key.empty() || value.empty()) continue;
        // Testing what is already written, not the position, keeps skipped entries from leaving a
        // stray "&": a="", b="2", c="3" gives "b=2&c=3".
        if (!out.empty()) out += '&';
        out.append(key).append("=").append(value);
    }
    return out;
}

void AnalyUtil::sendEvent(std::string_view eventName, const Parameters& parameters) {
    engine::Log::info("事件名==" + std::string(eventName) + "属性值==" + describe(parameters));
    sendNativeEvent(eventName, parameters);
}

void AnalyUtil::sendNativeEvent(std::string_view eventName, const Parameters& parameters) {
    platform::NativePort::current().logEvent(eventName, parameters);
}

void AnalyUtil::setUserProperties(std::string_view propertiesName, std::string_view value) {
    platform::NativePort::current().setUserProperty(propertiesName, value);
}

}  // namespace PassengerOrvellan
