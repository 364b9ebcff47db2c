// The native part's bridge object as the reports and the advertising see it:
// the device and installation identifiers, whether the native part is a debug
// build, the distribution channel, and the ad-event call. Every call goes
// through the run's native port (platform/NativePort.h), whose adapter obtains
// the bridge object once per run and keeps it.
#pragma once

#include <string>

namespace PassengerOrvellan {

class NativeBridgeManager {
public:
    static std::string GetGAID();
    static std::string GetImei();
    static std::string GetOaid();
    static std::string GetAndroidID();
    static std::string getUA();
    static std::string GetSign();
    // When true, every report body is logged and the ad network runs its integration check.
    static bool IsDebug();
    // The distribution channel (the analytics helper's "getChannel").
    static std::string GetChannel();
    // Told after every ad report, with its type; writes its error-level log line first.
    static void facebookbReportAdEvent(int type);
};

}  // namespace PassengerOrvellan
