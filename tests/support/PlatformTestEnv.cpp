/*
 * Brings up the desktop native part on top of the engine of GameTestEnv and takes it down again.
 * Settings are loaded first, then the native part and its callbacks are installed with them, and
 * last the recorder is placed on the receiver object. The registry and callbacks outlive a single
 * test, so they are emptied at both ends.
 */
#include "support/PlatformTestEnv.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "platform/DesktopNative.h"
#include "platform/JavaInterop.h"
#include "platform/NativeCallbacks.h"
#include "platform/Settings.h"

bool MessageRecorder::onMessage(std::string_view method, std::string_view argument) {
    // False tells the caller that the message was not taken, and nothing is recorded.
    if (method != platform::kNativeToGame && method != platform::kPurchaseNativeToGame &&
        method != platform::kPurchaseRestore)
        return false;
    out_->push_back(ReceivedMessage{engine::Time::frameCount(), std::string(method), std::string(argument)});
    return true;
}

void PlatformTestEnv::SetUp() {
    GameTestEnv::SetUp();
    if (settingsText.empty()) {
        std::ifstream in(std::string(STATION_TEST_ASSETS) + "/settings.json");
        std::ostringstream ss;
        ss << in.rdbuf();
        settingsText = ss.str();
    }
    useSettings(settingsText);
    startPlatform();
}

void PlatformTestEnv::startPlatform() {
    // Whatever an earlier run left is dropped before the new install.
    platform::JavaRuntime::reset();
    platform::NativeCallbacks::clear();
    platform::DesktopNative::install(settings_);
    platform::NativeCallbacks::useSettings(&settings_);
    // 2024-03-05T10:20:30.250Z
    auto clock = std::make_shared<engine::ManualWallClock>();
    clock->set(engine::WallClock::TimePoint(std::chrono::milliseconds(1709634030250LL)));
    engine().setWallClock(std::move(clock));
    auto& receiver = engine::createObject(platform::NativeCallbacks::receiverName());
    receiver.addComponent<MessageRecorder>(&received);
}

void PlatformTestEnv::TearDown() {
    platform::DesktopNative::uninstall();
    platform::JavaRuntime::reset();
    platform::NativeCallbacks::clear();
    // The callbacks hold a pointer to settings_, a member of this fixture, so it is withdrawn
    // before the fixture dies.
    platform::NativeCallbacks::useSettings(nullptr);
    GameTestEnv::TearDown();
}

void PlatformTestEnv::useSettings(std::string_view json) {
    settings_ = platform::Settings::fromText(json, "the test's settings");
}

void PlatformTestEnv::restartApp() {
    // The list received is not cleared, so messages from before the restart stay in it.
    restart();
    startPlatform();
}

void PlatformTestEnv::frames(int n) {
    for (int i = 0; i < n; ++i) engine().frame(0.02f);
}

long PlatformTestEnv::frameNow() const { return engine::Time::frameCount(); }
