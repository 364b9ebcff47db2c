// The engine's frame over a scene of 10,000 objects, each with one component
// whose update does nothing: the cost of walking the scene. Target: at most
// 100 µs per frame once warm.
#include <benchmark/benchmark.h>

#include <string>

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
    for (auto _ : state) engine.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOverObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
