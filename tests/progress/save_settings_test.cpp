// The stored settings: their defaults, and values that outlive a restart.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "progress/LastingPurchases.h"
#include "progress/SettingKeys.h"
#include "support/SaveFixtures.h"

namespace {

using namespace PassengerOrvellan;

// Each test runs an engine::Engine over a settings store in its own temporary folder; SetUp starts
// it once before the test body. The tests read and write settings through SettingKeys and
// cross-check some of them against engine::KeyValueStore::current(). Calling start() again in
// mid-test stands for a restart: the engine is replaced while the store path stays the same, so
// only stored values carry over. dir_ is declared before engine_, so the engine is destroyed first
// and the folder outlasts it.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        start();
    }
    void start() {
        // The old engine has to go before the new one is built: assigning straight to engine_
        // would destroy it only after the second had been constructed on the same store path.
        engine_.reset();
        engine::EngineSettings s;
        s.storePath = (dir_.path() / "prefs.sqlite").string();
        s.device.persistentDataPath = dir_.path().string();
        s.device.deviceUniqueIdentifier = "device-1234";
        engine_ = std::make_unique<engine::Engine>(s);
    }
    savetest::TempFolder dir_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(Settings, DefaultsOfTheCatalogue) {
    EXPECT_EQ(SettingKeys::soundConfig.get(), 1);
    EXPECT_EQ(SettingKeys::musicConfig.get(), 1);
    EXPECT_EQ(SettingKeys::appInfo_uid.get(), "device-1234");
    EXPECT_EQ(SettingKeys::PURCHASE_CHAOKADATE.get(), "");
    // get() runs before isSet(), so this also shows that reading a default does not store it.
    for (const IntSetting* s : SettingKeys::intSettings()) {
        if (s->key == "soundConfig" || s->key == "musicConfig") continue;
        EXPECT_EQ(s->get(), 0) << s->key;
        EXPECT_FALSE(s->isSet()) << s->key;
    }
}

TEST_F(Settings, EveryKeyOnceWithItsExactName) {
    std::set<std::string_view> keys;
    for (const IntSetting* s : SettingKeys::intSettings()) keys.insert(s->key);
    for (const TextSetting* s : SettingKeys::textSettings()) keys.insert(s->key);
    // A set drops repeats, so equal sizes mean no key occurs twice, within a list or across both.
    EXPECT_EQ(keys.size(), SettingKeys::intSettings().size() + SettingKeys::textSettings().size());
    EXPECT_EQ(keys.size(), 29u);
    for (auto k : {"_isFirstDoubleAd", "activeDate_Time", "PURCHASE_MONTH_CARD_COMMON", "PURCHASE_PUKAEND"})
        EXPECT_TRUE(keys.count(k)) << k;
}

TEST_F(Settings, MutedSoundAndPurchasesAreReadBackAfterARestart) {
    SettingKeys::soundConfig.set(0);
    SettingKeys::PURCHASE_SUPER_GATE.set(1);
    SettingKeys::PURCHASE_PUKADATE.set(SettingKeys::DateResetValue);
    SettingKeys::appInfo_uid.set("someone-else");
    start();
    EXPECT_EQ(SettingKeys::soundConfig.get(), 0);
    EXPECT_EQ(SettingKeys::PURCHASE_SUPER_GATE.get(), 1);
    EXPECT_EQ(SettingKeys::PURCHASE_PUKADATE.get(), "1970-1-1");
    EXPECT_EQ(SettingKeys::appInfo_uid.get(), "someone-else");
    // The fallback 9 differs from both the default 1 and the value set, so a 0 can only have come
    // from the store under this literal key.
    EXPECT_EQ(engine::KeyValueStore::current().getInt("soundConfig", 9), 0);
}

// What a purchase history puts back when the store had to be replaced: the
// flags of the products that last, never a month card or a diamond pack.
TEST_F(Settings, LastingPurchasesPutBackTheFlagsOfWhatWasBoughtAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<int> bought;
        std::set<std::string_view> flagsOn;
    } cases[] = {
        {"nothing", {}, {}},
        {"the two-in-one bundle", {3}, {"PURCHASE_NO_AD", "PURCHASE_SUPER_GATE"}},
        {"no-ads, then the gift package",
         {0, 4},
         {"PURCHASE_NO_AD", "PURCHASE_SUPER_GATE", "PURCHASE_MANAGER", "PURCHASE_TUHAO"}},
        {"diamonds and month cards only", {5, 6, 7, 8, 9, 10, 12, 13}, {}},
        {"the gems package and both gifts",
         {11, 14, 15},
         {"PURCHASE_DIAMOND_BAG", "PURCHASE_DISCOUNT_1", "PURCHASE_DISCOUNT_2"}},
        {"indexes no product has", {-1, 16, 1000}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags stored by the case before would otherwise upset the hasKey comparison below.
        engine::KeyValueStore::current().deleteAll();
        const auto set = RestoreLastingPurchases(c.bought);
        std::set<std::string_view> named;
        for (const IntSetting* flag : set) EXPECT_TRUE(named.insert(flag->key).second) << flag->key << " twice";
        EXPECT_EQ(named, c.flagsOn);
        // Checks presence rather than value: a flag outside flagsOn must have no entry, not even a
        // stored 0.
        for (const IntSetting* flag : SettingKeys::intSettings())
            EXPECT_EQ(engine::KeyValueStore::current().hasKey(flag->key), c.flagsOn.count(flag->key) > 0) << flag->key;
        for (std::string_view key : c.flagsOn) EXPECT_EQ(engine::KeyValueStore::current().getInt(key), 1) << key;
    }
}

}  // namespace
