// The settings file: the shipped file, the user's file merged key by key, and
// what bad input leaves in place.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/Settings.h"
#include "support/GameTestEnv.h"

namespace {

using platform::Settings;

// The merge cases read back keys that the user text left alone, so a value changed here must also
// change in the expected column. It holds a bool, numbers, strings and nested sections, which lets
// a case offer the wrong kind for each sort of entry.
constexpr const char* kShipped = R"({
  "_about": "note",
  "native": {"receiver": "AdManager", "isDebug": false, "featuredOfferIndex": 1,
             "identifiers": {"gaid": "", "userAgent": "ua"},
             "interstitial": {"open": 0, "cooldownSeconds": 60}}
})";

TEST(SettingsTest, UserFileMergesKeyByKeyAndKeepsShippedValuesOnBadInput) {
    engine::Log::setEcho(false);
    // The arrays are all closed again, so this is well-formed JSON and its refusal comes from
    // depth, not syntax. isDebug stands ahead of them: expecting false shows that even a leaf
    // before the deep part is not merged.
    const std::string deep =
        R"({"native": {"isDebug": true, "extra": )" + std::string(200000, '[') + std::string(200000, ']') + "}}";
    struct Case {
        const char* what;
        std::string user;
        const char* path;
        nlohmann::json expected;
        // True means the last captured line is an error; false also accepts no line at all.
        bool error;
    };
    const Case cases[] = {
        {"leaf replaced", R"({"native": {"isDebug": true}})", "native.isDebug", true, false},
        {"sibling untouched", R"({"native": {"isDebug": true}})", "native.featuredOfferIndex", 1, false},
        {"nested leaf", R"({"native": {"identifiers": {"gaid": "g-1"}}})", "native.identifiers.gaid", "g-1", false},
        {"nested sibling untouched", R"({"native": {"identifiers": {"gaid": "g-1"}}})", "native.identifiers.userAgent",
         "ua", false},
        {"new key added", R"({"server": {"baseUrl": "https://example.test"}})", "server.baseUrl",
         "https://example.test", false},
        {"wrong kind keeps the shipped value", R"({"native": {"featuredOfferIndex": "three"}})",
         "native.featuredOfferIndex", 1, true},
        {"object over a leaf is refused", R"({"native": {"isDebug": {"on": true}}})", "native.isDebug", false, true},
        {"leaf over a section is refused", R"({"native": 5})", "native.interstitial.open", 0, true},
        {"bad JSON keeps everything", R"({"native": {"isDebug": true)", "native.isDebug", false, true},
        {"not an object", R"([1, 2])", "native.receiver", "AdManager", true},
        {"nested too deep keeps everything", deep, "native.isDebug", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::Capture log;
        Settings s = Settings::fromText(kShipped, "shipped");
        s.mergeText(c.user, "user");
        // Ends the whole test if the path is absent, because at() below throws on a missing key.
        ASSERT_TRUE(s.has(c.path));
        // The raw JSON is walked instead of calling a getter, whose fallback could hide a lost
        // value or a changed kind.
        const nlohmann::json* node = &s.data();
        std::string path = c.path;
        // For "native.identifiers.gaid" the dots are at 6 and 18, so start goes 0, 7, 19 and the
        // parts are native, identifiers and gaid. With no further dot, start becomes npos and ends
        // the loop.
        for (std::size_t start = 0; start != std::string::npos;) {
            auto dot = path.find('.', start);
            node = &node->at(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            start = dot == std::string::npos ? dot : dot + 1;
        }
        EXPECT_EQ(*node, c.expected);
        EXPECT_EQ(!log.lines().empty() && log.lines().back().level == engine::LogLevel::Error, c.error);
    }
}

TEST(SettingsTest, GettersFallBackOnMissingKeysAndWrongKinds) {
    engine::Log::setEcho(false);
    Settings s = Settings::fromText(R"({"a": {"text": "x", "int": 7, "whole": 8.0, "half": 2.5, "flag": true}})");
    // Capturing starts after the parse, so the line counts below cover the getters alone.
    engine::Log::Capture log;
    EXPECT_EQ(s.getString("a.text", "d"), "x");
    EXPECT_EQ(s.getInt("a.int", -1), 7);
    // A number written as 8.0 still reads as an int because it is whole; 2.5 below is refused and
    // gives the fallback.
    EXPECT_EQ(s.getInt("a.whole", -1), 8);
    EXPECT_DOUBLE_EQ(s.getDouble("a.half", 0), 2.5);
    EXPECT_TRUE(s.getBool("a.flag", false));
    EXPECT_EQ(s.getString("a.missing", "d"), "d");
    EXPECT_EQ(s.getInt("b.c.d", 4), 4);
    EXPECT_TRUE(log.lines().empty()) << "a missing key is no error";

    EXPECT_EQ(s.getString("a.int", "d"), "d");
    EXPECT_EQ(s.getInt("a.half", -1), -1);
    EXPECT_FALSE(s.getBool("a.text", false));
    EXPECT_EQ(s.getInt("a.text.deeper", 3), 3);  // a path through a leaf
    // Four reads fell back but only three lines appear: a wrong kind is reported, while a path
    // through a leaf is as quiet as a missing key.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST(SettingsTest, BadShippedTextGivesEmptySettingsSoEveryDefaultHolds) {
    engine::Log::setEcho(false);
    engine::Log::Capture log;
    Settings s = Settings::fromText("{ not json", "assets/settings.json");
    EXPECT_TRUE(log.containsError("assets/settings.json: not valid JSON: "));
    EXPECT_EQ(s.getString("native.receiver", "AdManager"), "AdManager");
}

class SettingsFileTest : public GameTestEnv {};

TEST_F(SettingsFileTest, ShippedFileIsCleanAndTheUserFileInTheDataFolderOverridesIt) {
    {
        engine::Log::Capture log;
        Settings shipped = Settings::loadDefault();
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        // The fallbacks here differ from the expected values, so a key missing from the shipped
        // file fails the check.
        EXPECT_EQ(shipped.getString("native.receiver", ""), "AdManager");
        EXPECT_EQ(shipped.getString("native.store.outcome", ""), "success");
        EXPECT_EQ(shipped.getInt("native.store.productCount", 0), 16);
        EXPECT_FALSE(shipped.getBool("native.isDebug", true));
        for (const char* id : {"gaid", "imei", "oaid", "androidId", "userAgent", "signature"})
            EXPECT_TRUE(shipped.has(std::string("native.identifiers.") + id)) << id;
    }
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadDefault reads it.
    std::ofstream(dataDir() / "settings.json") << R"({"native": {"channel": "itch", "isDebug": true}})";
    Settings merged = Settings::loadDefault();
    EXPECT_EQ(merged.getString("native.channel", ""), "itch");
    EXPECT_TRUE(merged.getBool("native.isDebug", false));
    EXPECT_EQ(merged.getString("native.receiver", ""), "AdManager");

    // Opening the stream again truncates the file, so the earlier overrides are gone. The channel
    // then returns to the shipped "desktop", not to "itch" from the previous load.
    std::ofstream(dataDir() / "settings.json") << "garbage";
    engine::Log::Capture log;
    Settings kept = Settings::loadDefault();
    EXPECT_TRUE(log.containsError((dataDir() / "settings.json").string() + ": not valid JSON: "));
    EXPECT_EQ(kept.getString("native.channel", ""), "desktop");
}

}  // namespace
