// One drawn frame of the desktop game at 1280 x 720 with SDL's software
// renderer (the offscreen driver): the whole station built, as
// --unlock-all builds it, and holding the most passengers it ever holds
// (MAX_PERSON, 500): the walk-in spawn points are sped up until the station is
// full, then the game plays on a while so the crowd spreads over the queues.
// The game then stands still and only its picture is drawn and shown, with
// the station filled on our side and, to compare, by SDL's renderer; or it
// plays on, untimed, between the drawn frames (`_playing`), so the painter
// works out again the polygons of whatever moved, as it does in play.
//
// Reported beside the time of the whole drawn frame, in milliseconds a
// frame: the painter's triangles, the fill, the upload of the picture, the
// interface (Dear ImGui: the top bar and the main screen), the present; the
// shapes, triangles and passengers drawn, and the shapes worked out again a
// frame (`worked`); and allocations a warm frame, ours, Dear ImGui's and
// SDL's all counted (while the game plays, its own frames' too).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "AllocationCounter.h"
#include "DesktopAllocations.h"
#include "DesktopGame.h"
#include "DevOverlay.h"
#include "economy/Config.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "flow/GameSession.h"
#include "simulation/AgentManager.h"
#include "station/InitialSpawnPoint.h"

namespace {

namespace fs = std::filesystem;
using PassengerOrvellan::AgentManager;
using PassengerOrvellan::Objects::InitialSpawnPoint;

constexpr float kStep = 1.0f / 30.0f;

std::size_t passengers() {
    return AgentManager::instanceExists() ? AgentManager::instance()->passagerEntities.size() : 0;
}

// The desktop game with the whole station full of passengers, made once for
// every benchmark of the program.
class FullStation {
public:
    static FullStation& get() {
        static FullStation station;
        return station;
    }
    desktop::DesktopGame& game() { return *game_; }

private:
    FullStation() : data_(fs::temp_directory_path() / "station-bench-desktop-frame") {
        engine::Log::setEcho(false);
        unsetenv("DISPLAY");  // SDL's offscreen driver and its software renderer
        unsetenv("WAYLAND_DISPLAY");
        bench::countDesktopAllocations();
        fs::remove_all(data_);
        fs::create_directories(data_);

        desktop::DesktopOptions options;
        options.dataFolder = data_.string();
        options.assetsRoot = STATION_BENCH_ASSETS;
        options.unlockAll = true;
        options.pastTutorial = true;  // the tutorial's one-at-a-time spawns would keep the crowd small
        options.width = 1280;
        options.height = 720;
        game_ = std::make_unique<desktop::DesktopGame>(options);

        // The loading screens bring the station scene in over some frames; its
        // spawn points are there once it stands.
        std::vector<InitialSpawnPoint*> walkIns;
        for (int i = 0; i < static_cast<int>(60 / kStep) && walkIns.empty(); ++i) {
            game_->playFrame(kStep, false);
            for (engine::SceneObject* root : game_->session().engine().scene().roots())
                for (InitialSpawnPoint* spawn : root->getComponentsInChildren<InitialSpawnPoint>(true))
                    if (spawn->id == InitialSpawnPoint::kWalkIn) walkIns.push_back(spawn);
        }
        for (InitialSpawnPoint* spawn : walkIns) spawn->isIgnoreInterval = true;
        if (walkIns.empty()) std::cerr << "bench_desktop_frame: the station's walk-in spawn point never came\n";
        const auto full = static_cast<std::size_t>(PassengerOrvellan::Config::MAX_PERSON) * 95 / 100;
        for (int i = 0; i < static_cast<int>(600 / kStep) && passengers() < full; ++i) game_->playFrame(kStep, false);
        for (int i = 0; i < static_cast<int>(30 / kStep); ++i) game_->playFrame(kStep, false);
    }
    ~FullStation() {
        game_.reset();
        fs::remove_all(data_);
    }

    fs::path data_;
    std::unique_ptr<desktop::DesktopGame> game_;
};

// With `playing`, the game plays a frame, untimed, before each drawn one: the
// passengers walk, the rings fill and the counters pay, so the painter works
// out again what moved, as it does in play; else the station stands still.
void BM_DrawnFrame(benchmark::State& state, bool ownFill, bool helper, bool playing) {
    desktop::DesktopGame& game = FullStation::get().game();
    game.useOwnFill(ownFill);
    game.useHelperThread(helper);
    for (int i = 0; i < 3; ++i) game.drawFrame();  // warm: buffers, textures, the font atlas

    desktop::DrawPhases sum;
    const std::size_t before = bench::allocationCount() + bench::sdlAllocationCount();
    double worked = 0, redrawn = 0;
    for (auto _ : state) {
        if (playing) {
            state.PauseTiming();
            game.playFrame(kStep, false);
            state.ResumeTiming();
        }
        game.drawFrame();
        worked += game.figures().worked;
        redrawn += game.figures().redrawn;
        const desktop::DrawPhases& p = game.figures().phases;
        sum.tessellate += p.tessellate;
        sum.fill += p.fill;
        sum.upload += p.upload;
        sum.interface += p.interface;
        sum.screens += p.screens;
        sum.present += p.present;
    }
    const auto frames = static_cast<double>(state.iterations());
    // Allocations are counted over the game's frames too while it plays.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() + bench::sdlAllocationCount() - before) / frames;
    state.counters["tessellate_ms"] = sum.tessellate / frames;
    state.counters["fill_ms"] = sum.fill / frames;
    state.counters["upload_ms"] = sum.upload / frames;
    state.counters["interface_ms"] = sum.interface / frames;
    state.counters["screens_ms"] = sum.screens / frames;  // of it: the screens and effects put in Dear ImGui's list
    state.counters["present_ms"] = sum.present / frames;
    state.counters["triangles"] = game.figures().triangles;
    state.counters["shapes"] = game.figures().shapes;
    state.counters["worked"] = worked / frames;
    state.counters["redrawn"] = redrawn / frames;
    state.counters["passengers"] = static_cast<double>(passengers());
    if (ownFill != game.figures().phases.ownFill) state.SkipWithError("the renderer is not SDL's software one");
}
BENCHMARK_CAPTURE(BM_DrawnFrame, own_fill, true, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawnFrame, own_fill_one_thread, true, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawnFrame, sdl_fill, false, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawnFrame, own_fill_playing, true, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawnFrame, own_fill_one_thread_playing, true, false, true)->Unit(benchmark::kMillisecond);

}  // namespace
