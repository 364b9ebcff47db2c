// The analytics sender: events with text parameters and user properties go to
// the native part's analytics helper through the run's native port
// (platform/NativePort.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/NativePort.h"

namespace PassengerOrvellan {

class AnalyUtil {
public:
    using Parameters = platform::EventParameters;

    // Logs the event, then sends it.
    static void sendEvent(std::string_view eventName, const Parameters& parameters = {});
    // Sends it without the log line (the game manager and the screens send their own events so).
    static void sendNativeEvent(std::string_view eventName, const Parameters& parameters = {});
    static void setUserProperties(std::string_view propertiesName, std::string_view value);
    // "k1=v1&k2=v2": entries by key, those with an empty key or value left out.
    static std::string describe(const Parameters& parameters);
};

}  // namespace PassengerOrvellan
