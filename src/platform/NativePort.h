// The game's side of the native part, typed: every call the game makes into
// the Android native part is one method of NativePort, and every call the
// native part makes back into the game is one method of NativeReceiver. The
// game's code (advertising, purchases, reports, analytics, the screens) uses
// these and never names a Java class or method; the names live in the one
// adapter, JavaInteropPort.h.
//
//   the game  --NativePort-->  JavaInteropPort  --interop-->  native part (DesktopNative.h, or a phone's)
//   the game  <--NativeReceiver--  NativeReceiver::receive  <--NativeCallbacks queue--  native part
//
// NativePort::current() is the run's port: the Java-interop adapter of the
// running engine (made on first use, kept for the engine's life, so the
// bridge and billing objects are obtained once per run), or a port a test put
// in its place with use() (a spy that notes the calls).
//
//     platform::NativePort& native = platform::NativePort::current();
//     if (native.interstitialOpen() == 1) ...;
//     native.logEvent("Ad_Reward_Play", {{"Scene", "VIP_Car"}});
//
// The answers never arrive inside the call that asks for them: pay() and
// requestPurchaseHistory() are answered through NativeReceiver on a later
// frame (a failed or cancelled payment is not answered at all).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// An analytics event's parameters: texts by text key.
using EventParameters = std::map<std::string, std::string>;

class NativePort {
public:
    virtual ~NativePort() = default;

    // The bridge (com.brenvik.NativeBridge, instance methods): device and
    // installation identifiers for the reports, texts ("" when the native part
    // has none).
    virtual std::string gaid() = 0;       // "getGAID"
    virtual std::string imei() = 0;       // "getImei"
    virtual std::string oaid() = 0;       // "getOaid"
    virtual std::string androidId() = 0;  // "getAndroidID"
    virtual std::string userAgent() = 0;  // "getUa"
    virtual std::string signature() = 0;  // "GetSign", the application's signature
    virtual bool isDebug() = 0;           // "IsDebug"
    // "facebookbReportAdEvent": told after every ad report, with its type
    // (1 a rewarded video, 4 an interstitial).
    virtual void reportAdEvent(int type) = 0;

    // The billing helper (com.brenvik.Orvellan.BillHelper, instance methods).
    // "googlePay": asks the store for a product; a payment that goes through
    // is answered with NativeReceiver::purchaseNativeToGame.
    virtual void pay(int productIndex) = 0;
    // "purchaseHistory": answered with NativeReceiver::purchaseRestore.
    virtual void requestPurchaseHistory() = 0;

    // The analytics helper (com.firebase.FirebaseUtils, static methods).
    virtual void logEvent(std::string_view name, const EventParameters& parameters) = 0;  // "logEvent"
    virtual void setUserProperty(std::string_view name, std::string_view value) = 0;      // "setUserProperties"
    virtual std::string channel() = 0;                                                    // "getChannel"
    virtual std::int64_t featuredOfferIndex() = 0;                                        // "getPurchaseIndex"
    virtual void openAppStore() = 0;                                                      // "openAppstore"
    // "getInter_open": interstitials are on when it is 1.
    virtual std::int64_t interstitialOpen() = 0;
    virtual std::int64_t interstitialCooldownSeconds() = 0;  // "getInter_cd_time"
    // "showInter": asks for an interstitial now; the native part answers, on
    // later frames, through NativeToGame ("9" shown, "6" watched, "10" clicked)
    // or not at all when it has none to show. (A port that shows none need not
    // say so: by default it is asked and answers nothing.)
    virtual void showInterstitial() {}

    // The run's port (see above).
    static NativePort& current();
    // Puts a port in place of the adapter until use(nullptr); it must outlive its use.
    static void use(NativePort* port);
};

// The game's methods the native part calls, each with one text. The scene
// object that receives them carries the advertising manager (NativeCallbacks.h
// says how they are queued and delivered); its component implements this and
// hands each message its object is sent to receive().
class NativeReceiver {
public:
    virtual ~NativeReceiver() = default;
    // Calls the method named `method` with `argument`; false when none of the
    // three has that name. (Defined with the adapter, JavaInteropPort.cpp: the
    // one place that knows the names.)
    bool receive(std::string_view method, std::string_view argument);

    // "NativeToGame": a rewarded-video or interstitial event, "0" to "10".
    virtual void nativeToGame(std::string_view message) = 0;
    // "PurchaseNativeToGame": the product with this decimal index was paid.
    virtual void purchaseNativeToGame(std::string_view productIndex) = 0;
    // "PurchaseRestore": the purchase history, decimal indexes joined by ",".
    virtual void purchaseRestore(std::string_view indexes) = 0;
};

}  // namespace platform
