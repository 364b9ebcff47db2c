// The workings of JavaInteropPort, and the run's port of NativePort.h.
#include "platform/JavaInteropPort.h"

#include "engine/InstanceScope.h"
#include "platform/NativeCallbacks.h"

namespace platform {

namespace {

// Not owned here: use() only stores the pointer, and while it is set current() never reaches the
// adapter below.
NativePort* g_used = nullptr;             // a port put in place with use()
// A plain pointer to an object that the engine's instance scope owns; the deleter handed over in
// current() sets it back to null, so the next call makes a new adapter instead of returning a dead
// one.
JavaInteropPort* g_runAdapter = nullptr;  // the running engine's adapter, made on first use

JavaClass firebase() { return JavaClass(std::string(kFirebaseUtilsClass)); }

}  // namespace

NativePort& NativePort::current() {
    if (g_used) return *g_used;
    if (!g_runAdapter) {
        g_runAdapter = new JavaInteropPort();
        // The adapter is handed over as a void pointer with its own deleter, which casts it back
        // to the type it was made as. The comparison clears the global only when it still points
        // at the adapter being deleted, so a newer one would stay in place.
        engine::InstanceScope::current().adopt(g_runAdapter, [](void* made) {
            if (g_runAdapter == made) g_runAdapter = nullptr;
            delete static_cast<JavaInteropPort*>(made);
        });
    }
    return *g_runAdapter;
}

// An adapter already made is left alone, so after use(nullptr) current() returns that same adapter
// with the Java objects it has already obtained.
void NativePort::use(NativePort* port) { g_used = port; }

// The slot is a member of the adapter, so what is stored here outlasts the call. If gaid() fills
// bridge_, imei() reuses it, while pay() has billing_ to fill separately. A null answer leaves the
// slot null, and the next call asks again.
const JavaObject& JavaInteropPort::instanceOf(JavaObject& slot, std::string_view className) {
    if (slot.isNull()) slot = JavaClass(std::string(className)).callStatic<JavaObject>("getInstance");
    return slot;
}

// Java methods are found by these texts at run time, so the compiler cannot catch a misspelling;
// the uneven capitals, as in "getGAID" and "GetSign", are part of the names.
std::string JavaInteropPort::gaid() { return instanceOf(bridge_, kNativeBridgeClass).call<std::string>("getGAID"); }
std::string JavaInteropPort::imei() { return instanceOf(bridge_, kNativeBridgeClass).call<std::string>("getImei"); }
std::string JavaInteropPort::oaid() { return instanceOf(bridge_, kNativeBridgeClass).call<std::string>("getOaid"); }
std::string JavaInteropPort::androidId() {
    return instanceOf(bridge_, kNativeBridgeClass).call<std::string>("getAndroidID");
}
std::string JavaInteropPort::userAgent() { return instanceOf(bridge_, kNativeBridgeClass).call<std::string>("getUa"); }
std::string JavaInteropPort::signature() {
    return instanceOf(bridge_, kNativeBridgeClass).call<std::string>("GetSign");
}
bool JavaInteropPort::isDebug() { return instanceOf(bridge_, kNativeBridgeClass).call<bool>("IsDebug"); }
void JavaInteropPort::reportAdEvent(int type) {
    instanceOf(bridge_, kNativeBridgeClass).call("facebookbReportAdEvent", type);
}

void JavaInteropPort::pay(int productIndex) { instanceOf(billing_, kBillHelperClass).call("googlePay", productIndex); }
void JavaInteropPort::requestPurchaseHistory() { instanceOf(billing_, kBillHelperClass).call("purchaseHistory"); }

void JavaInteropPort::logEvent(std::string_view name, const EventParameters& parameters) {
    // The parameters are copied into a Java map one entry at a time, in key order; with no
    // parameters the event still goes out with an empty map.
    JavaObject map("java.util.HashMap");
    for (const auto& [key, value] : parameters) map.call("put", key, value);
    firebase().callStatic("logEvent", name, map);
}
void JavaInteropPort::setUserProperty(std::string_view name, std::string_view value) {
    firebase().callStatic("setUserProperties", name, value);
}
std::string JavaInteropPort::channel() { return firebase().callStatic<std::string>("getChannel"); }
std::int64_t JavaInteropPort::featuredOfferIndex() { return firebase().callStatic<std::int64_t>("getPurchaseIndex"); }
void JavaInteropPort::openAppStore() { firebase().callStatic("openAppstore"); }
std::int64_t JavaInteropPort::interstitialOpen() { return firebase().callStatic<std::int64_t>("getInter_open"); }
std::int64_t JavaInteropPort::interstitialCooldownSeconds() {
    return firebase().callStatic<std::int64_t>("getInter_cd_time");
}

void JavaInteropPort::showInterstitial() { firebase().callStatic("showInter"); }

// Names are compared exactly, capitals included, and the argument is passed on unparsed. True
// means only that a name matched; it says nothing about what the handler made of the text.
bool NativeReceiver::receive(std::string_view method, std::string_view argument) {
    if (method == kNativeToGame)
        nativeToGame(argument);
    else if (method == kPurchaseNativeToGame)
        purchaseNativeToGame(argument);
    else if (method == kPurchaseRestore)
        purchaseRestore(argument);
    else
        return false;
    return true;
}

}  // namespace platform
