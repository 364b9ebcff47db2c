// Loading a scene of 2,000 objects from its file: 40 halls of 49 nodes each
// (plus the halls and their roofs), every node with a box collider and a
// linked-node component that names the next node by id, a capacity, a weight
// and a position. Measured: reading the file, parsing it, building every
// object and component, resolving the references. Target: at most 20 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldReader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"

namespace {

// Shaped like the station's authored nodes.
struct LinkedNode : engine::Cloneable<LinkedNode> {
    float weight = 1.0f;
    int agentCount = 0;
    bool breakLine = false;
    std::vector<LinkedNode*> linkedNodes;
};

constexpr int kHalls = 40;
constexpr int kNodesPerHall = 48;  // + the hall and its roof: 50 objects per hall

std::string stationText() {
    std::string s = "{\"objects\": [\n";
    for (int h = 0; h < kHalls; ++h) {
        s += "{\"name\": \"Hall " + std::to_string(h) + "\", \"position\": [" + std::to_string(h * 20) +
             ", 0, 0], \"rotation\": [0, 45, 0], \"children\": [\n";
        s += "  {\"name\": \"Roof\", \"position\": [0, 4, 0], \"scale\": [10, 1, 10], "
             "\"components\": [{\"kind\": \"BoxCollider\", \"size\": [1, 0.2, 1]}]},\n";
        for (int n = 0; n < kNodesPerHall; ++n) {
            const bool last = n + 1 == kNodesPerHall;
            const std::string id = "h" + std::to_string(h) + "n" + std::to_string(n);
            const std::string next = last ? "h" + std::to_string((h + 1) % kHalls) + "n0"
                                          : "h" + std::to_string(h) + "n" + std::to_string(n + 1);
            s += "  {\"name\": \"Node " + std::to_string(n) + "\", \"id\": \"" + id + "\", \"position\": [" +
                 std::to_string(n % 8) + ".5, 0, " + std::to_string(n / 8) + ".25], \"components\": [" +
                 "{\"kind\": \"BoxCollider\", \"center\": [0, 0.5, 0], \"size\": [0.6, 1, 0.6]}, " +
                 "{\"kind\": \"LinkedNode\", \"weight\": 1.5, \"agentCount\": " + std::to_string(n % 4) +
                 ", \"breakLine\": " + (n % 8 == 7 ? "true" : "false") + ", \"linkedNodes\": [\"#" + next + "\"]}]}" +
                 (last ? "\n" : ",\n");
        }
        s += "]}";
        s += h + 1 == kHalls ? "\n" : ",\n";
    }
    return s + "]}\n";
}

void BM_LoadSceneFromFile(benchmark::State& state) {
    engine::Log::setEcho(false);
    const auto root = std::filesystem::temp_directory_path() / ("bench_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    {
        std::ofstream out(root / "scenes" / "bench_station.json");
        out << stationText();
    }
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    settings.assetsRoot = root.string();
    engine::Engine engine(settings);
    engine.components().add<LinkedNode>("LinkedNode", [](LinkedNode& n, engine::FieldReader& in) {
        in.read("weight", n.weight);
        in.read("agentCount", n.agentCount);
        in.read("breakLine", n.breakLine);
        in.reference("linkedNodes", &LinkedNode::linkedNodes);
    });

    std::size_t objects = 0;
    for (auto _ : state) {
        const auto roots = engine::loadScene("bench_station");
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        objects = engine.scene().objectCount();
        engine.scene().clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadSceneFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
