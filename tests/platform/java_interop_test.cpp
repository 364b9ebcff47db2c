// The interop stand-in with scripted native classes: how calls are found,
// typed and recorded, and what a bad call gives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "platform/JavaInterop.h"

namespace {

using platform::CallKind;
using platform::JavaClass;
using platform::JavaObject;
using platform::JavaRuntime;
using platform::JavaType;
using platform::JavaValue;
using platform::NativeClass;

constexpr const char* kFake = "com.example.Fake";

// Before each test the runtime is reset and one scripted class is registered under kFake. The
// answer entries give fixed results, echo and whoami report what reached the native side, and boom
// and sloppy fail on purpose, one by throwing and one by returning an int where a String is
// declared.
class JavaInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        JavaRuntime::reset();
        fake = std::make_shared<NativeClass>(kFake);
        // The fixed values are picked to expose a wrong width: -7 checks the sign of an int, and 1
        // << 40 (1099511627776) does not fit in 32 bits, so a long cut down on its way back would
        // not compare equal.
        fake->answer("name", CallKind::Static, {}, JavaValue(std::string("fake")))
            .answer("flag", CallKind::Static, {}, JavaValue(true))
            .answer("small", CallKind::Static, {}, JavaValue(std::int32_t{-7}))
            .answer("big", CallKind::Static, {}, JavaValue(std::int64_t{1} << 40))
            .define("echo", CallKind::Static,
                    {JavaType::Text, JavaType::Int32, JavaType::Int64, JavaType::Bool, JavaType::Object},
                    JavaType::Text,
                    [](platform::NativeCall& c) {
                        // Folds all five arguments into one text, so a single comparison shows
                        // that each arrived in its place and type. The object shows up as its
                        // number of map entries, which proves that the native side can read the
                        // caller's map.
                        return JavaValue(c.text(0) + "/" + std::to_string(c.int32(1)) + "/" +
                                         std::to_string(c.int64(2)) + "/" + (c.boolean(3) ? "yes" : "no") + "/" +
                                         std::to_string(platform::hashMapEntries(c.object(4)).size()));
                    })
            .define("getInstance", CallKind::Static, {}, JavaType::Object,
                    [this](platform::NativeCall&) {
                        // Made on the first call, because SetUp registers kFake only after this
                        // callback is defined. Later calls hand back the kept object, so its id
                        // stays the same for the whole test.
                        if (!instance) instance = JavaRuntime::newObject(kFake);
                        return JavaValue(instance);
                    })
            .define("whoami", CallKind::Instance, {}, JavaType::Int64,
                    [](platform::NativeCall& c) { return JavaValue(static_cast<std::int64_t>(c.self.id())); })
            .define("boom", CallKind::Static, {}, JavaType::Text,
                    [](platform::NativeCall&) -> JavaValue { throw std::runtime_error("no network"); })
            .define("sloppy", CallKind::Static, {}, JavaType::Text,
                    [](platform::NativeCall&) { return JavaValue(std::int32_t{3}); });
        JavaRuntime::registerClass(fake);
    }
    // The getInstance callback holds a pointer to this fixture, so the runtime has to drop the
    // class before the fixture is destroyed.
    void TearDown() override { JavaRuntime::reset(); }

    std::shared_ptr<NativeClass> fake;
    JavaObject instance;
};

TEST_F(JavaInteropTest, TypedResultsAndArgumentsReachTheNativeSideAndTheJournal) {
    EXPECT_EQ(JavaClass(kFake).callStatic<std::string>("name"), "fake");
    EXPECT_TRUE(JavaClass(kFake).callStatic<bool>("flag"));
    EXPECT_EQ(JavaClass(kFake).callStatic<std::int32_t>("small"), -7);
    EXPECT_EQ(JavaClass(kFake).callStatic<std::int64_t>("big"), std::int64_t{1} << 40);

    JavaObject map("java.util.HashMap");
    map.call("put", "Scene", "VIP_Car");
    // The C++ type of an argument decides its Java type, so the long needs a std::int64_t variable
    // while the plain 12 goes as an int. Five billion is above the int maximum of 2147483647.
    std::int64_t big = 5'000'000'000;
    EXPECT_EQ(JavaClass(kFake).callStatic<std::string>("echo", "abc", 12, big, false, map), "abc/12/5000000000/no/1");

    auto echo = JavaRuntime::callsTo(kFake, "echo");
    // ASSERT rather than EXPECT, since echo[0] is read below and must exist.
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_EQ(echo[0].kind, CallKind::Static);
    EXPECT_TRUE(echo[0].answered);
    ASSERT_EQ(echo[0].args.size(), 5u);
    const JavaType expected[] = {JavaType::Text, JavaType::Int32, JavaType::Int64, JavaType::Bool, JavaType::Object};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(platform::typeOf(echo[0].args[i]), expected[i]) << i;
    // The journal text quotes strings, marks a long with L and shows an object as class name, #,
    // id and, for a HashMap, its entries. The id is given out at run time, so it is spliced in
    // from the map.
    EXPECT_EQ(echo[0].argsText,
              "\"abc\", 12, 5000000000L, false, java.util.HashMap#" + std::to_string(map.id()) + "{Scene=VIP_Car}");
    EXPECT_EQ(std::get<std::string>(echo[0].result), "abc/12/5000000000/no/1");
}

TEST_F(JavaInteropTest, StaticCallsOpenANewHandleEachTimeInstanceCallsReuseTheObject) {
    JavaClass("java.util.HashMap");  // other classes count apart
    for (int i = 0; i < 3; ++i) JavaClass(kFake).callStatic<std::string>("name");
    // Constructing a JavaClass is what opens a handle, so three loop passes count 3, and the
    // HashMap handle above does not add to them.
    EXPECT_EQ(JavaRuntime::handlesOpened(kFake), 3u);
    auto names = JavaRuntime::callsTo(kFake, "name");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_NE(names[0].target, names[1].target);
    EXPECT_NE(names[1].target, names[2].target);

    JavaObject first = JavaClass(kFake).callStatic<JavaObject>("getInstance");
    JavaObject again = JavaClass(kFake).callStatic<JavaObject>("getInstance");
    ASSERT_FALSE(first.isNull());
    // Each getInstance call goes through a new class handle, yet both results must compare equal
    // because the native side returns one kept object.
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.className(), kFake);
    // whoami answers with the id of the object it was called on, so this compares the native
    // side's view of self with the id the caller holds.
    EXPECT_EQ(first.call<std::int64_t>("whoami"), static_cast<std::int64_t>(first.id()));
    first.call<std::int64_t>("whoami");
    for (const auto& c : JavaRuntime::callsTo(kFake, "whoami")) {
        EXPECT_EQ(c.kind, CallKind::Instance);
        EXPECT_EQ(c.target, first.id());
    }
}

// Every bad call: an error line beginning "==Tallowen==, ", the empty value,
// and a journal entry marked unanswered.
TEST_F(JavaInteropTest, BadCallsLogAnErrorAndGiveTheEmptyValue) {
    // Each call wraps its result in a JavaValue so that cases asking for different types fit one
    // table. The logged text is only a part of the expected error line.
    struct Case {
        const char* what;
        std::function<JavaValue()> call;
        const char* logged;
    };
    // Argument types must match exactly: in the third case the literal 2 goes as an int, is not
    // widened to the declared long, and the error lists the signature that does exist.
    const Case cases[] = {
        {"unknown class", [] { return JavaValue(JavaClass("com.example.Missing").callStatic<std::string>("name")); },
         "no such Java class"},
        {"unknown method", [] { return JavaValue(JavaClass(kFake).callStatic<std::string>("nothing")); },
         "no static String nothing()"},
        {"int where long is declared",
         [] { return JavaValue(JavaClass(kFake).callStatic<std::string>("echo", "a", 1, 2, false, JavaObject())); },
         "there is static String echo(String, int, long, boolean, Object)"},
        {"static method called on an object",
         [this] {
             // This getInstance call succeeds and leaves an answered entry of its own, which is
             // why the check at the end of the loop looks at the last journal entry and not at the
             // first.
             auto o = JavaClass(kFake).callStatic<JavaObject>("getInstance");
             return JavaValue(o.call<std::string>("name"));
         },
         "no instance String name()"},
        {"wrong result type", [] { return JavaValue(JavaClass(kFake).callStatic<bool>("name")); },
         "returns String, asked for boolean"},
        {"null object", [] { return JavaValue(JavaObject().call<std::int64_t>("whoami")); }, "null object"},
        {"native side throws", [] { return JavaValue(JavaClass(kFake).callStatic<std::string>("boom")); },
         "threw no network"},
        {"native side answers another type",
         [] { return JavaValue(JavaClass(kFake).callStatic<std::string>("sloppy")); },
         "answered int instead of String"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp resets the runtime once per test, not once per case. Without this, an entry left
        // by the case before could satisfy the journal check.
        JavaRuntime::clearCalls();
        engine::Log::Capture log;
        // Nothing may be thrown out of a bad call. Even the exception from boom has to end as a
        // log line and an empty value.
        JavaValue got = c.call();
        EXPECT_TRUE(log.containsError("==Tallowen==, ")) << c.what;
        EXPECT_TRUE(log.containsError(c.logged)) << (log.lines().empty() ? "" : log.lines().back().text);
        // The result holds the empty value of the asked type.
        std::visit(
            [](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The branches need if constexpr because the lambda is compiled for every type the
                // value can hold, and comparing a number with "" would not compile.
                if constexpr (std::is_same_v<V, std::string>) {
                    EXPECT_EQ(v, "");
                } else if constexpr (std::is_same_v<V, bool>) {
                    EXPECT_FALSE(v);
                } else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::int32_t>) {
                    EXPECT_EQ(v, 0);
                }
            },
            got);
        auto calls = JavaRuntime::calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_FALSE(calls.back().answered);
    }
}

TEST_F(JavaInteropTest, HashMapIsFilledWithPutAndReadBack) {
    JavaObject map("java.util.HashMap");
    ASSERT_FALSE(map.isNull());
    // put returns the value it replaced. A new key has none, and the missing value arrives as an
    // empty text.
    EXPECT_EQ(map.call<std::string>("put", "Scene", "Bus"), "");
    EXPECT_EQ(map.call<std::string>("put", "Scene", "VIP_Car"), "Bus");  // the previous value
    map.call("put", "Page", "Double_Revenue");                           // result not asked for
    // Three puts but two entries, since the second put replaced the value under Scene.
    EXPECT_EQ(map.call<std::int32_t>("size"), 2);
    EXPECT_EQ(map.call<std::string>("get", "Scene"), "VIP_Car");
    EXPECT_EQ(map.call<std::string>("get", "missing"), "");
    EXPECT_EQ(platform::hashMapEntries(map),
              (std::map<std::string, std::string>{{"Page", "Double_Revenue"}, {"Scene", "VIP_Car"}}));

    engine::Log::Capture log;
    map.call("put", "count", 3);  // a HashMap of texts
    EXPECT_TRUE(log.containsError("==Tallowen==, java.util.HashMap.put"));
    // The refused put must leave the map as it was: still Page and Scene, with no count key.
    EXPECT_EQ(map.call<std::int32_t>("size"), 2);
    // A map of two objects never mixes.
    JavaObject other("java.util.HashMap");
    // Both maps are alive here, so equal ids would mean that they share one object.
    EXPECT_NE(other.id(), map.id());
    EXPECT_TRUE(platform::hashMapEntries(other).empty());
}

TEST_F(JavaInteropTest, UnknownClassMakesANullObjectAndResetDropsFakesButKeepsHashMap) {
    {
        engine::Log::Capture log;
        JavaObject missing("com.example.Nowhere");
        EXPECT_TRUE(missing.isNull());
        EXPECT_TRUE(log.containsError("==Tallowen==, com.example.Nowhere.<init>"));
    }
    // The fixture still owns the fake through its shared pointer, so the class disappears because
    // its registration is dropped, not because the object dies.
    JavaRuntime::reset();
    EXPECT_FALSE(JavaRuntime::hasClass(kFake));
    EXPECT_TRUE(JavaRuntime::hasClass("java.util.HashMap"));
    EXPECT_TRUE(JavaRuntime::calls().empty());
    EXPECT_EQ(JavaRuntime::handlesOpened(kFake), 0u);
}

TEST_F(JavaInteropTest, JournalKeepsTheLatestCalls) {
    // With the final name call the test makes kJournalLimit + 11 calls, so the 11 oldest have to
    // go. The last call uses another method so that it can be told apart from the flag calls.
    const std::size_t total = JavaRuntime::kJournalLimit + 10;
    for (std::size_t i = 0; i < total; ++i) JavaClass(kFake).callStatic<bool>("flag");
    JavaClass(kFake).callStatic<std::string>("name");
    auto calls = JavaRuntime::calls();
    EXPECT_EQ(calls.size(), JavaRuntime::kJournalLimit);
    EXPECT_EQ(calls.back().method, "name");
}

}  // namespace
