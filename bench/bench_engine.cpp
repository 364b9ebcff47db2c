// The engine's frame over a scene of 10,000 objects, each with one component
// whose update does nothing: the cost of walking the scene. Target: at most
// 100 µs per frame once warm, and no allocation per frame (reported as the
// "allocs_per_frame" counter, counted by AllocationCounter.h).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace {

struct EmptyUpdate : engine::Component {
    void update() override {}
};

void BM_FrameOverObjects(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    engine::Engine engine(settings);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::createObject("object " + std::to_string(i)).addComponent<EmptyUpdate>();
    engine.frame(1.0f / 60.0f);  // warm: the new components start
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) engine.frame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOverObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
