// The shared machinery on hot paths: taking a pooled copy and giving it back
// (what every spawn and every leaving agent does), delivering a typed event,
// and a weighted choice. Target: no allocation once warm (the
// "allocs_per_op" counter, counted by AllocationCounter.h), and
// well under a microsecond per pool cycle or event.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "util/EventManager.h"
#include "util/IListExtensions.h"
#include "util/PoolManager.h"
#include "util/Poolable.h"

namespace {

using Core::Utilities::Poolable;

void countAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs_per_op"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_PoolTakeAndGiveBack(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    engine::Engine engine(settings);
    engine::SceneObject& bus = engine::createObject("Bus");
    bus.addComponent<Poolable>(10);
    engine::createObject("PoolManager")
        .addComponent<Core::Utilities::PoolManager>(
            std::vector<engine::ComponentRef<Poolable>>{bus.getComponent<Poolable>()});
    // Warm: one cycle sizes every list.
    Poolable::TryPool(&Poolable::TryGetPoolable(bus));
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        engine::SceneObject& copy = Poolable::TryGetPoolable(bus);
        benchmark::DoNotOptimize(&copy);
        Poolable::TryPool(&copy);
    }
    countAllocations(state, before);
}
BENCHMARK(BM_PoolTakeAndGiveBack);

struct Earned {
    int amount;
};
struct Counter : Core::Utilities::EventListener<Earned> {
    long total = 0;
    void OnEvent(const Earned& e) override { total += e.amount; }
};

void BM_TriggerEvent(benchmark::State& state) {
    std::vector<Counter> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto& l : listeners) Core::Utilities::EventManager::AddListener<Earned>(&l);
    Core::Utilities::EventManager::TriggerEvent(Earned{1});
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) Core::Utilities::EventManager::TriggerEvent(Earned{1});
    countAllocations(state, before);
    benchmark::DoNotOptimize(listeners.front().total);
}
BENCHMARK(BM_TriggerEvent)->Arg(16);

void BM_WeightedSelection(benchmark::State& state) {
    std::vector<int> weights(static_cast<std::size_t>(state.range(0)));
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) sum += weights[i] = static_cast<int>(i % 5) + 1;
    const std::size_t before = bench::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Core::Extensions::IListExtensions::WeightedSelectionIndex(weights, sum, [](int w) { return w; }));
    countAllocations(state, before);
}
BENCHMARK(BM_WeightedSelection)->Arg(20);

}  // namespace
