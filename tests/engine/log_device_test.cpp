// The log's captures, and the device facts and data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Device.h"
#include "engine/Log.h"

namespace enginetest {
namespace {

// Checks what log captures record and what Device reports about its data folder, profile and
// languages. A capture receives the lines logged while it lives, and a nested one does not take
// them away from the outer one. The log echo, the device profile and the environment variables are
// shared by the whole process. The folder test therefore changes variables through ScopedEnv,
// which puts them back, and the profile test saves and restores the profile itself.
TEST(LogTest, CapturesNestAndSeeOnlyTheirOwnLifetime) {
    engine::Log::setEcho(false);
    engine::Log::Capture outer;
    engine::Log::info("before");
    {
        engine::Log::Capture inner;
        engine::Log::error("during");
        EXPECT_EQ(inner.lines().size(), 1u);
        EXPECT_TRUE(inner.containsError("dur"));
        EXPECT_FALSE(inner.contains("before"));
    }
    engine::Log::info("after");
    // The outer capture holds "before", "during" and "after", so index 1 is the error logged while
    // the inner one was alive.
    ASSERT_EQ(outer.lines().size(), 3u);
    EXPECT_EQ(outer.lines()[1].level, engine::LogLevel::Error);
    EXPECT_TRUE(outer.contains("after"));
    EXPECT_FALSE(outer.containsError("after"));  // an info line
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the text, because the pointer from getenv may stop being valid once the variable
        // is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable, which differs from setting it to an empty string.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // scope.
    const char* name_;
    // Empty when the variable was not set before, so the destructor removes it and does not leave
    // an empty one behind.
    std::optional<std::string> old_;
};

TEST(DeviceTest, DataFolderFollowsTheDesktopConvention) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(engine::Device::defaultDataFolder("station"), "/data/xdg/station");
    }
    ScopedEnv home("HOME", "/home/player");
    // Unset, empty and relative values all fall back to the folder under HOME. The cast gives the
    // list one element type, which a bare nullptr beside string literals would not allow.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv unset("XDG_DATA_HOME", xdg);
        EXPECT_EQ(engine::Device::defaultDataFolder("station"), "/home/player/.local/share/station");
    }
}

TEST(DeviceTest, ProfileSetsTheFacts) {
    // Put back at the end so that later tests in this process see the earlier profile.
    const engine::DeviceProfile saved = engine::Device::profile();
    engine::DeviceProfile p;
    p.persistentDataPath = "/tmp/engine-device-test";
    p.systemLanguage = engine::SystemLanguage::Korean;
    engine::Device::setProfile(p);
    EXPECT_EQ(engine::Device::persistentDataPath(), "/tmp/engine-device-test");
    EXPECT_EQ(engine::Device::systemLanguage(), engine::SystemLanguage::Korean);
    engine::Device::setProfile(saved);
}

TEST(DeviceTest, LanguageNamesRoundTripAndUnknownsFallBack) {
    for (auto lang : {engine::SystemLanguage::English, engine::SystemLanguage::ChineseSimplified,
                      engine::SystemLanguage::ChineseTraditional, engine::SystemLanguage::Italian}) {
        EXPECT_EQ(engine::parseSystemLanguage(engine::toString(lang)), lang);
    }
    EXPECT_EQ(engine::toString(engine::SystemLanguage::ChineseSimplified), "ChineseSimplified");
    // Parsing ignores case, while toString gives the mixed-case form.
    EXPECT_EQ(engine::parseSystemLanguage("chinesesimplified"), engine::SystemLanguage::ChineseSimplified);
    EXPECT_EQ(engine::parseSystemLanguage("Klingon"), engine::SystemLanguage::Unknown);
    EXPECT_EQ(engine::parseSystemLanguage(""), engine::SystemLanguage::Unknown);
}

}  // namespace
}  // namespace enginetest
