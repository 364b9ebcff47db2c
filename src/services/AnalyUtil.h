// The analytics sender: events with text parameters and user properties go to
// the native analytics helper (com.firebase.FirebaseUtils), the parameters as
// a java.util.HashMap filled with "put".
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace PassengerOrvellan {

class AnalyUtil {
public:
    static void sendEvent(std::string_view eventName, const std::map<std::string, std::string>& parameters);
    static void setUserProperties(std::string_view propertiesName, std::string_view value);
};

}  // namespace PassengerOrvellan
