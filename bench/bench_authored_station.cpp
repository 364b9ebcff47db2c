// The authored station (assets/scenes/GameScene.json), fully built as
// `station run --unlock-all` builds it:
// - one whole engine frame with the station crowded to 500 passengers (the
//   walk-ins let in as fast as the limits allow), with the agents present and
//   the allocations per frame;
// - one game hour at the headless runner's step of 0.1 s, reported as the
//   wall time and "speedup", game time over wall time (the target is 1,000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ViewCheck.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "station/InitialSpawnPoint.h"
#include "station/StationScene.h"

namespace {

// Builds a complete station in a temporary data folder and times it in two ways, once crowded and
// once over a long run. Station owns both the folder and the engine, and its constructor leaves
// the scene loaded, so a benchmark only has to call frame. The passenger count comes from the
// AgentManager singleton, so it is asked only while a Station exists. The fixed seed and the
// emptied folder give each run the same starting point.
struct Station {
    std::filesystem::path data;
    std::unique_ptr<engine::Engine> engine;

    explicit Station(const char* name) : data(std::filesystem::temp_directory_path() / name) {
        engine::Log::setEcho(false);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::EngineSettings settings;
        settings.assetsRoot = STATION_BENCH_ASSETS;
        settings.storePath = ":memory:";
        settings.seed = 42;
        settings.device.persistentDataPath = data.string();
        engine = std::make_unique<engine::Engine>(settings);
        engine->setViewCheck(std::make_unique<engine::EverythingInView>());
        PassengerOrvellan::GameDataManager::instance().Domain().guideStepId = -1;
        PassengerOrvellan::unlockWholeStation();
        engine::createObject("GameManager").addComponent<PassengerOrvellan::GameManager>();
        PassengerOrvellan::loadStationScene(*engine);
    }
    ~Station() {
        // The engine goes first, so that nothing of it still uses the folder when that is deleted.
        engine.reset();
        std::filesystem::remove_all(data);
    }
    static int passengers() {
        return static_cast<int>(PassengerOrvellan::AgentManager::instance()->passagerEntities.size());
    }
};

void BM_AuthoredStationFrameAt500Passengers(benchmark::State& state) {
    constexpr float kStep = 1.0f / 30.0f;
    Station station("station-bench-authored");
    for (auto* spawn : engine::findObject("Environment")
                           ->getComponentsInChildren<PassengerOrvellan::Objects::InitialSpawnPoint>(true))
        if (spawn->id == PassengerOrvellan::Objects::InitialSpawnPoint::kWalkIn) {
            spawn->isIgnoreInterval = true;
            // Shorter than one frame of about 0.033 s, so the interval is not what holds the
            // walk-ins back.
            spawn->spawnInterval = 0.02f;
        }
    // Gives up after 18,000 frames, which is 600 s of game time, so the loop ends even if 500 is
    // not reached; the "passengers" counter shows the crowd really measured.
    for (int i = 0; i < 30 * 600 && Station::passengers() < 500; ++i) station.engine->frame(kStep);
    double passengers = 0;
    // Taken after the filling, so the allocations of building and crowding the station are left
    // out.
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        station.engine->frame(kStep);
        // Summed every frame because the crowd can change during the measurement; the counter is
        // the average.
        passengers += Station::passengers();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["passengers"] = passengers / frames;
    state.counters["vehicles"] =
        static_cast<double>(PassengerOrvellan::AgentManager::instance()->transportEntities.size());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - before) / frames;
}
BENCHMARK(BM_AuthoredStationFrameAt500Passengers)->Unit(benchmark::kMicrosecond);

void BM_AuthoredStationGameHour(benchmark::State& state) {
    constexpr float kStep = 0.1f;
    for (auto _ : state) {
        Station station("station-bench-hour");
        // The clock starts after the station is built, so "wall_s" covers the frames alone, while
        // the benchmark's own time also includes building and removing the station.
        const auto start = std::chrono::steady_clock::now();
        // 3600 / 0.1 gives 36,000 frames; if they take 3.6 s, the speedup is 1,000.
        for (int i = 0; i < static_cast<int>(3600.0f / kStep); ++i) station.engine->frame(kStep);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["wall_s"] = wall;
        state.counters["speedup"] = 3600.0 / wall;
    }
}
// One iteration is enough, and the counters are assigned rather than summed, so further ones would
// only overwrite them.
BENCHMARK(BM_AuthoredStationGameHour)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
