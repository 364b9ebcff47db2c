// Loading the content at start-up: the configuration document (parsed and
// localized) and the string table of the device's language. Target: at most
// 20 ms for both together (BM_LoadConfigurationAndTable).
#include <benchmark/benchmark.h>

#include <string>

#include "content/GameConfigManager.h"
#include "content/LocalizationCom.h"
#include "content/TextManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using PassengerOrvellan::GameConfigManager;
using PassengerOrvellan::TextManager;

namespace {
engine::EngineSettings benchSettings() {
    engine::Log::setEcho(false);
    engine::EngineSettings s;
    s.assetsRoot = STATION_BENCH_ASSETS;
    s.storePath = ":memory:";
    return s;
}
}  // namespace

// What the first access to the configuration costs: the table, then the document.
static void BM_LoadConfigurationAndTable(benchmark::State& state) {
    engine::Engine engine(benchSettings());
    for (auto _ : state) {
        GameConfigManager::resetForTests();
        TextManager::resetForTests();
        benchmark::DoNotOptimize(GameConfigManager::instance().Config().FacilityConfig.size());
    }
    state.SetLabel(std::to_string(TextManager::instance().size()) + " keys");
}
BENCHMARK(BM_LoadConfigurationAndTable)->Unit(benchmark::kMillisecond);

static void BM_ReadStringTable(benchmark::State& state) {
    engine::Engine engine(benchSettings());
    for (auto _ : state) benchmark::DoNotOptimize(TextManager::ReadTable("strings_en").size());
}
BENCHMARK(BM_ReadStringTable)->Unit(benchmark::kMillisecond);

static void BM_ReadConfiguration(benchmark::State& state) {
    engine::Engine engine(benchSettings());
    for (auto _ : state) benchmark::DoNotOptimize(GameConfigManager::ReadConfig("config").TaskConfig.size());
}
BENCHMARK(BM_ReadConfiguration)->Unit(benchmark::kMillisecond);

// One screen text with two keys, as LocalizationCom translates it on a first frame.
static void BM_LocalizeScreenText(benchmark::State& state) {
    engine::Engine engine(benchSettings());
    const TextManager& texts = TextManager::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PassengerOrvellan::LocalizationCom::Localize("text_655 <color=red>text_673</color>", texts));
}
BENCHMARK(BM_LocalizeScreenText);
