#include "support/GameTestEnv.h"

#include <unistd.h>
#include <atomic>
#include <string>

#include "engine/InstanceScope.h"
#include "engine/Log.h"

namespace {
std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("station-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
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
    // The managers a run makes belong to its engine and end with it; what a
    // test made with no engine running is dropped here too.
    engine::InstanceScope::current().clear();
    engine_ = std::make_unique<engine::Engine>(settings);
}

void GameTestEnv::restart() {
    engine_.reset();
    start();
}

void GameTestEnv::TearDown() {
    engine_.reset();
    engine::InstanceScope::current().clear();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}
