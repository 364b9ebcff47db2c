// A second of the running game around the station: the game session's frames
// (the game and time managers, the progress manager's tick with the task rules
// every second, the ad manager) at 50 frames a second, once warm. Target: the
// once-a-second work allocates nothing, so a second of frames allocates
// nothing but the save every 10 s, which writes a file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/Log.h"
#include "flow/GameSession.h"
#include "progress/GameDataManager.h"

using namespace PassengerOrvellan;

namespace {

constexpr float kStep = 0.02f;
constexpr int kFramesPerSecond = 50;

struct Run {
    std::filesystem::path root;
    std::unique_ptr<GameSession> session;

    Run() {
        engine::Log::setEcho(false);
        root = std::filesystem::temp_directory_path() / ("station-bench-session-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        // The shipped content without the screens (they stand above the session).
        const auto assets = root / "assets";
        std::filesystem::create_directories(assets);
        for (const char* entry : {"config.json", "settings.json", "strings"})
            std::filesystem::create_symlink(std::filesystem::path(STATION_BENCH_ASSETS) / entry, assets / entry);
        SessionOptions options;
        options.dataFolder = (root / "data").string();
        options.assetsRoot = assets.string();
        options.fixedStep = kStep;
        session = std::make_unique<GameSession>(options);
        // Past the first reports and the frame-rate measurement.
        for (int i = 0; i < 60 * kFramesPerSecond; ++i) session->frame(kStep);
    }
    ~Run() {
        session->quit();
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// One second of frames. allocs_per_op counts them all; the seconds in which
// the record was saved (every 10 s) are also counted apart, so
// allocs_per_second_between_saves is what the once-a-second work allocates
// (target 0) and allocs_per_save what a second with a save does (the save
// itself allocates nothing once warm, BM_PeriodicSave; what is left is the
// game's own, such as a time-limited task offered in the same frame).
void BM_GameSecond(benchmark::State& state) {
    Run run;
    const auto& saves = run.session->progress().Saves();
    double quiet = 0, quietSeconds = 0, saving = 0, savingSeconds = 0;
    const auto counted = bench::countAllocations(state);
    for (auto _ : state) {
        const auto before = bench::allocationCount();
        const int attempts = saves.attempts;
        for (int i = 0; i < kFramesPerSecond; ++i) run.session->frame(kStep);
        const auto n = static_cast<double>(bench::allocationCount() - before);
        (saves.attempts == attempts ? quiet : saving) += n;
        ++(saves.attempts == attempts ? quietSeconds : savingSeconds);
    }
    state.counters["allocs_per_second_between_saves"] = quietSeconds > 0 ? quiet / quietSeconds : 0;
    state.counters["allocs_per_save"] = savingSeconds > 0 ? saving / savingSeconds : 0;
}
BENCHMARK(BM_GameSecond)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The periodic save alone: the record's saved form, its stream, the check
// that the file in place decodes before it becomes the backup, the new file
// written and flushed, the backup linked, the rename and the folder flushed.
// allocs_per_op is the save's own (target 0 once warm); the time is mostly
// the disk's two flushes.
void BM_PeriodicSave(benchmark::State& state) {
    Run run;
    auto& progress = run.session->progress();
    progress.SaveData();
    const auto counted = bench::countAllocations(state);
    for (auto _ : state) progress.SaveData();
    if (progress.Saves().failures > 0) state.SkipWithError("a save failed");
}
BENCHMARK(BM_PeriodicSave)->Unit(benchmark::kMicrosecond)->Iterations(100);

// The task rules as the progress manager re-evaluates them every second.
void BM_TaskRulesSecond(benchmark::State& state) {
    Run run;
    auto& progress = run.session->progress();
    progress.UpdateTaskValue(-1, -1, -1, -1);
    progress.UpdateNewTaskValue(-1, -1, -1, -1);
    const auto counted = bench::countAllocations(state);
    for (auto _ : state) {
        progress.UpdateTaskValue(-1, -1, -1, -1);
        progress.UpdateNewTaskValue(-1, -1, -1, -1);
        benchmark::DoNotOptimize(progress.Domain().tasks.data());
    }
}
BENCHMARK(BM_TaskRulesSecond);

}  // namespace
