// The facility upgrade screen of the shipped interface files (assets/ui) on
// the shipped content: a page open with its three upgrade items, laid out
// and listed for drawing, and a whole engine frame with the page open (the
// page's refresh, its items' money checks, the pager, the tweens). Target:
// no allocation per frame once warm (the "allocs_per_frame" counter). The
// game manager is left out: the facility screen does not read it, and its
// own once-a-second work is measured with the station (bench_station).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "content/ContentWidgetKinds.h"
#include "content/TextTableTranslator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "progress/GameDataManager.h"
#include "progress/ProgressHost.h"
#include "screens/ScreenWidgetKinds.h"
#include "ui/DrawList.h"
#include "ui/UiLoader.h"
#include "ui/UserInterface.h"
#include "ui/WidgetComponents.h"

namespace {

using namespace PassengerOrvellan;

struct OpenFacilityScreen {
    OpenFacilityScreen() {
        engine::Log::setEcho(false);
        data = std::filesystem::temp_directory_path() / "station-bench-screens";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::EngineSettings settings;
        settings.assetsRoot = STATION_BENCH_ASSETS;
        settings.storePath = ":memory:";
        settings.device.persistentDataPath = data.string();
        engine = std::make_unique<engine::Engine>(settings);
        GameDataManager::instance().SetHost(&host);
        GameDataManager::instance().Domain().guideStepId = -1;
        ui = &ui::UserInterface::get();
        ui->setTranslator(&translator);
        ui->setScreenSize({1280.0f, 720.0f});
        engine::ComponentRegistry kinds;
        ui::registerWidgetComponents(kinds);
        AddContentWidgetKinds(kinds);
        AddScreenWidgetKinds(kinds);
        if (!ui::UiLoader(kinds).loadDirectory(std::filesystem::path(STATION_BENCH_ASSETS) / "ui").ok()) std::abort();
        ui->findGraph("TransportGraphController")->goTo("MainMenu");
        for (int i = 0; i < 5; ++i) engine->frame(1.0f / 60.0f);
        ui->events().send("GoTo LvUpFacility");
        for (int i = 0; i < 120; ++i) engine->frame(1.0f / 60.0f);  // the page and its items are in
    }
    ~OpenFacilityScreen() {
        engine.reset();
        GameDataManager::instance().SetHost(nullptr);
        std::filesystem::remove_all(data);
    }
    std::filesystem::path data;
    ProgressHost host;
    TextTableTranslator translator;
    std::unique_ptr<engine::Engine> engine;
    ui::UserInterface* ui = nullptr;
};

void BM_FacilityScreenLayoutAndCollect(benchmark::State& state) {
    OpenFacilityScreen s;
    ui::DrawList list;
    s.ui->layout();
    s.ui->collect(list);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        s.ui->layout();
        s.ui->collect(list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["drawn"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_FacilityScreenLayoutAndCollect)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameWithTheFacilityScreenOpen(benchmark::State& state) {
    OpenFacilityScreen s;
    ui::DrawList list;
    s.ui->collect(list);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        s.engine->frame(1.0f / 60.0f);
        s.ui->collect(list);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EngineFrameWithTheFacilityScreenOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
