#include "support/GameTestEnv.h"

#include <unistd.h>
#include <atomic>
#include <string>

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"
#include "ui/PopupQueue.h"

namespace {
std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("station-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void dropGameManagers() {
    PassengerOrvellan::GameConfigManager::resetForTests();
    PassengerOrvellan::TextManager::resetForTests();
    PassengerOrvellan::GameDataManager::resetForTests();
    ui::PopupQueue::resetAll();
}
}  // namespace

void GameTestEnv::SetUp() {
    engine::Log::setEcho(false);
    dataDir_ = freshFolder();
    if (settings.assetsRoot.empty()) settings.assetsRoot = STATION_TEST_ASSETS;
    if (settings.storePath.empty()) settings.storePath = (dataDir_ / "prefs.sqlite").string();
    settings.device.persistentDataPath = dataDir_.string();
    start();
}

void GameTestEnv::start() {
    dropGameManagers();
    engine_ = std::make_unique<engine::Engine>(settings);
}

void GameTestEnv::restart() {
    engine_.reset();
    start();
}

void GameTestEnv::TearDown() {
    engine_.reset();
    dropGameManagers();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}
