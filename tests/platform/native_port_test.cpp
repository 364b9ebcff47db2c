// The game's typed port to the native part: each method reaches the native
// part's Java method of the contract (the desktop native part answers, so a
// name the two sides spell differently fails here), the bridge and billing
// objects are obtained once per run, and the native part's calls back reach
// the receiver's typed methods.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/DesktopNative.h"
#include "platform/JavaInterop.h"
#include "platform/JavaInteropPort.h"
#include "platform/NativeCallbacks.h"
#include "platform/NativePort.h"
#include "support/PlatformTestEnv.h"

namespace {

using platform::CallKind;
using platform::JavaRuntime;
using platform::NativePort;

constexpr const char* kSettings = R"({
  "native": {
    "receiver": "AdManager",
    "isDebug": true,
    "channel": "test-channel",
    "identifiers": {"gaid": "gaid-1", "imei": "imei-2", "oaid": "oaid-3", "androidId": "aid-4",
                    "userAgent": "ua-5", "signature": "sig-6"},
    "featuredOfferIndex": 7,
    "interstitial": {"open": 1, "cooldownSeconds": 45},
    "store": {"outcome": "success", "productCount": 16}
  }
})";

class NativePortTest : public PlatformTestEnv {
protected:
    NativePortTest() { settingsText = kSettings; }
    void TearDown() override {
        NativePort::use(nullptr);
        PlatformTestEnv::TearDown();
    }
};

TEST_F(NativePortTest, EachCallReachesItsJavaMethodAndBringsTheAnswerBack) {
    const std::string bridge(platform::kNativeBridgeClass);
    const std::string bill(platform::kBillHelperClass);
    const std::string firebase(platform::kFirebaseUtilsClass);
    struct Row {
        std::string cls;
        const char* method;
        CallKind kind;
        std::string args;    // as the journal describes them
        std::string answer;  // what the port gave the game
        std::function<std::string(NativePort&)> call;
    };
    auto text = [](std::string (NativePort::*m)()) { return [m](NativePort& p) { return (p.*m)(); }; };
    auto number = [](std::int64_t (NativePort::*m)()) {
        return [m](NativePort& p) { return std::to_string((p.*m)()); };
    };
    const Row rows[] = {
        {bridge, "getGAID", CallKind::Instance, "", "gaid-1", text(&NativePort::gaid)},
        {bridge, "getImei", CallKind::Instance, "", "imei-2", text(&NativePort::imei)},
        {bridge, "getOaid", CallKind::Instance, "", "oaid-3", text(&NativePort::oaid)},
        {bridge, "getAndroidID", CallKind::Instance, "", "aid-4", text(&NativePort::androidId)},
        {bridge, "getUa", CallKind::Instance, "", "ua-5", text(&NativePort::userAgent)},
        {bridge, "GetSign", CallKind::Instance, "", "sig-6", text(&NativePort::signature)},
        {bridge, "IsDebug", CallKind::Instance, "", "true",
         [](NativePort& p) { return std::string(p.isDebug() ? "true" : "false"); }},
        {bridge, "facebookbReportAdEvent", CallKind::Instance, "4", "",
         [](NativePort& p) {
             p.reportAdEvent(4);
             return std::string();
         }},
        {bill, "googlePay", CallKind::Instance, "3", "",
         [](NativePort& p) {
             p.pay(3);
             return std::string();
         }},
        {bill, "purchaseHistory", CallKind::Instance, "", "",
         [](NativePort& p) {
             p.requestPurchaseHistory();
             return std::string();
         }},
        {firebase, "logEvent", CallKind::Static, "\"Ad_Reward_Play\", java.util.HashMap#", "",
         [](NativePort& p) {
             p.logEvent("Ad_Reward_Play", {{"Scene", "VIP_Car"}, {"Page", "Bus"}});
             return std::string();
         }},
        {firebase, "setUserProperties", CallKind::Static, "\"NewUser_Fps\", \"60\"", "",
         [](NativePort& p) {
             p.setUserProperty("NewUser_Fps", "60");
             return std::string();
         }},
        {firebase, "getChannel", CallKind::Static, "", "test-channel", text(&NativePort::channel)},
        {firebase, "getPurchaseIndex", CallKind::Static, "", "7", number(&NativePort::featuredOfferIndex)},
        {firebase, "openAppstore", CallKind::Static, "", "",
         [](NativePort& p) {
             p.openAppStore();
             return std::string();
         }},
        {firebase, "getInter_open", CallKind::Static, "", "1", number(&NativePort::interstitialOpen)},
        {firebase, "getInter_cd_time", CallKind::Static, "", "45", number(&NativePort::interstitialCooldownSeconds)},
    };
    engine::Log::Capture log;
    for (const auto& row : rows) {
        JavaRuntime::clearCalls();
        EXPECT_EQ(row.call(NativePort::current()), row.answer) << row.method;
        const auto calls = JavaRuntime::callsTo(row.cls, row.method);
        ASSERT_EQ(calls.size(), 1u) << row.cls << "." << row.method << " was not called once";
        EXPECT_TRUE(calls[0].answered) << row.method << " was not answered by the native part";
        EXPECT_EQ(calls[0].kind, row.kind) << row.method;
        EXPECT_EQ(calls[0].argsText.substr(0, row.args.size()), row.args) << row.method;
    }
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    // The event's parameters arrive whole, in a map filled with "put".
    JavaRuntime::clearCalls();
    NativePort::current().logEvent("Iap_Buy", {{"scene", "Super_Gate"}, {"", "kept as given"}});
    const auto events = JavaRuntime::callsTo(firebase, "logEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(platform::hashMapEntries(std::get<platform::JavaObject>(events[0].args.at(1))),
              (std::map<std::string, std::string>{{"scene", "Super_Gate"}, {"", "kept as given"}}));
}

TEST_F(NativePortTest, TheBridgeAndBillingHelperAreObtainedOncePerRun) {
    const std::string bridge(platform::kNativeBridgeClass);
    const std::string bill(platform::kBillHelperClass);
    const std::string firebase(platform::kFirebaseUtilsClass);
    for (int run = 0; run < 2; ++run) {
        JavaRuntime::clearCalls();
        NativePort& port = NativePort::current();
        EXPECT_EQ(&port, &NativePort::current());
        for (int i = 0; i < 3; ++i) {
            port.gaid();
            port.isDebug();
            port.requestPurchaseHistory();
            port.channel();
        }
        EXPECT_EQ(JavaRuntime::callsTo(bridge, "getInstance").size(), 1u) << "run " << run;
        EXPECT_EQ(JavaRuntime::callsTo(bill, "getInstance").size(), 1u) << "run " << run;
        // Each static call opens a class handle of its own.
        const auto channels = JavaRuntime::callsTo(firebase, "getChannel");
        ASSERT_EQ(channels.size(), 3u);
        EXPECT_NE(channels[0].target, channels[1].target);
        restartApp();  // a new run asks for the objects again
    }
}

TEST_F(NativePortTest, WithoutANativePartTheGameGetsEmptyAnswersAndErrorLines) {
    JavaRuntime::reset();  // no class of the contract registered
    engine::Log::Capture log;
    NativePort& port = NativePort::current();
    EXPECT_EQ(port.gaid(), "");
    EXPECT_FALSE(port.isDebug());
    EXPECT_EQ(port.interstitialOpen(), 0);
    port.pay(2);
    port.logEvent("Ad_Reward_Play", {{"Scene", "Bus"}});
    EXPECT_TRUE(log.containsError("==Tallowen==, com.brenvik.NativeBridge.getInstance(): no such Java class"));
    EXPECT_TRUE(log.containsError("==Tallowen==, com.firebase.FirebaseUtils.getInter_open(): no such Java class"));
    EXPECT_TRUE(log.containsError("==Tallowen==, com.firebase.FirebaseUtils.logEvent("));
}

TEST_F(NativePortTest, APortPutInPlaceTakesTheCallsUntilItIsTakenBack) {
    struct Spy : NativePort {
        std::vector<std::string> calls;
        std::string gaid() override { return note("gaid"), "spy-gaid"; }
        std::string imei() override { return note("imei"), ""; }
        std::string oaid() override { return note("oaid"), ""; }
        std::string androidId() override { return note("androidId"), ""; }
        std::string userAgent() override { return note("userAgent"), ""; }
        std::string signature() override { return note("signature"), ""; }
        bool isDebug() override { return note("isDebug"), false; }
        void reportAdEvent(int type) override { note("reportAdEvent " + std::to_string(type)); }
        void pay(int index) override { note("pay " + std::to_string(index)); }
        void requestPurchaseHistory() override { note("requestPurchaseHistory"); }
        void logEvent(std::string_view name, const platform::EventParameters&) override {
            note("logEvent " + std::string(name));
        }
        void setUserProperty(std::string_view name, std::string_view) override {
            note("setUserProperty " + std::string(name));
        }
        std::string channel() override { return note("channel"), ""; }
        std::int64_t featuredOfferIndex() override { return note("featuredOfferIndex"), 0; }
        void openAppStore() override { note("openAppStore"); }
        std::int64_t interstitialOpen() override { return note("interstitialOpen"), 0; }
        std::int64_t interstitialCooldownSeconds() override { return note("interstitialCooldownSeconds"), 0; }
        void showInterstitial() override { note("showInterstitial"); }
        void note(std::string call) { calls.push_back(std::move(call)); }
    } spy;
    NativePort::use(&spy);
    JavaRuntime::clearCalls();
    EXPECT_EQ(NativePort::current().gaid(), "spy-gaid");
    NativePort::current().pay(5);
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"gaid", "pay 5"}));
    EXPECT_TRUE(JavaRuntime::calls().empty());
    NativePort::use(nullptr);
    EXPECT_EQ(NativePort::current().gaid(), "gaid-1");
}

TEST_F(NativePortTest, TheNativePartsCallsBackReachTheReceiversTypedMethods) {
    struct Receiver : platform::NativeReceiver {
        std::vector<std::string> got;
        void nativeToGame(std::string_view m) override { got.push_back("ad " + std::string(m)); }
        void purchaseNativeToGame(std::string_view i) override { got.push_back("paid " + std::string(i)); }
        void purchaseRestore(std::string_view i) override { got.push_back("restore " + std::string(i)); }
    } receiver;
    const struct {
        const char* method;
        const char* argument;
        bool known;
        const char* got;
    } rows[] = {
        {"NativeToGame", "6", true, "ad 6"},
        {"PurchaseNativeToGame", "3", true, "paid 3"},
        {"PurchaseRestore", "0,4", true, "restore 0,4"},
        {"PurchaseRestore", "", true, "restore "},
        {"nativetogame", "1", false, nullptr},
        {"OnPurchase", "3", false, nullptr},
    };
    for (const auto& row : rows) {
        receiver.got.clear();
        EXPECT_EQ(receiver.receive(row.method, row.argument), row.known) << row.method;
        if (row.known)
            EXPECT_EQ(receiver.got, std::vector<std::string>{row.got}) << row.method;
        else
            EXPECT_TRUE(receiver.got.empty()) << row.method;
    }
}

}  // namespace
