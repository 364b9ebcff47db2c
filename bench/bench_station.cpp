// One frame of the fixture station (tests/support/FixtureStation.h): the
// engine's whole frame with the agent manager's logic tick, every spawn point,
// counter, parking bay, the route balancer, the facility components and the
// game manager, once two game minutes have filled the station with its
// passengers, cars and trains. Reported: the time per frame, the agents
// present, and allocations per frame (AllocationCounter.h): agents' objects
// come from pools, so what is left is a new agent's entry and logic agent.
// The wall time also holds the progress manager's durable save every 10 game
// seconds; the CPU time is the station's own work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ViewCheck.h"
#include "support/FixtureStation.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void BM_FixtureStationFrame(benchmark::State& state) {
    engine::Log::setEcho(false);
    const auto data = std::filesystem::temp_directory_path() / "station-bench-fixture";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::EngineSettings settings;
    settings.assetsRoot = STATION_BENCH_ASSETS;
    settings.storePath = ":memory:";
    settings.seed = 42;
    settings.device.persistentDataPath = data.string();
    auto eng = std::make_unique<engine::Engine>(settings);
    eng->setViewCheck(std::make_unique<engine::EverythingInView>());
    fixture::FixtureStation station;
    station.build();
    for (int i = 0; i < int(120.0f / kStep); ++i) eng->frame(kStep);

    double agents = 0;
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        eng->frame(kStep);
        agents += station.Agents();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - before) / frames;
    state.counters["agents"] = agents / frames;
    eng.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_FixtureStationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
