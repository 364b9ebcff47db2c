// The economy totals the main screen asks for every frame, over a fully
// unlocked station: every facility unlocked at high levels, every building
// with all its machines, every legendary upgrade bought, the super gate owned;
// and the credit of a served passenger's money. Targets: GetTotalEarnTotalPerS
// at most 1 us (a frame where nothing changed); the totals and a credit allocate nothing once warm (allocs_per_op
// 0, GMP's allocations counted too) wherever the amounts fit 64 bits.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"
#include "progress/SettingKeys.h"

using namespace PassengerOrvellan;

namespace {

struct Station {
    std::unique_ptr<engine::Engine> engine;
    std::filesystem::path data;
    std::string content;

    Station() {
        engine::Log::setEcho(false);
        data = std::filesystem::temp_directory_path() / ("station-bench-econ-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        // The shipped content when it loads, else the test fixture.
        for (std::string root :
             {std::string(STATION_BENCH_ASSETS), std::string(STATION_BENCH_ASSETS) + "/../tests/data/econ"}) {
            GameConfigManager::resetForTests();
            TextManager::resetForTests();
            GameDataManager::resetForTests();
            engine::EngineSettings s;
            s.assetsRoot = root;
            s.storePath = ":memory:";
            s.device.persistentDataPath = data.string();
            engine = std::make_unique<engine::Engine>(s);
            try {
                GameDataManager::instance();
                content = root;
                break;
            } catch (const std::exception&) {
                engine.reset();
            }
        }
        if (!engine) return;
        auto& m = GameDataManager::instance();
        auto& d = m.Domain();
        for (auto& f : d.facilities) {
            f.isLock = false;
            f.level_1 = 150;
            f.level_2 = GameDataManager::FacilityLevelCap(f.id, 1);
            f.level_3 = GameDataManager::FacilityLevelCap(f.id, 2);
        }
        for (auto& b : d.buildDomains) b.childrenlevels.assign(Config::Building_Machine_Max, 60);
        for (auto& l : d.legendaries) l.lv = 3;
        SettingKeys::PURCHASE_SUPER_GATE.set(1);
    }
    ~Station() {
        GameDataManager::resetForTests();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

Station& station() {
    static Station s;
    return s;
}

// Runs op once to warm it, then counts its allocations over the timed loop.
template <class Op>
void measure(benchmark::State& state, Op op) {
    benchmark::DoNotOptimize(op());
    const auto counted = bench::countAllocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(op());
}

// The station's income as the main screen asks for it: /0 with nothing
// changed since the last frame (each facility's and building's income is read
// from the income cache), /1 after one facility was raised (its income is
// worked out again), /2 after a legendary upgrade changed (everything is).
void BM_GetTotalEarnTotalPerS(benchmark::State& state) {
    auto& s = station();
    if (!s.engine) return state.SkipWithError("no content loads");
    auto& m = GameDataManager::instance();
    auto& d = m.Domain();
    const int change = static_cast<int>(state.range(0));
    int& level = change == 1 ? d.facilities.at(1).level_1 : d.legendaries.at(0).lv;
    const int kept = level;
    int flip = 0;
    measure(state, [&] {
        if (change != 0) level = kept - (flip ^= 1);
        return m.GetTotalEarnTotalPerS();
    });
    level = kept;
    static const char* const kLabels[] = {"unchanged", "one facility raised", "a legendary upgrade changed"};
    state.SetLabel(std::string(kLabels[change]) + ", " + std::to_string(d.facilities.size()) + " facilities, " +
                   s.content);
}
BENCHMARK(BM_GetTotalEarnTotalPerS)->Arg(0)->Arg(1)->Arg(2);

void BM_GetFacilityEarnTotalPerS(benchmark::State& state) {
    if (!station().engine) return state.SkipWithError("no content loads");
    auto& m = GameDataManager::instance();
    measure(state, [&] { return m.GetFacilityEarnTotalPerS(); });
}
BENCHMARK(BM_GetFacilityEarnTotalPerS);

void BM_FacilityEarnPerS(benchmark::State& state) {
    if (!station().engine) return state.SkipWithError("no content loads");
    measure(state, [] { return Global::FacilityEarnPerS(1); });
}
BENCHMARK(BM_FacilityEarnPerS);

void BM_GetFacilitySeatTotalPerS(benchmark::State& state) {
    if (!station().engine) return state.SkipWithError("no content loads");
    auto& m = GameDataManager::instance();
    measure(state, [&] { return m.GetFacilitySeatTotalPerS(); });
}
BENCHMARK(BM_GetFacilitySeatTotalPerS);

// A counter's income credited with both doublings on; the balance as a new
// player's (64 bits) and as a late game's (beyond 64 bits).
void BM_AddMoneyCounterIncome(benchmark::State& state) {
    if (!station().engine) return state.SkipWithError("no content loads");
    auto& m = GameDataManager::instance();
    m.Domain().currency.money = state.range(0) ? BigInteger::Pow(BigInteger(10), 40) : BigInteger(50000);
    const BigInteger income(1234);
    measure(state, [&] { return m.AddMoney(income, true); });
    state.SetLabel(state.range(0) ? "balance beyond 64 bits" : "balance within 64 bits");
}
BENCHMARK(BM_AddMoneyCounterIncome)->Arg(0)->Arg(1);

}  // namespace
