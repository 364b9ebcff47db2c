// A small station built in code for the traffic tests: nodes authored under
// "Environment" (inside a "Hall" object), an agent manager that copies them
// into the logic graph, and helpers to place agents on logic nodes and run
// frames. Every test gets a fresh engine seeded the same way.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ViewCheck.h"
#include "simulation/AgentManager.h"
#include "simulation/Agents.h"
#include "simulation/AreaMeshCreator.h"
#include "simulation/Node.h"
#include "simulation/NodeSelectors.h"
#include "simulation/SimulationComponents.h"
#include "simulation/VirtualAgent.h"
#include "simulation/VirtualNodeSelectorBase.h"
#include "simulation/VirtualTransportAgent.h"
#include "util/IListExtensions.h"

namespace simtest {

using PassengerOrvellan::AgentManager;
using PassengerOrvellan::Nodes::Node;
using PassengerOrvellan::VirtualAgents::VirtualAgent;
using PassengerOrvellan::VirtualAgents::VirtualTransportAgent;
using PassengerOrvellan::VirtualNodes::VirtualNode;
using Selector = PassengerOrvellan::VirtualNodes::VirtualNode::VirtualNodeSelectorBase;

enum class Kind { Sink, Fixed, Random, Minimum };

struct NodeSetup {
    glm::vec3 position{0.0f};
    Kind selector = Kind::Fixed;
    int agentCount = 0;
    bool breakLine = false;
    float timeToWait = 0.0f;
};

// Says "off screen" for points with x at or beyond a line.
class ScreenEdge final : public engine::ViewCheck {
public:
    float edgeX = 1e9f;
    bool isInView(const glm::vec3& p, float) const override { return p.x < edgeX; }
};

class SimulationTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    SimulationTest() { reset(); }

    // A fresh engine and an empty station (for tables of cases).
    void reset() {
        manager = nullptr;
        logic_.clear();
        logicByName_.clear();
        engine_.reset();
        engine::Log::setEcho(false);
        engine::EngineSettings settings;
        settings.storePath = ":memory:";
        settings.seed = 20261224;
        engine_ = std::make_unique<engine::Engine>(settings);
        Core::Extensions::IListExtensions::SeedSharedRandom(20261224);
        PassengerOrvellan::registerSimulationComponents(engine_->components());
        environment = hall = nullptr;
    }

    // "Environment" and its "Hall", made for the first node authored in code.
    engine::SceneObject& hallObject() {
        if (!hall) {
            environment = &engine::createObject("Environment");
            hall = &engine::createObject("Hall", environment);
        }
        return *hall;
    }

    Node& node(const std::string& name, const NodeSetup& setup, engine::SceneObject* parent = nullptr) {
        auto& object = engine::createObject(name, parent ? parent : &hallObject());
        object.transform().localPosition = setup.position;
        auto& n = object.addComponent<Node>();
        n.agentCount = setup.agentCount;
        n.breakLine = setup.breakLine;
        switch (setup.selector) {
            case Kind::Sink:
                break;
            case Kind::Fixed:
                object.addComponent<PassengerOrvellan::NodeSelectors::FixedNodeSelector>().timeToWait =
                    setup.timeToWait;
                break;
            case Kind::Random:
                object.addComponent<PassengerOrvellan::NodeSelectors::RandomNodeSelector>().maxTimeToWait =
                    setup.timeToWait;
                break;
            case Kind::Minimum:
                object.addComponent<PassengerOrvellan::NodeSelectors::MinimunTargetedAgentsNodeSelector>();
                break;
        }
        return n;
    }
    static void link(Node& from, std::initializer_list<Node*> to) {
        for (Node* n : to) from.linkedNodes.emplace_back(n);
    }

    // Loads tests/data/scenes/traffic/<name>.json, a small station in the scene format.
    std::vector<engine::SceneObject*> loadFixture(const std::string& name) {
        const std::string file = "traffic/" + name + ".json";
        std::ifstream in(std::string(STATION_TEST_DATA) + "/scenes/" + file);
        EXPECT_TRUE(in) << "no fixture " << file;
        std::stringstream text;
        text << in.rdbuf();
        auto roots = engine_->scenes().loadText(text.str(), file);
        environment = engine::findObject("Environment");
        if (auto* running = AgentManager::instance()) adopt(*running);
        return roots;
    }
    // The authored node of that name (its object active or not).
    Node& named(std::string_view name) const {
        engine::SceneObject* object = engine_->scene().find(name, true);
        EXPECT_NE(object, nullptr) << name;
        return *object->getComponent<Node>();
    }
    engine::Engine& engineNow() { return *engine_; }

    // Builds the graph from what has been authored.
    AgentManager& build() {
        if (!environment) environment = engine::findObject("Environment");
        adopt(engine::createObject("AgentManager").addComponent<AgentManager>());
        return *manager;
    }
    // A manager that has built the graph (in code or from a file): note which
    // logic node each authored node became, while the authored ones still exist
    // (a file's node objects are gone by the time its load returns).
    void adopt(AgentManager& built) {
        manager = &built;
        for (auto& entry : manager->nodeEntities) logicByName_[entry->node->name] = entry->node.get();
        if (!environment) return;
        for (Node* n : environment->getComponentsInChildren<Node>(true)) logic_[n] = manager->GetVirtualNode(*n);
    }
    // The logic node made from the authored node of that name.
    VirtualNode& logic(const std::string& name) const { return *logicByName_.at(name); }
    // The logic node made from an authored node (whose object may be gone).
    VirtualNode& logic(const Node& n) const { return *logic_.at(&n); }

    // A passenger whose object stands at `at`, entering `start`.
    VirtualAgent& passenger(VirtualNode& start, const glm::vec3& at, float speed = 5.0f) {
        auto& object = engine::createObject("Passenger");
        object.transform().localPosition = at;
        auto& entry = manager->CreatePassager(object);
        entry.agent->speed = speed;
        entry.agent->currentNode = &start;
        entry.agent->Initialize();
        return *entry.agent;
    }
    VirtualAgent& passengerAt(VirtualNode& start, float speed = 5.0f) {
        return passenger(start, start.position, speed);
    }

    // From now on points at x >= edgeX are off screen.
    ScreenEdge& screenEdge(float edgeX) {
        auto edge = std::make_unique<ScreenEdge>();
        edge->edgeX = edgeX;
        ScreenEdge& ref = *edge;
        engine_->setViewCheck(std::move(edge));
        return ref;
    }

    void frames(int n, float seconds = kStep) {
        for (int i = 0; i < n; ++i) engine_->frame(seconds);
    }
    static glm::vec3 where(const VirtualNode::VirtualAgentBase& agent) {
        return agent.entity->sceneObject->transform().position();
    }

    engine::SceneObject* environment = nullptr;
    engine::SceneObject* hall = nullptr;
    AgentManager* manager = nullptr;

private:
    std::unique_ptr<engine::Engine> engine_;
    std::map<const Node*, VirtualNode*> logic_;
    std::map<std::string, VirtualNode*> logicByName_;
};

}  // namespace simtest
