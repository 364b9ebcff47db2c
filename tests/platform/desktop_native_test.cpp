// The desktop native part behind the interop: every method of the game's
// contract with the native part, its store and purchase history, and its
// analytics file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "platform/DesktopNative.h"
#include "platform/JavaInterop.h"
#include "platform/NativeCallbacks.h"
#include "platform/NativePort.h"
#include "support/PlatformTestEnv.h"

namespace {

namespace fs = std::filesystem;
using platform::CallKind;
using platform::DesktopNative;
using platform::JavaClass;
using platform::JavaObject;
using platform::JavaRuntime;
using platform::JavaType;
using platform::JavaValue;

// The identifiers all differ, and so do the three numbers 7, 1 and 45, so a method that answers
// with its neighbour's setting is caught by the value alone.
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

// Parsing with exceptions off gives a discarded value for a bad line. The line is reported and
// still added, so the positions of the others hold. A missing file gives an empty list.
std::vector<nlohmann::json> readLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
        out.push_back(j);
    }
    return out;
}

// Binary mode keeps the bytes as they are, for comparing a file before and after. A missing file
// reads as empty text.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class DesktopNativeTest : public PlatformTestEnv {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the settings text is in place
    // before any SetUp runs.
    DesktopNativeTest() { settingsText = kSettings; }

public:
    // Instance calls go to the object getInstance returned, kept for the run,
    // as the game keeps its bridge and billing helper.
    JavaObject& instanceOf(const std::string& cls) {
        // getInstance is called the first time a class is asked for, and the object is kept until
        // instances is cleared. The handle counts in the contract test depend on this.
        auto it = instances.find(cls);
        if (it == instances.end())
            it = instances.emplace(cls, JavaClass(cls).callStatic<JavaObject>("getInstance")).first;
        return it->second;
    }
    JavaObject billing() { return instanceOf(std::string(platform::kBillHelperClass)); }
    // A std::map keeps its elements where they are when others are added, so a reference from
    // instanceOf stays good until the map is cleared. Both are public because the table's lambdas
    // reach them through a plain DesktopNativeTest reference, which protected access would not
    // allow.
    std::map<std::string, JavaObject> instances;
};

// The whole contract: class, method, kind, arguments and result type, called
// as the game calls them; the journal shows what the Java side received.
TEST_F(DesktopNativeTest, EveryMethodOfTheContractAnswersWithTheStatedKindArgumentsAndResult) {
    const std::string bridge(platform::kNativeBridgeClass);
    const std::string bill(platform::kBillHelperClass);
    const std::string firebase(platform::kFirebaseUtilsClass);
    // One method of the contract. call makes the call as the game does and wraps the answer in a
    // JavaValue, so text, numbers and flags compare the same way; a method without a result gives
    // the empty JavaValue.
    struct Row {
        std::string cls;
        const char* method;
        CallKind kind;
        std::vector<JavaType> args;
        JavaType result;
        JavaValue expected;
        std::function<JavaValue(DesktopNativeTest&)> call;
    };
    auto text = [](const char* s) { return JavaValue(std::string(s)); };
    // These turn a lambda over an object or a class into the call a Row holds. The object is
    // looked up when the row runs, not when the table is built. The static kind makes a new
    // JavaClass for each call, which the handle count at the end relies on.
    auto onBridge = [bridge](auto f) { return [bridge, f](DesktopNativeTest& t) { return f(t.instanceOf(bridge)); }; };
    auto onBill = [bill](auto f) { return [bill, f](DesktopNativeTest& t) { return f(t.instanceOf(bill)); }; };
    auto fb = [firebase](auto f) { return [firebase, f](DesktopNativeTest&) { return f(JavaClass(firebase)); }; };
    const std::vector<Row> rows = {
        {bridge, "getGAID", CallKind::Instance, {}, JavaType::Text, text("gaid-1"), onBridge([](JavaObject o) {
             return JavaValue(o.call<std::string>("getGAID"));
         })},
        {bridge, "getImei", CallKind::Instance, {}, JavaType::Text, text("imei-2"), onBridge([](JavaObject o) {
             return JavaValue(o.call<std::string>("getImei"));
         })},
        {bridge, "getOaid", CallKind::Instance, {}, JavaType::Text, text("oaid-3"), onBridge([](JavaObject o) {
             return JavaValue(o.call<std::string>("getOaid"));
         })},
        {bridge, "getAndroidID", CallKind::Instance, {}, JavaType::Text, text("aid-4"), onBridge([](JavaObject o) {
             return JavaValue(o.call<std::string>("getAndroidID"));
         })},
        {bridge, "getUa", CallKind::Instance, {}, JavaType::Text, text("ua-5"), onBridge([](JavaObject o) {
             return JavaValue(o.call<std::string>("getUa"));
         })},
        {bridge, "GetSign", CallKind::Instance, {}, JavaType::Text, text("sig-6"), onBridge([](JavaObject o) {
             return JavaValue(o.call<std::string>("GetSign"));
         })},
        {bridge, "IsDebug", CallKind::Instance, {}, JavaType::Bool, JavaValue(true), onBridge([](JavaObject o) {
             return JavaValue(o.call<bool>("IsDebug"));
         })},
        {bridge,
         "facebookbReportAdEvent",
         CallKind::Instance,
         {JavaType::Int32},
         JavaType::Void,
         JavaValue(),
         onBridge([](JavaObject o) {
             // The 4 is looked for again at the end, as the type in the first analytics line.
             o.call("facebookbReportAdEvent", 4);
             return JavaValue();
         })},
        {bill,
         "googlePay",
         CallKind::Instance,
         {JavaType::Int32},
         JavaType::Void,
         JavaValue(),
         onBill([](JavaObject o) {
             o.call("googlePay", 3);
             return JavaValue();
         })},
        {bill, "purchaseHistory", CallKind::Instance, {}, JavaType::Void, JavaValue(), onBill([](JavaObject o) {
             o.call("purchaseHistory");
             return JavaValue();
         })},
        {firebase,
         "logEvent",
         CallKind::Static,
         {JavaType::Text, JavaType::Object},
         JavaType::Void,
         JavaValue(),
         fb([](JavaClass c) {
             // Making and filling the map are calls on another class. The row looks up calls by
             // its own class and method, so it still finds exactly one.
             JavaObject map("java.util.HashMap");
             map.call("put", "Scene", "VIP_Car");
             c.callStatic("logEvent", "Ad_Reward_Trigger", map);
             return JavaValue();
         })},
        {firebase,
         "setUserProperties",
         CallKind::Static,
         {JavaType::Text, JavaType::Text},
         JavaType::Void,
         JavaValue(),
         fb([](JavaClass c) {
             c.callStatic("setUserProperties", "NewUser_Fps", "58");
             return JavaValue();
         })},
        {firebase, "getChannel", CallKind::Static, {}, JavaType::Text, text("test-channel"), fb([](JavaClass c) {
             return JavaValue(c.callStatic<std::string>("getChannel"));
         })},
        {firebase,
         "getPurchaseIndex",
         CallKind::Static,
         {},
         JavaType::Int64,
         JavaValue(std::int64_t{7}),
         fb([](JavaClass c) { return JavaValue(c.callStatic<std::int64_t>("getPurchaseIndex")); })},
        {firebase, "openAppstore", CallKind::Static, {}, JavaType::Void, JavaValue(), fb([](JavaClass c) {
             c.callStatic("openAppstore");
             return JavaValue();
         })},
        {firebase,
         "getInter_open",
         CallKind::Static,
         {},
         JavaType::Int64,
         JavaValue(std::int64_t{1}),
         fb([](JavaClass c) { return JavaValue(c.callStatic<std::int64_t>("getInter_open")); })},
        {firebase,
         "getInter_cd_time",
         CallKind::Static,
         {},
         JavaType::Int64,
         JavaValue(std::int64_t{45}),
         fb([](JavaClass c) { return JavaValue(c.callStatic<std::int64_t>("getInter_cd_time")); })},
    };

    engine::Log::Capture log;
    // The second round runs on the objects kept from the first, which shows that a kept object
    // goes on answering and that repeated calls add no new instance handles.
    for (int round = 0; round < 2; ++round) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.method) + " round " + std::to_string(round));
            // Cleared for each row so that exactly one call is found for it. The handle counts
            // checked at the end still cover both rounds.
            JavaRuntime::clearCalls();
            JavaValue got = row.call(*this);
            EXPECT_EQ(got, row.expected);
            auto calls = JavaRuntime::callsTo(row.cls, row.method);
            // An ASSERT, since calls[0] is read next and must exist.
            ASSERT_EQ(calls.size(), 1u);
            const auto& c = calls[0];
            EXPECT_TRUE(c.answered);
            EXPECT_EQ(c.kind, row.kind);
            std::vector<JavaType> types;
            // The types are compared rather than the values: a C++ int must arrive as Int32 and a
            // string literal as Text, or the method would not be matched as the contract states.
            for (const auto& a : c.args) types.push_back(platform::typeOf(a));
            EXPECT_EQ(types, row.args);
            // asked is the result type the caller named, so a getter called for the wrong width of
            // integer shows up here.
            EXPECT_EQ(c.asked, row.result);
            // A static call has no target object to compare. Looking the object up here opens no
            // new handle, because the row's own call has already stored it.
            if (row.kind == CallKind::Instance) {
                EXPECT_EQ(c.target, instanceOf(row.cls).id());
            }
        }
    }
    EXPECT_FALSE(log.containsError("==Tallowen==")) << "every method of the contract is there";

    // The argument values reached the native side.
    frames(1);
    // Nothing was delivered during the rounds, so both rounds arrive together in this one frame,
    // in the order of the calls. The second round buys product 3 again, but the history lists it
    // once, so the second restore also says "3" and not "3,3".
    const std::vector<ReceivedMessage> back = {{frameNow(), "PurchaseNativeToGame", "3"},
                                               {frameNow(), "PurchaseRestore", "3"},
                                               {frameNow(), "PurchaseNativeToGame", "3"},
                                               {frameNow(), "PurchaseRestore", "3"}};
    EXPECT_EQ(received, back);
    auto lines = readLines(DesktopNative::analyticsFile());
    // Three rows write a line each: the ad event, logEvent and setUserProperties. Two rounds make
    // six, and the first three are round one in table order.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["kind"], "ad_event");
    // The ad type stays a number in the file, while the value of a user property stays the text it
    // was given as.
    EXPECT_EQ(lines[0]["params"]["type"], 4);
    EXPECT_EQ(lines[1]["name"], "Ad_Reward_Trigger");
    EXPECT_EQ(lines[1]["params"], nlohmann::json({{"Scene", "VIP_Car"}}));
    EXPECT_EQ(lines[2]["name"], "NewUser_Fps");
    EXPECT_EQ(lines[2]["params"]["value"], "58");

    // getInstance once per class; every static call on a handle of its own.
    EXPECT_EQ(JavaRuntime::handlesOpened(bridge), 1u);
    EXPECT_EQ(JavaRuntime::handlesOpened(bill), 1u);
    // Seven rows are static calls on this class, and they ran in two rounds: 14 handles.
    EXPECT_EQ(JavaRuntime::handlesOpened(firebase), 2 * 7u);
    // A second getInstance hands out the same object (the native part's singleton).
    EXPECT_EQ(JavaClass(bridge).callStatic<JavaObject>("getInstance"), instanceOf(bridge));
    EXPECT_NE(instanceOf(bridge), instanceOf(bill));
}

// Each call names a method that exists, but asks for it on the wrong class and in the wrong way,
// or with the wrong result type. It must get the empty value of the type it asked for, and one
// error line.
TEST_F(DesktopNativeTest, StaticMethodsAreNotInstanceMethodsAndViceVersa) {
    engine::Log::Capture log;
    EXPECT_EQ(instanceOf(std::string(platform::kNativeBridgeClass)).call<std::string>("getChannel"), "");
    EXPECT_EQ(JavaClass(std::string(platform::kNativeBridgeClass)).callStatic<std::string>("getGAID"), "");
    EXPECT_EQ(JavaClass(std::string(platform::kFirebaseUtilsClass)).callStatic<std::int32_t>("getPurchaseIndex"), 0)
        << "the featured offer is a long";
    // Three wrong calls, three lines. The count also shows that getInstance, used by the first
    // call, logs nothing.
    EXPECT_EQ(log.lines().size(), 3u);
    // rfind with position 0 tests whether the line starts with the prefix.
    for (const auto& l : log.lines()) EXPECT_EQ(l.text.rfind("==Tallowen==, ", 0), 0u) << l.text;
}

TEST_F(DesktopNativeTest, PaidProductIsRecordedThenCalledBackOnALaterFrame) {
    frames(1);
    billing().call("googlePay", 3);
    EXPECT_TRUE(received.empty()) << "never from inside the call";
    // If the game stops between the payment and the callback, the purchase is already in the
    // history and a later restore can give it out.
    EXPECT_EQ(DesktopNative::purchaseHistory(), std::vector<int>{3}) << "recorded before the game hears of it";
    // Taken before the frame is run, so the checks below can name the exact frame: the first
    // callback on callFrame + 1, the next three on callFrame + 2.
    const long callFrame = frameNow();
    frames(1);
    EXPECT_EQ(received, (std::vector<ReceivedMessage>{{callFrame + 1, "PurchaseNativeToGame", "3"}}));

    billing().call("googlePay", 0);
    billing().call("googlePay", 3);  // bought again: listed once
    billing().call("purchaseHistory");
    frames(1);
    // One message from before and three from this frame: paid 0, paid 3 and the restore.
    ASSERT_EQ(received.size(), 4u);
    // The list keeps the order of the first purchase: 3 was bought first, then 0, and buying 3
    // again neither moves nor repeats it.
    EXPECT_EQ(received[3], (ReceivedMessage{callFrame + 2, "PurchaseRestore", "3,0"}));
}

TEST_F(DesktopNativeTest, CancelledOrImpossiblePaymentCallsNothingBack) {
    // error tells the two kinds of refusal apart. A cancelled or failed payment is an ordinary
    // answer and logs no error, while an unknown outcome or an index outside the catalogue does.
    // With a productCount of 16 the indexes run from 0 to 15, so 16 is the first one refused.
    struct Case {
        const char* what;
        const char* settings;
        int index;
        bool error;
    };
    const Case cases[] = {
        {"cancelled by the setting", R"({"native": {"store": {"outcome": "cancel"}}})", 2, false},
        {"failed by the setting", R"({"native": {"store": {"outcome": "fail"}}})", 2, false},
        {"unknown payment mode", R"({"native": {"store": {"outcome": "maybe"}}})", 2, true},
        {"index past the catalogue", R"({"native": {"store": {"productCount": 16}}})", 16, true},
        {"negative index", "{}", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useSettings(c.settings);
        engine::Log::Capture log;
        billing().call("googlePay", c.index);
        // A callback would arrive on the first frame; the extra two would catch a late one.
        frames(3);
        EXPECT_TRUE(received.empty());
        // Nothing may be left waiting either, since it would be delivered after the test had
        // stopped looking.
        EXPECT_TRUE(platform::NativeCallbacks::pending().empty());
        EXPECT_TRUE(DesktopNative::purchaseHistory().empty());
        // Checked after the history has been read, so reading an empty history must not create the
        // file.
        EXPECT_FALSE(fs::exists(DesktopNative::purchaseHistoryFile()));
        // The error may name the call or the setting at fault, so either text counts. Comparing
        // with c.error also fails a cancelled payment that logs one.
        EXPECT_EQ(log.containsError("googlePay") || log.containsError("native.store.outcome"), c.error);
    }
}

TEST_F(DesktopNativeTest, PaymentPromptMayAnswerOnALaterFrameAndOnlyOnce) {
    // Each answer is kept here and called later by the test, in place of a player at a dialog. Two
    // payments are open at once, so each answer must stay tied to its own product.
    std::vector<std::pair<int, DesktopNative::Answer>> asked;
    // With a prompt set, the player's answer decides: the settings say "success", yet neither
    // payment goes through until it is answered.
    DesktopNative::setPaymentPrompt(
        [&](int index, DesktopNative::Answer answer) { asked.emplace_back(index, std::move(answer)); });
    billing().call("googlePay", 12);
    billing().call("googlePay", 13);
    frames(2);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(received.empty()) << "nothing until the player answers";

    // The refused product 12 leaves no callback and no entry, and does not disturb 13, which is
    // still open.
    asked[0].second(false);  // the player closes the dialog
    asked[1].second(true);
    engine::Log::Capture log;
    // The repeated answer is logged and dropped. Without that, 13 would be called back twice, and
    // the game could give the product twice.
    asked[1].second(true);  // a double click on "pay"
    EXPECT_TRUE(log.containsError("answered twice"));
    frames(1);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].argument, "13");
    EXPECT_EQ(DesktopNative::purchaseHistory(), std::vector<int>{13});
}

TEST_F(DesktopNativeTest, PurchaseHistorySurvivesARestart) {
    billing().call("googlePay", 4);
    billing().call("googlePay", 12);
    frames(1);
    restartApp();
    // The kept objects belong to the run that has ended, and clearing the map makes instanceOf ask
    // for new ones.
    instances.clear();  // a new run asks for the billing helper again
    // The received list belongs to the test and outlives the restart, so it still holds the two
    // payments. It is cleared so that the restore stands alone.
    EXPECT_TRUE(received.size() == 2u);
    received.clear();
    billing().call("purchaseHistory");
    frames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "PurchaseRestore");
    // Two indexes read back from the file, joined by a comma in the order they were bought.
    EXPECT_EQ(received[0].argument, "4,12");

    auto doc = nlohmann::json::parse(readFile(DesktopNative::purchaseHistoryFile()));
    ASSERT_EQ(doc["purchases"].size(), 2u);
    EXPECT_EQ(doc["purchases"][1]["index"], 12);
    // The test's clock gives a fixed time, so the stored text can be compared exactly, down to the
    // milliseconds.
    EXPECT_EQ(doc["purchases"][1]["time"], "2024-03-05T10:20:30.250Z");
    // A finished write leaves no temporary file beside the history.
    EXPECT_FALSE(fs::exists(DesktopNative::purchaseHistoryFile() + ".tmp"));
}

TEST_F(DesktopNativeTest, EmptyHistoryAnswersAnEmptyList) {
    billing().call("purchaseHistory");
    frames(1);
    // An empty history is still answered, with empty text, so a game that waits for the restore
    // hears back.
    EXPECT_EQ(received, (std::vector<ReceivedMessage>{{frameNow(), "PurchaseRestore", ""}}));
}

TEST_F(DesktopNativeTest, DamagedHistoryIsKeptAsideNotOverwritten) {
    const std::string path = DesktopNative::purchaseHistoryFile();
    // The stream is a temporary, so the file is closed and complete on disk before the native part
    // reads it.
    std::ofstream(path) << R"({"purchases": [{"index": 2}, )";  // cut short
    engine::Log::Capture log;
    // The history is asked for before the payment, so this call meets the damage first. It answers
    // with an empty list, and the payment then starts a new history.
    billing().call("purchaseHistory");
    billing().call("googlePay", 1);
    frames(1);
    EXPECT_TRUE(log.containsError("cannot be read"));
    // The copy set aside has the damaged bytes unchanged, so whatever can still be read from them
    // is not lost.
    EXPECT_EQ(readFile(path + ".damaged"), R"({"purchases": [{"index": 2}, )");
    EXPECT_EQ(DesktopNative::purchaseHistory(), std::vector<int>{1});
    ASSERT_EQ(received.size(), 2u);
    // Both messages come on the same frame, in the order of the calls: the empty restore first,
    // then the payment.
    EXPECT_EQ(received[0], (ReceivedMessage{frameNow(), "PurchaseRestore", ""}));
    EXPECT_EQ(received[1], (ReceivedMessage{frameNow(), "PurchaseNativeToGame", "1"}));
}

// Every damaged history is refused with a log line and never written over: what
// is no history is kept aside, what is no file is left alone; either way the
// player who pays is still given the product.
TEST_F(DesktopNativeTest, DamagedHistoriesAreRefusedAndNoPurchaseIsLost) {
    const std::string path = DesktopNative::purchaseHistoryFile();
    // afterPaying1 is the history read back after the payment. In the case with skipped entries, 4
    // is good; the entry with just a time, the bare 7 and the index 99999999999, which does not
    // fit an int, are dropped. Paying for 1 then gives 4, 1 with nothing set aside. In the last
    // two cases the list stays empty, because the purchase cannot be recorded there.
    struct Case {
        const char* name;
        std::function<void()> make;
        bool keptAside;                 // moved to purchases.json.damaged
        std::vector<int> afterPaying1;  // the history once product 1 is paid
        bool untouched = false;         // left in place as it was
    } cases[] = {
        {"cut short", [&] { std::ofstream(path) << R"({"purchases": [{"index": 2}, )"; }, true, {1}},
        {"not an object", [&] { std::ofstream(path) << "[1, 2]"; }, true, {1}},
        {"no list of purchases", [&] { std::ofstream(path) << R"({"purchases": {"index": 2}})"; }, true, {1}},
        {"larger than a history can be", [&] { std::ofstream(path) << std::string((4u << 20) + 1, ' '); }, true, {1}},
        {"entries without an index are skipped",
         [&] { std::ofstream(path) << R"({"purchases": [{"index": 4}, {"time": "x"}, 7, {"index": 99999999999}]})"; },
         false,
         {4, 1}},
        {"nested too deep to read (entries may hold more than the game reads)",
         [&] {
             // The brackets are balanced, so this is well-formed JSON that is merely too deep. It
             // is no damaged history, so it stays in place and the new purchase is not written
             // over it.
             std::ofstream(path) << R"({"purchases": [{"index": 3, "note": )" << std::string(200000, '[')
                                 << std::string(200000, ']') << "}]}";
         },
         false,
         {},
         true},
        {"a folder at its place", [&] { fs::create_directories(fs::path(path) / "inside"); }, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a file or a folder; remove_all takes either, and does not
        // mind when there is nothing.
        fs::remove_all(path);
        fs::remove_all(path + ".damaged");
        c.make();
        // The folder case has no text to read, so before stays empty for it.
        const std::string before = fs::is_regular_file(path) ? readFile(path) : "";
        received.clear();
        engine::Log::Capture log;
        billing().call("googlePay", 1);
        frames(1);
        // Asked of every case, including the one where the good entries are kept: skipped entries
        // must not pass in silence.
        EXPECT_TRUE(log.containsError("purchase history " + path)) << "the damage is said, naming the file";
        if (c.untouched) {
            EXPECT_EQ(readFile(path), before) << "nothing is written over the player's history";
        }
        EXPECT_EQ(fs::exists(path + ".damaged"), c.keptAside);
        EXPECT_EQ(DesktopNative::purchaseHistory(), c.afterPaying1);
        ASSERT_EQ(received.size(), 1u);
        // The callback comes even when the purchase could not be written down, as with the folder
        // and the deep file. The player has paid, and a fault in the history must not cost him the
        // product.
        EXPECT_EQ(received[0], (ReceivedMessage{frameNow(), "PurchaseNativeToGame", "1"}));
    }
    // The folder case is the last in the table and nothing clears up after it, so what it made can
    // still be checked here.
    EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside")) << "a folder is never moved or written over";
}

TEST_F(DesktopNativeTest, AnalyticsLinesAreJsonWithTimeKindNameAndParams) {
    JavaClass firebase{std::string(platform::kFirebaseUtilsClass)};
    JavaObject map("java.util.HashMap");
    map.call("put", "完成任务个数", "3");
    // C3 opens a two-byte UTF-8 character whose second byte is missing. The JSON library refuses
    // by default to write such text, so the bad byte has to be replaced before the line can be
    // written.
    map.call("put", "bad", std::string("caf\xC3", 4));  // cut inside a character
    JavaClass(std::string(platform::kFirebaseUtilsClass)).callStatic("logEvent", "完成任务事件", map);
    // A null object in place of the map must give an empty params object, not a null or a missing
    // key, so that every line keeps the same shape.
    JavaClass(std::string(platform::kFirebaseUtilsClass)).callStatic("logEvent", "大巴车点击事件", JavaObject());
    JavaClass(std::string(platform::kFirebaseUtilsClass)).callStatic("setUserProperties", "NewUser_Fps", "60");
    instanceOf(std::string(platform::kNativeBridgeClass)).call("facebookbReportAdEvent", 1);

    auto lines = readLines(DesktopNative::analyticsFile());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(fs::path(DesktopNative::analyticsFile()).parent_path(), dataDir());
    for (const auto& l : lines) {
        std::vector<std::string> keys;
        for (auto it = l.begin(); it != l.end(); ++it) keys.push_back(it.key());
        // Exactly four keys: time, kind, name and params. Together with the checks below, a
        // renamed or added key would be noticed.
        EXPECT_EQ(keys.size(), 4u);
        EXPECT_EQ(l["time"], "2024-03-05T10:20:30.250Z");
        EXPECT_TRUE(l["params"].is_object());
    }
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["name"], "完成任务事件");
    EXPECT_EQ(lines[0]["params"]["完成任务个数"], "3");
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. It stands for the one cut
    // byte, and "caf" before it is kept.
    EXPECT_EQ(lines[0]["params"]["bad"], "caf\xEF\xBF\xBD");  // replaced, the line kept
    EXPECT_EQ(lines[1]["params"], nlohmann::json::object());
    // The line is compared as a parsed object, so the order of its keys in the file does not
    // matter.
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"time": "2024-03-05T10:20:30.250Z", "kind": "user_property",
                                                "name": "NewUser_Fps", "params": {"value": "60"}})"));
    EXPECT_EQ(lines[3]["kind"], "ad_event");
    EXPECT_EQ(lines[3]["params"]["type"], 1);
    (void)firebase;
}

TEST_F(DesktopNativeTest, FullAnalyticsFileIsMovedAsideAndTheNameStaysInTheDataFolder) {
    // A limit of 200 bytes is passed within a few events. The file name tries to climb out of the
    // data folder, and just its last part, "outside.jsonl", may be used.
    useSettings(R"({"native": {"analyticsMaxBytes": 200, "analyticsFile": "../outside.jsonl"}})");
    const std::string path = DesktopNative::analyticsFile();
    EXPECT_EQ(path, (dataDir() / "outside.jsonl").string());
    // Each line holds its four keys and a 24-character time, over 50 bytes, so six lines come to
    // more than 300 and the file must be moved aside at least once.
    for (int i = 0; i < 6; ++i)
        JavaClass(std::string(platform::kFirebaseUtilsClass))
            .callStatic("setUserProperties", "p" + std::to_string(i), "v");
    ASSERT_TRUE(fs::exists(path + ".1"));
    // The bound is twice the limit, which leaves open whether the file is moved before or after
    // the line that crosses 200 bytes.
    EXPECT_LE(fs::file_size(path), 400u);
    auto older = readLines(path + ".1");
    auto newer = readLines(path);
    EXPECT_EQ(older.size() + newer.size() > 0, true);
    // The newest event must be in the current file, not in the one moved aside.
    EXPECT_EQ(newer.back()["name"], "p5");
}

// A link at the analytics file's name would have every event appended to
// whatever it points at, outside the data folder.
TEST_F(DesktopNativeTest, AnalyticsAreNeverWrittenThroughALink) {
    // Lies beside the data folder, not in it, and carries its name so that it belongs to this run
    // alone. The test removes it itself at the end.
    const fs::path outside = dataDir().parent_path() / (dataDir().filename().string() + "-outside.txt");
    const std::string precious = "the player's own notes\n";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> link;
        const char* says;
    } cases[] = {
        {"a symbolic link", [&](const fs::path& at) { fs::create_symlink(outside, at); }, "symbolic link"},
        {"a hard link", [&](const fs::path& at) { fs::create_hard_link(outside, at); }, "not a plain file of its own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, so that a case which did write through its link cannot
        // spoil the next one's check.
        std::ofstream(outside, std::ios::binary | std::ios::trunc) << precious;
        const fs::path file = DesktopNative::analyticsFile();
        // Removing a file that is not there is no error, so this works whether or not an event has
        // been written already.
        fs::remove(file);
        c.link(file);
        engine::Log::Capture log;
        JavaClass(std::string(platform::kFirebaseUtilsClass)).callStatic("setUserProperties", "NewUser_Fps", "60");
        EXPECT_TRUE(log.containsError("cannot write the analytics file " + file.string())) << c.name;
        // The reason is checked on its own, because the two links are found out differently: one
        // is a link by its type, the other is a plain file that has a second name.
        EXPECT_TRUE(log.containsError(c.says)) << c.name;
        EXPECT_EQ(readFile(outside), precious);
        // Removes the name in the data folder. The file outside stays, for the next case to link
        // to.
        fs::remove(file);
    }
    fs::remove(outside);
    JavaClass(std::string(platform::kFirebaseUtilsClass)).callStatic("setUserProperties", "NewUser_Fps", "61");
    // Exactly one line: the refusal does not last once the link is gone, and the events refused
    // before are not kept and written later.
    EXPECT_EQ(readLines(DesktopNative::analyticsFile()).size(), 1u) << "a plain file is written again";
}

TEST_F(DesktopNativeTest, AppStoreAndAdMessages) {
    {
        // A scope of its own ends this capture before the next one begins.
        engine::Log::Capture log;
        JavaClass(std::string(platform::kFirebaseUtilsClass)).callStatic("openAppstore");
        EXPECT_TRUE(log.contains("openAppstore"));
    }
    engine::Log::Capture log;
    // A number the game has no ad message for is refused with an error, and nothing is sent for
    // it, so the single message received below belongs to 6.
    EXPECT_FALSE(DesktopNative::sendAdMessage(11));
    EXPECT_TRUE(log.containsError("==Tallowen==, there is no ad message 11"));
    EXPECT_TRUE(DesktopNative::sendAdMessage(6));
    // An ad message waits for the next frame as a payment does, so the game is not entered from
    // inside the call.
    EXPECT_TRUE(received.empty());
    frames(1);
    EXPECT_EQ(received, (std::vector<ReceivedMessage>{{frameNow(), "NativeToGame", "6"}}));
}

TEST_F(DesktopNativeTest, WithoutTheNativePartEveryCallIsAnErrorWithTheEmptyValue) {
    DesktopNative::uninstall();
    engine::Log::Capture log;
    JavaObject bridge = JavaClass(std::string(platform::kNativeBridgeClass)).callStatic<JavaObject>("getInstance");
    // The missing native part shows first as a null object. The calls on it that follow must still
    // answer with empty values, since the game does not check for null before each one.
    EXPECT_TRUE(bridge.isNull());
    EXPECT_EQ(bridge.call<std::string>("getGAID"), "");
    EXPECT_FALSE(bridge.call<bool>("IsDebug"));
    EXPECT_EQ(JavaClass(std::string(platform::kFirebaseUtilsClass)).callStatic<std::int64_t>("getInter_open"), 0);
    // One line for each of the four calls: getInstance, the two on the null object, and the static
    // one.
    EXPECT_EQ(log.lines().size(), 4u);
    // Puts the native part back, so the test leaves things installed as it found them.
    DesktopNative::install(settings());
}

}  // namespace

// An interstitial asked for ("showInter") is answered on the next frame as
// the settings say: shown and watched ("9", then "6"), none to show, or
// nothing at all while interstitials are switched off.
TEST_F(DesktopNativeTest, AnInterstitialAskedForIsAnsweredAsTheSettingsSay) {
    // answers lists the arguments the game must receive, in order. When it is empty, the game must
    // hear nothing. error is set just where the setting itself is wrong.
    const struct {
        const char* name;
        const char* interstitial;
        std::vector<std::string> answers;
        const char* error;
    } cases[] = {
        {"shown", R"({"open": 1, "outcome": "shown"})", {"9", "6"}, nullptr},
        {"shown is the default", R"({"open": 1})", {"9", "6"}, nullptr},
        {"none to show", R"({"open": 1, "outcome": "fail"})", {}, nullptr},
        {"switched off", R"({"open": 0, "outcome": "shown"})", {}, nullptr},
        {"an outcome it does not know",
         R"({"open": 1, "outcome": "later"})",
         {},
         "\"later\" is neither shown nor fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's text is a whole JSON object with its own closing brace; the two added here
        // close "native" and the outer object.
        useSettings(std::string(R"({"native": {"receiver": "AdManager", "interstitial": )") + c.interstitial + "}}");
        received.clear();
        engine::Log::Capture log;
        platform::NativePort::current().showInterstitial();
        EXPECT_TRUE(received.empty()) << "never at once";
        // Both messages of a watched interstitial, "9" and "6", must come within this one frame.
        frames(1);
        std::vector<std::string> got;
        for (const auto& m : received) {
            EXPECT_EQ(m.method, "NativeToGame");
            got.push_back(m.argument);
        }
        // Comparing the whole list checks number and order together. In the switched-off case the
        // outcome still says "shown", so open set to 0 must win over it.
        EXPECT_EQ(got, c.answers);
        // To the game an unknown outcome looks the same as none to show: no message at all. The
        // log line naming the bad value is what tells them apart.
        if (c.error) {
            EXPECT_TRUE(log.containsError(c.error));
        }
    }
}
