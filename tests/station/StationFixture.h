// A small station built in code for the mechanics tests, on the shipped
// content: nodes authored under "Environment", the game manager with its
// counters, templates of passengers (skins "0" to "11") and vehicles, spawn
// points and counters placed on nodes, and an agent manager that copies it
// all into the logic graph. frames() runs whole frames of the engine.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "engine/BoxCollider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/SceneObject.h"
#include "engine/Shape.h"
#include "flow/GameManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Agents.h"
#include "simulation/Node.h"
#include "simulation/NodeSelectors.h"
#include "simulation/SimulationComponents.h"
#include "simulation/VirtualAgent.h"
#include "simulation/VirtualNodeSelectorBase.h"
#include "simulation/VirtualTransportAgent.h"
#include "station/Counter.h"
#include "station/InitialSpawnPoint.h"
#include "station/StationComponents.h"
#include "support/EconTestEnv.h"

namespace stationtest {

using PassengerOrvellan::AgentManager;
using PassengerOrvellan::GameManager;
using PassengerOrvellan::Nodes::Node;
using PassengerOrvellan::Objects::Counter;
using PassengerOrvellan::Objects::InitialSpawnPoint;
using PassengerOrvellan::VirtualAgents::VirtualTransportAgent;
using PassengerOrvellan::VirtualNodes::VirtualNode;

enum class Kind { Sink, Fixed, Random };

struct NodeSetup {
    glm::vec3 position{0.0f};
    Kind selector = Kind::Fixed;
    int agentCount = 0;
    bool breakLine = true;  // each node its own line unless said otherwise
};

class StationTest : public EconTestEnv {
protected:
    static constexpr float kStep = 0.05f;

    StationTest() { settings.assetsRoot = STATION_TEST_ASSETS; }

    void SetUp() override {
        EconTestEnv::SetUp();
        setUpStation();
    }

    // A new run of the application on the same data folder: a fresh engine,
    // game manager and empty station (levels set before are not kept unless saved).
    void restartStation() {
        restart();
        gdm();
        setUpStation();
    }

    Node& node(const std::string& name, const NodeSetup& setup = {}, engine::SceneObject* parent = nullptr) {
        auto& object = engine::createObject(name, parent ? parent : hall);
        object.transform().localPosition = setup.position;
        auto& n = object.addComponent<Node>();
        n.agentCount = setup.agentCount;
        n.breakLine = setup.breakLine;
        if (setup.selector == Kind::Fixed) object.addComponent<PassengerOrvellan::NodeSelectors::FixedNodeSelector>();
        if (setup.selector == Kind::Random) object.addComponent<PassengerOrvellan::NodeSelectors::RandomNodeSelector>();
        return n;
    }
    static void link(Node& from, std::initializer_list<Node*> to) {
        for (Node* n : to) from.linkedNodes.emplace_back(n);
    }

    // A passenger template: an inactive object with an agent component and twelve skins.
    engine::SceneObject& passengerTemplate() {
        if (passengerTemplate_) return *passengerTemplate_;
        auto& object = engine::createObject("PassengerTemplate");
        object.addComponent<PassengerOrvellan::Agents::Agent>();
        for (int i = 0; i < 12; ++i) {
            auto& skin = engine::createObject(std::to_string(i), &object);
            skin.addComponent<engine::Shape>().kind = engine::ShapeKind::Ball;
        }
        object.setActive(false);
        passengerTemplate_ = &object;
        return object;
    }

    // A stopping vehicle; with passengers, its own spawn point lets them off.
    engine::SceneObject& vehicleTemplate(const std::string& name, bool carriesPassengers, float stopTime = 3.0f) {
        auto& object = engine::createObject(name);
        auto& agent = object.addComponent<PassengerOrvellan::Agents::TransportAgent>();
        agent.maxSpeed = 20.0f;
        agent.accelerationAdd = 20.0f;
        agent.accelerationSub = 40.0f;
        agent.stopTime = stopTime;
        for (int i = 0; i < 10; ++i) engine::createObject(std::to_string(i), &object).addComponent<engine::Shape>();
        if (carriesPassengers) {
            auto& door = engine::createObject("Door", &object).addComponent<InitialSpawnPoint>();
            door.id = InitialSpawnPoint::kPassengers;
            door.spawnInterval = 0.5f;
            door.isSpawning = false;
            door.Templates = {&passengerTemplate()};
        }
        object.setActive(false);
        return object;
    }

    // A spawn point standing on a node (the node becomes its start).
    InitialSpawnPoint& spawnAt(Node& at, int kind, std::vector<engine::ObjectRef> templates, float interval = 1.0f,
                               int maxNum = -1) {
        auto& object = engine::createObject(at.sceneObject().name() + "Spawn", &at.sceneObject());
        auto& spawn = object.addComponent<InitialSpawnPoint>();
        spawn.id = kind;
        spawn.spawnInterval = interval;
        spawn.spawnMaxNum = maxNum;
        spawn.Templates = std::move(templates);
        return spawn;
    }

    // A counter serving at a node, on an object of its own.
    Counter& counterFor(Node& service, float billTime, int earn, engine::SceneObject* parent = nullptr) {
        auto& object = engine::createObject(service.sceneObject().name() + "Counter", parent ? parent : hall);
        auto& counter = object.addComponent<Counter>();
        counter.passengerNode = &service;
        counter.billTime = billTime;
        counter.earnMoney = PassengerOrvellan::BigInteger(earn);
        counter.isFacility = true;
        counter.facilityOrBuildingId = 2;
        return counter;
    }

    // Loads tests/data/scenes/station/<name>.json, a small station in the scene
    // format, and builds its graph.
    std::vector<engine::SceneObject*> loadFixture(const std::string& name) {
        // The file brings its own "Environment": the one made for code-built stations steps aside.
        environment->setName("CodeEnvironment");
        auto roots = engine().scenes().loadText(fixtureText(name), "station/" + name + ".json");
        environment = engine::findObject("Environment");
        build();
        return roots;
    }
    static std::string fixtureText(const std::string& name) {
        std::ifstream in(std::string(STATION_TEST_DATA) + "/scenes/station/" + name + ".json");
        EXPECT_TRUE(in) << "no fixture " << name;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The object of that name in the scene.
    static engine::SceneObject& named(std::string_view name) {
        engine::SceneObject* object = engine::findObject(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    AgentManager& build() {
        std::vector<Node*> authored = environment->getComponentsInChildren<Node>(true);
        manager = &engine::createObject("AgentManager").addComponent<AgentManager>();
        for (Node* n : authored) logic_[n] = manager->GetVirtualNode(*n);
        return *manager;
    }
    VirtualNode& logic(const Node& n) const { return *logic_.at(&n); }

    void frames(int n, float seconds = kStep) {
        for (int i = 0; i < n; ++i) engine().frame(seconds);
    }
    // Runs frames until the condition holds or the game seconds run out; true when it held.
    template <class Condition>
    bool runUntil(Condition done, float seconds, float step = kStep) {
        for (float t = 0.0f; t < seconds; t += step) {
            if (done()) return true;
            engine().frame(step);
        }
        return done();
    }

    int passengers() const { return static_cast<int>(manager->passagerEntities.size()); }
    int vehicles() const { return static_cast<int>(manager->transportEntities.size()); }

    GameManager* game = nullptr;
    engine::SceneObject* environment = nullptr;
    engine::SceneObject* hall = nullptr;
    AgentManager* manager = nullptr;

private:
    void setUpStation() {
        passengerTemplate_ = nullptr;
        manager = nullptr;
        logic_.clear();
        game = &engine::createObject("GameManager").addComponent<GameManager>();
        environment = &engine::createObject("Environment");
        hall = &engine::createObject("Hall", environment);
        PassengerOrvellan::registerSimulationComponents(engine().components());
        PassengerOrvellan::registerStationComponents(engine().components());
        // No tutorial: every test starts past the guide.
        domain().guideStepId = -1;
        EXPECT_EQ(GameManager::instance(), game);
    }

    engine::SceneObject* passengerTemplate_ = nullptr;
    std::map<const Node*, VirtualNode*> logic_;
};

}  // namespace stationtest
