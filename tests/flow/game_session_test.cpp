// A session takes its native part from the front end: the headless runner's
// answers leave no file behind, the desktop game's write the analytics file.
// A session owns its run's settings: loaded once at its start, handed to the
// native part and its callbacks, gone with the session.
// And the progress manager of a session reaches the live ad manager and the
// popup queue through the session's host.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentError.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "flow/GameManager.h"
#include "flow/GameSession.h"
#include "platform/DataFolder.h"
#include "platform/DesktopNative.h"
#include "platform/JavaInterop.h"
#include "platform/NativeCallbacks.h"
#include "platform/Settings.h"
#include "progress/GameDataManager.h"
#include "progress/SettingKeys.h"
#include "services/AdManager.h"
#include "services/AdNetwork.h"

using namespace PassengerOrvellan;

namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        engine::Log::setEcho(false);
        data_ = std::filesystem::temp_directory_path() /
                ("station-session-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(data_);
        options.dataFolder = (data_ / "data").string();
        // The shipped content without the screens (they stand above this layer).
        const auto assets = data_ / "assets";
        std::filesystem::create_directories(assets);
        for (const char* entry : {"config.json", "settings.json", "strings"})
            std::filesystem::create_symlink(std::filesystem::path(STATION_TEST_ASSETS) / entry, assets / entry);
        options.assetsRoot = assets.string();
    }
    void TearDown() override { std::filesystem::remove_all(data_); }
    const std::filesystem::path& data() const { return data_; }

    SessionOptions options;

private:
    std::filesystem::path data_;
};

TEST_F(SessionTest, TheFrontEndsNativePartDecidesWhetherAnalyticsReachAFile) {
    struct Case {
        const char* frontEnd;
        std::shared_ptr<platform::NativePart> native;
        bool writesFile;
    };
    const Case cases[] = {
        {"none given", nullptr, false},
        {"headless runner", std::make_shared<platform::DesktopNativePart>(platform::NativeStorage::Memory), false},
        {"desktop game", std::make_shared<platform::DesktopNativePart>(platform::NativeStorage::Files), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frontEnd);
        SetUp();
        options.native = c.native;
        {
            GameSession session(options);
            session.frame(0.02f);
            session.gameManager().sendEvent("NewUser_Fps", {{"Value", "30"}});
            // The game's call was answered either way.
            EXPECT_FALSE(platform::JavaRuntime::callsTo(platform::kFirebaseUtilsClass, "logEvent").empty());
            const auto lines = platform::DesktopNative::analyticsLines();
            const bool kept = !lines.empty() && lines.back().find("NewUser_Fps") != std::string::npos;
            EXPECT_EQ(kept, !c.writesFile);
            session.quit();
        }
        EXPECT_EQ(std::filesystem::exists(data() / "data" / "analytics.jsonl"), c.writesFile);
        EXPECT_FALSE(platform::DesktopNative::installed()) << "the session takes its native part away";
        TearDown();
    }
}

// The ad network a front end passes, noting what it is told.
struct AdNetworkSpy : AdNetwork {
    std::vector<bool> pauses;
    void setPaused(bool paused) override { pauses.push_back(paused); }
};

TEST_F(SessionTest, TheProgressManagerReachesTheLiveAdManagerAndPopups) {
    auto network = std::make_shared<AdNetworkSpy>();
    options.adNetwork = network;
    GameSession session(options);
    session.frame(0.02f);
    GameDataManager& progress = session.progress();
    EXPECT_EQ(&progress, &GameDataManager::instance());

    AdManager* ads = AdManager::instance();
    ASSERT_NE(ads, nullptr);
    ads->doubleSwitch = true;
    EXPECT_EQ(progress.AddMoney(BigInteger(100), true), BigInteger(200));
    ads->doubleSwitch = false;
    EXPECT_EQ(progress.AddMoney(BigInteger(100), true), BigInteger(100));

    ads->DoNotWatchTime = 10.0f;
    for (const auto& c : progress.TimeLimitedCandidates()) EXPECT_NE(c.id, 1) << "a video was watched lately";
    ads->DoNotWatchTime = GameDataManager::kAdTaskIdleSeconds;
    EXPECT_EQ(progress.TimeLimitedCandidates().front().id, 1);

    EXPECT_EQ(&ads->network(), network.get()) << "the session hands the front end's ad network over";
    network->pauses.clear();
    session.pause(true);
    session.pause(false);
    EXPECT_EQ(network->pauses, (std::vector<bool>{true, false}));
    session.quit();
}

// Two runs, one after the other, each with its own user settings: each session
// and the native part it installed answer with that session's values, read
// once at its start, and nothing of one run's settings is left for the next.
TEST_F(SessionTest, EachSessionReadsOnlyTheSettingsItLoadedAtItsStart) {
    struct Run {
        const char* channel;
        const char* receiver;
    };
    const Run runs[] = {{"one", "ShopManager"}, {"two", "AdManager"}, {"three", "BankManager"}};
    auto getChannel = [] {
        return platform::JavaClass(std::string(platform::kFirebaseUtilsClass)).callStatic<std::string>("getChannel");
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.channel);
        const auto folder = data() / run.channel;
        std::filesystem::create_directories(folder);
        const auto userFile = folder / "settings.json";
        std::ofstream(userFile) << R"({"native": {"channel": ")" << run.channel << R"(", "receiver": ")" << run.receiver
                                << R"("}})";
        options.dataFolder = folder.string();
        {
            GameSession session(options);
            session.frame(0.02f);
            // The file changes while the game runs: the run keeps what it loaded.
            std::ofstream(userFile) << R"({"native": {"channel": "changed", "receiver": "Nobody"}})";
            EXPECT_EQ(session.settings().getString("native.channel", ""), run.channel);
            EXPECT_EQ(getChannel(), run.channel);
            EXPECT_EQ(platform::NativeCallbacks::receiverName(), run.receiver);
            ASSERT_NE(engine::findObject(run.receiver), nullptr) << "the ad manager stands on the receiver";
            EXPECT_NE(engine::findObject(run.receiver)->getComponent<AdManager>(), nullptr);
            session.quit();
        }
        EXPECT_FALSE(platform::DesktopNative::installed());
        EXPECT_EQ(platform::NativeCallbacks::receiverName(), "AdManager") << "no settings outlive their session";
    }
}

// A file of the player's data folder nested far too deep (200,000 levels once
// overflowed the stack in a recursive copy, so every start crashed) is refused
// with a message naming it: the start goes on with the shipped settings, and
// the purchase history stays as it is, neither moved nor written over.
TEST_F(SessionTest, SettingsAndPurchasesNestedTooDeepAreRefusedAndTheStartGoesOn) {
    const auto folder = data() / "deep";
    std::filesystem::create_directories(folder);
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const std::string history = R"({"purchases": [{"index": 3, "note": )" + deep + "}]}";
    std::ofstream(folder / "settings.json") << R"({"native": {"channel": "itch", "extra": )" << deep << "}}";
    std::ofstream(folder / "purchases.json") << history;
    options.dataFolder = folder.string();
    options.native = std::make_shared<platform::DesktopNativePart>(platform::NativeStorage::Files);
    engine::Log::Capture log;
    {
        GameSession session(options);
        session.frame(0.02f);
        EXPECT_TRUE(log.containsError((folder / "settings.json").string() + ": nested deeper than 128 levels"));
        EXPECT_EQ(session.settings().getString("native.channel", ""), "desktop") << "the shipped value holds";
        EXPECT_FALSE(session.settings().has("native.extra"));
        EXPECT_EQ(platform::DesktopNative::purchaseHistory(), std::vector<int>{});
        EXPECT_TRUE(log.containsError((folder / "purchases.json").string() + ": nested deeper than 128 levels"));
        session.quit();
    }
    std::ifstream in(folder / "purchases.json", std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, history) << "the player's history is left as it is";
    EXPECT_FALSE(std::filesystem::exists(folder / "purchases.json.damaged"));
}

// A start refused for damaged content leaves no native part installed on the
// settings of a session that never was, and the next start succeeds.
TEST_F(SessionTest, ARefusedStartLeavesNothingOfItsSettingsBehind) {
    const auto assets = std::filesystem::path(options.assetsRoot);
    std::filesystem::remove(assets / "config.json");
    std::ofstream(assets / "config.json") << "{ damaged";
    EXPECT_THROW(GameSession{options}, ContentError);
    EXPECT_FALSE(platform::DesktopNative::installed());
    EXPECT_EQ(platform::NativeCallbacks::receiverName(), "AdManager");

    std::filesystem::remove(assets / "config.json");
    std::filesystem::create_symlink(std::filesystem::path(STATION_TEST_ASSETS) / "config.json", assets / "config.json");
    GameSession session(options);
    session.frame(0.02f);
    EXPECT_EQ(session.settings().getString("native.receiver", ""), "AdManager");
    EXPECT_TRUE(platform::DesktopNative::installed());
    session.quit();
}

// The stored settings hold the purchase flags. A damaged store is set aside
// and the lasting purchases come back from the purchase history; a store
// another program holds stops the start, and nothing of the run is written.
TEST_F(SessionTest, ADamagedStoreGetsItsLastingPurchasesBackAndAHeldOneStopsTheStart) {
    namespace fs = std::filesystem;
    const fs::path data = options.dataFolder;
    const fs::path store = data / "prefs.sqlite";
    const fs::path save = data / "MyData" / "InGameDataManager" / "InGameData.settings.binary";
    fs::create_directories(data);

    struct Case {
        const char* name;
        const char* history;  // purchases.json; null: none
        std::vector<std::string> flagsOn;
        const char* says;
    } cases[] = {
        {"gift package, a diamond pack and the gems package",
         R"({"purchases": [{"index": 4}, {"index": 7}, {"index": 11}, {"index": 4}]})",
         {"PURCHASE_NO_AD", "PURCHASE_SUPER_GATE", "PURCHASE_MANAGER", "PURCHASE_TUHAO", "PURCHASE_DIAMOND_BAG"},
         "put back from the purchase history: PURCHASE_NO_AD, PURCHASE_SUPER_GATE, PURCHASE_MANAGER, PURCHASE_TUHAO, "
         "PURCHASE_DIAMOND_BAG"},
        {"nothing bought yet", nullptr, {}, "the purchase history lists no lasting purchase"},
        {"a damaged history", "{ not json", {}, "the purchase history cannot be read, so no purchase is put back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(data / "purchases.json");
        if (c.history) std::ofstream(data / "purchases.json") << c.history;
        std::ofstream(store, std::ios::binary | std::ios::trunc) << "damaged: " << std::string(400, '\x7f');
        engine::Log::Capture log;
        GameSession session(options);
        EXPECT_TRUE(log.containsError("the stored settings " + store.string() + " are damaged"));
        EXPECT_TRUE(log.containsError(c.says));
        EXPECT_NE(session.storeNotice().find(c.says), std::string::npos) << session.storeNotice();
        auto& fresh = engine::KeyValueStore::current();
        for (const IntSetting* flag : SettingKeys::intSettings()) {
            // Every start counts its day in the fresh store, as in any other.
            if (flag == &SettingKeys::activeDate || flag == &SettingKeys::activeDate_Time) continue;
            const bool on = std::find(c.flagsOn.begin(), c.flagsOn.end(), flag->key) != c.flagsOn.end();
            EXPECT_EQ(fresh.getInt(flag->key, 0), on ? 1 : 0) << flag->key;
        }
        session.quit();
    }
    EXPECT_EQ(engine::KeyValueStore(store.string()).getInt("PURCHASE_SUPER_GATE"), 0) << "the last case bought none";

    // Another program in the middle of writing the store.
    fs::remove_all(save.parent_path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        GameSession held(options);
        ADD_FAILURE() << "the game started on a held store";
    } catch (const platform::DataFolderError& e) {
        EXPECT_NE(
            std::string(e.what()).find("the stored settings " + store.string() + " are in use by another program"),
            std::string::npos)
            << e.what();
    }
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(fs::exists(save)) << "nothing of the refused run was saved";
    EXPECT_FALSE(platform::DesktopNative::installed());
    GameSession afterwards(options);  // the folder and the store are free again
    afterwards.quit();
}

}  // namespace
