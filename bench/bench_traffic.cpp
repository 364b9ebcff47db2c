// One logic tick of the traffic simulation: passengers walking a graph of 300
// nodes, 30 queues of 10 places whose counters (the queues' terminals) send
// each passenger on to one of two other queues at random, so the population
// stays and the queues stay busy. Measured at 500, 2,000 and 10,000
// passengers; the cost should grow about linearly. Target: at most 50 µs per
// tick at 500 passengers, and no allocation in a warm tick (the
// "allocs_per_tick" counter, counted by AllocationCounter.h).
//
// BM_BareAgentLoop is the floor: the same per-agent arithmetic (read the
// position, project it on the leg, step toward the destination, turn) over a
// flat array, without the graph, the queues or the scene objects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/ViewCheck.h"
#include "simulation/AgentManager.h"
#include "simulation/Node.h"
#include "simulation/NodeSelectors.h"
#include "simulation/VirtualAgent.h"

namespace {

using PassengerOrvellan::AgentManager;
using PassengerOrvellan::Nodes::Node;

constexpr int kQueues = 30;
constexpr int kPlaces = 10;  // nodes per queue, the last one its counter
constexpr float kStep = 1.0f / 60.0f;

struct Station {
    std::unique_ptr<engine::Engine> engine;
    AgentManager* manager = nullptr;
    double time = 0.0;

    void tick() {
        time += kStep;
        manager->Step(time, kStep);
    }
};

// The queues stand side by side, 4 units apart, each running 18 units deep.
std::unique_ptr<Station> makeStation(int passengers) {
    engine::Log::setEcho(false);
    auto station = std::make_unique<Station>();
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    settings.seed = 42;
    station->engine = std::make_unique<engine::Engine>(settings);
    station->engine->setViewCheck(std::make_unique<engine::EverythingInView>());
    auto& environment = engine::createObject("Environment");
    auto& hall = engine::createObject("Hall", &environment);

    std::vector<std::vector<Node*>> queues(kQueues);
    for (int q = 0; q < kQueues; ++q) {
        for (int p = 0; p < kPlaces; ++p) {
            auto& object = engine::createObject("Q" + std::to_string(q) + "_" + std::to_string(p), &hall);
            object.transform().localPosition = {4.0f * static_cast<float>(q), 0.0f, 2.0f * static_cast<float>(p)};
            auto& node = object.addComponent<Node>();
            if (p == kPlaces - 1) {
                node.breakLine = true;
                node.agentCount = 8 * passengers / (kQueues * 5);  // about 60% of the queue's share
                object.addComponent<PassengerOrvellan::NodeSelectors::RandomNodeSelector>();
            } else {
                object.addComponent<PassengerOrvellan::NodeSelectors::FixedNodeSelector>();
            }
            queues[q].push_back(&node);
        }
        for (int p = 0; p + 1 < kPlaces; ++p) queues[q][p]->linkedNodes.emplace_back(queues[q][p + 1]);
    }
    for (int q = 0; q < kQueues; ++q) {
        queues[q].back()->linkedNodes.emplace_back(queues[(q + 1) % kQueues].front());
        queues[q].back()->linkedNodes.emplace_back(queues[(q + 7) % kQueues].front());
    }
    station->manager = &engine::createObject("AgentManager").addComponent<AgentManager>();
    std::vector<int> heads;
    for (const auto& queue : queues) heads.push_back(queue.front()->VirtualNodeID());
    station->engine->frame(kStep);  // the node objects go

    auto& random = engine::Random::shared();
    for (int i = 0; i < passengers; ++i) {
        auto* start = station->manager->GetNodeById(heads[static_cast<std::size_t>(i % kQueues)])->node.get();
        auto& object = engine::createObject("Passenger");
        object.transform().localPosition = start->position + glm::vec3(random.range(-1.5f, 1.5f), 0.0f, -3.0f);
        auto& entry = station->manager->CreatePassager(object);
        entry.agent->speed = random.range(3.0f, 6.0f);
        entry.agent->currentNode = start;
        entry.agent->Initialize();
    }
    return station;
}

void BM_LogicTick(benchmark::State& state) {
    const int passengers = static_cast<int>(state.range(0));
    auto station = makeStation(passengers);
    // Warm: the queues have formed and their lists have grown to the longest
    // they get (1,000 ticks in a row without an allocation).
    for (int i = 0; i < 3000; ++i) station->tick();
    for (int quiet = 0, i = 0; quiet < 1000 && i < 30000; ++i) {
        const std::size_t before = bench::allocationCount();
        station->tick();
        quiet = bench::allocationCount() == before ? quiet + 1 : 0;
    }
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) station->tick();
    state.counters["allocs_per_tick"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["ns_per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * passengers,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * passengers);
    // A passenger that never gets anywhere would make the figure meaningless.
    std::size_t moving = 0;
    for (auto& entry : station->manager->passagerEntities) moving += entry->agent->m_Run ? 1 : 0;
    state.counters["moving_share"] = static_cast<double>(moving) / passengers;
}
BENCHMARK(BM_LogicTick)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct BareAgent {
    glm::vec3 position, start, target, destination;
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 forward{0, 0, 1};
    float speed, remaining;
};

void BM_BareAgentLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Random random(42);
    std::vector<BareAgent> agents(static_cast<std::size_t>(count));
    for (auto& a : agents) {
        a.position = {random.range(0.0f, 100.0f), 0, random.range(0.0f, 20.0f)};
        a.start = a.position;
        a.target = a.destination = a.position + glm::vec3(random.range(-5.0f, 5.0f), 0, 10);
        a.speed = random.range(3.0f, 6.0f);
    }
    for (auto _ : state) {
        for (auto& a : agents) {
            const glm::vec3 leg = a.target - a.start;
            const float length = glm::length(leg);
            a.remaining = std::nearbyint((length - std::abs(glm::dot(a.position - a.start, leg / length))) * 20) / 20;
            const glm::vec3 to = a.destination - a.position;
            const float toLength = glm::length(to);
            if (toLength > a.speed * kStep) {
                a.position += to * (std::min(a.speed * kStep, std::abs(a.remaining)) / toLength);
            } else {  // arrived: a new leg
                a.start = a.position;
                a.target = a.destination = a.position + glm::vec3(0, 0, 10);
            }
            // Turning, with the tick's shortcut for an agent already facing its leg.
            const glm::vec3 facing = leg / length;
            if (glm::dot(a.forward, facing) < 0.999999f) {
                a.rotation = glm::quatLookAtLH(facing, glm::vec3(0, 1, 0));
                a.forward = a.rotation * glm::vec3(0, 0, 1);
            }
        }
        benchmark::DoNotOptimize(agents.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BareAgentLoop)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
