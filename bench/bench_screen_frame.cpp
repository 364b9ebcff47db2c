// The facility upgrade screen drawn in the desktop game: a new player's
// station at 1280 x 720 on SDL's offscreen driver and software renderer, with
// the bus hall's page open (as --screen LvUpFacilityView opens it) or, to
// compare, the main screen alone. The game stands still and one frame is
// drawn and shown per iteration. The interface is filled on our side
// (UiRaster) or, to compare, by SDL's software renderer.
//
// Reported beside the whole drawn frame, in milliseconds a frame: the
// interface (Dear ImGui: the top bar and the screens, put in its lists and
// drawn) and, of it, the screens' part (UiPainter: laying
// the canvases out and putting their items in the draw list), the items
// drawn; and allocations of a warm frame, ours and Dear ImGui's apart from
// SDL's own.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "AllocationCounter.h"
#include "DesktopAllocations.h"
#include "DesktopGame.h"
#include "DevOverlay.h"
#include "engine/Log.h"
#include "ui/UserInterface.h"
#include "ui/View.h"
#include "ui/ViewRegistry.h"

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 1.0f / 30.0f;

class Station {
public:
    static Station& get() {
        static Station station;
        return station;
    }
    desktop::DesktopGame& game() { return *game_; }

    // Opens the facility screen or goes back to the main screen, and lets the screen come in.
    void show(bool facilityScreen) {
        auto& events = ui::UserInterface::get().events();
        events.send(facilityScreen ? "GoTo LvUpFacility" : "GoTo MainMenu");
        for (int i = 0; i < static_cast<int>(2.0f / kStep); ++i) game_->playFrame(kStep, true);
        const ui::View* page = ui::UserInterface::get().views().find("Transport", "LvUp Facility");
        if (!page || page->isVisible() != facilityScreen) std::abort();
    }

private:
    Station() : data_(fs::temp_directory_path() / ("station-bench-screen-frame-" + std::to_string(::getpid()))) {
        engine::Log::setEcho(false);
        unsetenv("DISPLAY");  // SDL's offscreen driver and its software renderer
        unsetenv("WAYLAND_DISPLAY");
        bench::countDesktopAllocations();
        fs::remove_all(data_);
        fs::create_directories(data_);
        desktop::DesktopOptions options;
        options.dataFolder = data_.string();
        options.assetsRoot = STATION_BENCH_ASSETS;
        options.width = 1280;
        options.height = 720;
        game_ = std::make_unique<desktop::DesktopGame>(options);
        for (int i = 0; i < 30; ++i) game_->playFrame(kStep, true);
    }
    ~Station() {
        game_.reset();
        fs::remove_all(data_);
    }

    fs::path data_;
    std::unique_ptr<desktop::DesktopGame> game_;
};

void BM_ScreenFrame(benchmark::State& state, bool facilityScreen, bool ourInterfaceFill) {
    Station& station = Station::get();
    station.show(facilityScreen);
    desktop::DesktopGame& game = station.game();
    game.useOwnInterfaceFill(ourInterfaceFill);
    for (int i = 0; i < 3; ++i) game.drawFrame();  // warm: buffers, textures, the texts' layout

    desktop::DrawPhases sum;
    const std::size_t ours = bench::allocationCount(), sdl = bench::sdlAllocationCount();
    for (auto _ : state) {
        game.drawFrame();
        const desktop::DrawPhases& p = game.figures().phases;
        sum.interface += p.interface;
        sum.screens += p.screens;
    }
    // Counted before the counters themselves allocate.
    const auto oursMade = static_cast<double>(bench::allocationCount() - ours);
    const auto sdlMade = static_cast<double>(bench::sdlAllocationCount() - sdl);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = oursMade / frames;
    state.counters["sdl_allocs_per_frame"] = sdlMade / frames;
    state.counters["interface_ms"] = sum.interface / frames;
    state.counters["screens_ms"] = sum.screens / frames;
    state.counters["screen_items"] = game.figures().phases.screenItems;
    if (game.figures().phases.ownInterface != ourInterfaceFill) state.SkipWithError("the interface was not ours");
    game.useOwnInterfaceFill(true);
}
BENCHMARK_CAPTURE(BM_ScreenFrame, main_screen, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, facility_screen, true, true)->Unit(benchmark::kMillisecond);
// The same screen with SDL's software renderer drawing Dear ImGui's triangles.
BENCHMARK_CAPTURE(BM_ScreenFrame, facility_screen_sdl_interface, true, false)->Unit(benchmark::kMillisecond);

}  // namespace
