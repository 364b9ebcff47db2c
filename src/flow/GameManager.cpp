/*
 * Drives the game's per-frame bookkeeping. Creation sizes the queue counters from the
 * configuration, the first frame applies the stored sound settings, and each update then runs the
 * offline check, the progress tick, the reports and the frame-rate measurement in that order.
 * One-shot work is held back by flags and counters in the object, which are not reset here, so it
 * happens once per run. Pause and quit go straight to the progress manager, and game pauses are
 * requested through time scale events.
 */
#include "flow/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Periods.h"
#include "engine/AudioSource.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "flow/TimeScaleEvents.h"
#include "progress/GameDataManager.h"
#include "services/AnalyUtil.h"
#include "services/NetworkUtil.h"
#include "ui/SoundManager.h"

namespace PassengerOrvellan {

namespace {
constexpr int kMaxStartReports = 5;  // start reports attempted per run

// Gives the number of counters a facility's queue needs. Ids not listed get a single one.
int queueEntriesFor(int facilityId) {
    switch (facilityId) {
        case 4:
        case 8:
        case 13:
            return Config::Train_Queue_Total;
        case 1:
        case 6:
            return Config::Bus_Queue_Total;
        case 3:
            return Config::Facility_SM_Max_Level2;
        default:
            return 1;
    }
}
}  // namespace

void GameManager::BuildQueueDics() {
    // Clearing first matters because try_emplace leaves existing entries alone: without it a
    // rebuild would keep old counts. It also means that the first of two entries with the same id
    // wins.
    facilityQueueDic.clear();
    buildQueueDic.clear();
    const auto& config = GameConfigManager::instance().Config();
    for (const auto& facility : config.FacilityConfig)
        facilityQueueDic.try_emplace(facility.id, std::vector<int>(queueEntriesFor(facility.id), 0));
    for (const auto& building : config.BuidingConfig)
        buildQueueDic.try_emplace(building.id, std::vector<int>(Config::Building_Machine_Max, 0));
}

void GameManager::onCreate() {
    Singleton::onCreate();
    // A duplicate that did not become the singleton stops here and leaves its counters empty.
    if (!isInstance()) return;
    BuildQueueDics();
    isCashSpeedUp = false;
}

void GameManager::start() {
    // timeLeft starts at 0, so without this the measuring window would close on its first counted
    // frame.
    timeLeft = updateInterval;
    engine::Time::setTargetFrameRate(TargetFrameRate);
    auto& store = engine::KeyValueStore::current();
    // Sound and music count as on when nothing is stored; only a stored 0 mutes them.
    const int sound = store.getInt("soundConfig", 1);
    engine::Log::info("LoadDone sound:" + std::to_string(sound));
    if (sound == 0) ui::SoundManager::instance().setEffectsMuted(true);
    const int music = store.getInt("musicConfig", 1);
    engine::Log::info("LoadDone music:" + std::to_string(music));
    if (music == 0) {
        if (auto* source = sceneObject().getComponent<engine::AudioSource>()) source->mute = true;
    }
}

void GameManager::update() {
    auto& progress = GameDataManager::instance();
    // 1. The cold-start offline check, once loading is done.
    if (isLoadDone && !isApplicationPause) {
        // Here the flag means that a pause change has been handled, not that the application is
        // paused. It is set by onPause too, so a real pause or resume during loading takes the
        // place of this check.
        isApplicationPause = true;
        progress.OnPauseChanged(false);
    }
    // 2. The progress manager's per-frame work.
    progress.Tick();
    // 3. The game-data report every 20 s, the first at once.
    const float delta = engine::Time::deltaTime();
    // This is scaled time, so the report schedule stands still while the time scale is 0.
    send_timer += delta;
    if (send_timer > Periods::kGameReport || isFirstSend) {
        send_timer = 0.0f;
        // The flag must be passed before it is cleared, since it tells the receiver that this is
        // the first report.
        NetworkUtil::Instance().PostGame(isFirstSend);
        isFirstSend = false;
    }
    // 4. The start report, retried while it has not succeeded, at most 5 times a
    // run.
    auto& network = NetworkUtil::Instance();
    // A new attempt waits until the last one has ended. Attempts are counted when made, so after
    // five failures postStartNum is 5 and no more follow.
    if (!network.isStarting && !network.isStartSuccess && postStartNum < kMaxStartReports) {
        ++postStartNum;
        network.PostStart();
    }
    // 5. The frame rate, once per run.
    MeasureFrameRate();
}

// Skips the first stretch of the run, then averages the rate of each frame over one window,
// reports it and shuts itself off through isUpload.
void GameManager::MeasureFrameRate() {
    if (isUpload) return;
    const float frameTime = engine::Time::deltaTime();
    dt += frameTime;
    if (dt < Periods::kFrameRateDelay) return;
    timeLeft -= frameTime;
    // Multiplying by the time scale cancels the scaling of the frame time: at scale 2 a real frame
    // of 1/30 s reads as 1/15 s, and 2 / (1/15) is still 30. The test avoids dividing by zero in a
    // frozen frame.
    if (frameTime > 0.0f) accum += engine::Time::timeScale() / frameTime;
    ++frames;
    if (timeLeft > 0.0f) return;
    const float average = frames > 0 ? accum / static_cast<float>(frames) : 0.0f;
    engine::Log::info("FPS==" + std::to_string(average));
    timeLeft = updateInterval;
    // A 16-bit integer as reported: frames far shorter than a millisecond (or a
    // rate that is not a number) must not wrap around into a negative rate.
    const float rounded = std::nearbyint(average);
    // NaN is handled before the clamp, which would let it through to a cast with no defined
    // result. A rate of 40000 is reported as 32767.
    const auto fps =
        static_cast<std::int16_t>(std::isnan(rounded) ? 0.0f : std::clamp(rounded, float(INT16_MIN), float(INT16_MAX)));
    const std::string text = std::to_string(fps);
    setUserProperties("NewUser_Fps", text);
    sendEvent("NewUser_Fps", {{"Value", text}});
    accum = 0.0f;
    frames = 0;
    isUpload = true;
}

void GameManager::onPause(bool paused) {
    GameDataManager::instance().OnPauseChanged(paused);
    // Set on resume as well as on pause, which keeps update from running the cold-start check
    // after either.
    isApplicationPause = true;
}

void GameManager::onQuit() { GameDataManager::instance().OnQuit(); }

void GameManager::Pause() {
    // Works as a toggle on the time scale itself, not on Paused: a call while time already stands
    // still resumes the game.
    if (engine::Time::timeScale() > 0.0f) {
        TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.0f, 0.0f, false, 0.0f, true);
        Paused = true;
    } else {
        UnPause();
    }
}

void GameManager::UnPause() {
    TimeScaleEvent::Trigger(TimeScaleMethods::Unfreeze, 1.0f, 0.0f, false, 0.0f, false);
    Paused = false;
}

void GameManager::sendEvent(std::string_view eventName, const std::map<std::string, std::string>& parameters) {
    AnalyUtil::sendNativeEvent(eventName, parameters);
}

void GameManager::setUserProperties(std::string_view propertiesName, std::string_view value) {
    AnalyUtil::setUserProperties(propertiesName, value);
}

}  // namespace PassengerOrvellan
