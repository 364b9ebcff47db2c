// The one adapter between the game's typed calls (NativePort.h) and the
// Java-interop stand-in (JavaInterop.h): the only code on the game's side that
// names the native part's Java classes and methods, and the only code that
// turns the method names the native part calls back into typed calls.
//
// Calls out: a static method opens a new class handle each time; an instance
// method goes to the object the class's static "getInstance" handed out on
// the adapter's first use of it, kept for the adapter's life (the run's). A
// call the native part cannot answer logs an error line (JavaInterop.h) and
// gives the empty value: "", false, 0.
//
// Calls back: NativeReceiver::receive(method, argument) is defined here; it
// calls the receiver's method of that name, and answers false for a name that
// is none of the three, so the message queue reports it.
#pragma once

#include <string_view>

#include "platform/JavaInterop.h"
#include "platform/NativePort.h"

namespace platform {

// The Java classes of the native part's contract.
inline constexpr std::string_view kNativeBridgeClass = "com.brenvik.NativeBridge";
inline constexpr std::string_view kBillHelperClass = "com.brenvik.Orvellan.BillHelper";
inline constexpr std::string_view kFirebaseUtilsClass = "com.firebase.FirebaseUtils";

class JavaInteropPort final : public NativePort {
public:
    std::string gaid() override;
    std::string imei() override;
    std::string oaid() override;
    std::string androidId() override;
    std::string userAgent() override;
    std::string signature() override;
    bool isDebug() override;
    void reportAdEvent(int type) override;

    void pay(int productIndex) override;
    void requestPurchaseHistory() override;

    void logEvent(std::string_view name, const EventParameters& parameters) override;
    void setUserProperty(std::string_view name, std::string_view value) override;
    std::string channel() override;
    std::int64_t featuredOfferIndex() override;
    void openAppStore() override;
    std::int64_t interstitialOpen() override;
    std::int64_t interstitialCooldownSeconds() override;
    void showInterstitial() override;

private:
    // The instance a class's "getInstance" handed out, asked for again only
    // while the native part has handed out none.
    const JavaObject& instanceOf(JavaObject& slot, std::string_view className);
    JavaObject bridge_;
    JavaObject billing_;
};

}  // namespace platform
