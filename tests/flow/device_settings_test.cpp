// The desktop device profile: from the settings, with the machine filling in
// what they leave empty.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Log.h"
#include "flow/DeviceSettings.h"
#include "platform/Settings.h"

using namespace PassengerOrvellan;
using engine::SystemLanguage;

namespace {

// The encoding after the dot and the modifier after the @ do not affect the result. For Chinese
// the language code is not enough: CN gives Simplified, TW and HK give Traditional, and the script
// Hant decides for SG. The bare C and POSIX locales count as English, while an unlisted code gives
// Unknown rather than a default language.
TEST(DeviceSettings, LanguageOfALocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"es_MX.UTF-8", SystemLanguage::Spanish},
        {"ru_RU", SystemLanguage::Russian},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh_Hant_SG", SystemLanguage::ChineseTraditional},
        {"fr_FR@euro", SystemLanguage::French},
        {"C", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(languageOfLocale(c.locale), c.language) << c.locale;
}

// Passes a filled device section through the parser and then through deviceProfileFrom, so a key
// misspelt on either side shows up as a wrong field.
TEST(DeviceSettings, ProfileComesFromTheSettings) {
    auto settings = platform::Settings::fromText(R"({"device": {
        "systemLanguage": "ChineseTraditional", "uniqueIdentifier": "tester-1", "model": "Tablet",
        "operatingSystem": "Android 13", "version": "2.3.4", "screenWidth": 1600, "screenHeight": 2560,
        "dpi": 320, "orientation": "LandscapeLeft", "autorotateToLandscapeRight": true}})");
    const auto p = deviceProfileFrom(settings);
    EXPECT_EQ(p.systemLanguage, SystemLanguage::ChineseTraditional);
    EXPECT_EQ(p.deviceUniqueIdentifier, "tester-1");
    EXPECT_EQ(p.deviceModel, "Tablet");
    EXPECT_EQ(p.operatingSystem, "Android 13");
    EXPECT_EQ(p.version, "2.3.4");
    EXPECT_EQ(p.screenWidth, 1600);
    EXPECT_EQ(p.screenHeight, 2560);
    // Written as a whole number in the settings but held as a float; 320 is exact, so plain
    // equality is enough.
    EXPECT_EQ(p.dpi, 320.0f);
    EXPECT_EQ(p.orientation, engine::ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(p.autorotateToLandscapeRight);
    EXPECT_TRUE(p.persistentDataPath.empty()) << "the data folder is the front end's (--data)";
}

TEST(DeviceSettings, EmptyTextsAreTakenFromTheMachine) {
    ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
    // The locale is read during this call, so the variable has to be set before it. In POSIX,
    // LC_ALL outranks LANG and the other locale variables, which keeps the machine's own language
    // out of the result.
    const auto p = deviceProfileFrom(platform::Settings::fromText(R"({"device": {}})"));
    ::unsetenv("LC_ALL");
    EXPECT_EQ(p.systemLanguage, SystemLanguage::Korean);
    // The value differs from machine to machine, so only its presence can be checked.
    EXPECT_FALSE(p.deviceUniqueIdentifier.empty());
    // The same machine gives the same identifier every run.
    EXPECT_EQ(deviceProfileFrom(platform::Settings::fromText("{}")).deviceUniqueIdentifier, p.deviceUniqueIdentifier);
}

// An unknown word is no reason to fail: the profile is still built, with a fixed orientation, and
// the log quotes the word so the setting can be found.
TEST(DeviceSettings, UnknownOrientationIsLoggedAndPortraitUsed) {
    engine::Log::setEcho(false);
    engine::Log::Capture log;
    const auto p = deviceProfileFrom(platform::Settings::fromText(R"({"device": {"orientation": "Sideways"}})"));
    EXPECT_EQ(p.orientation, engine::ScreenOrientation::Portrait);
    EXPECT_TRUE(log.containsError("Sideways"));
}

}  // namespace
