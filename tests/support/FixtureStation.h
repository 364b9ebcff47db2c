// A small whole station built in code, for the station run test and the
// station benchmark: a road with parking bays (the park, facility 0), walk-in
// passengers through the security hall (building 1, two machines), a judge
// sending them on to the burger shop (facility 2) or to the platform of the
// short-distance station (facility 1) whose vehicles let passengers off and
// board the waiting ones; car passengers who come back after their car has
// gone walk on into the station. Everything runs through the real components; the
// progress record gets the levels below.
//
// Header only (engine, simulation and station layers): the tests and the
// benchmarks include it alike.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/BoxCollider.h"
#include "engine/SceneObject.h"
#include "engine/Shape.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Agents.h"
#include "simulation/Node.h"
#include "simulation/NodeSelectors.h"
#include "station/BuildingCom.h"
#include "station/Counter.h"
#include "station/FacilityCom.h"
#include "station/InitialSpawnPoint.h"
#include "station/ParkingSpace.h"
#include "station/PathManager.h"
#include "util/PoolManager.h"
#include "util/Poolable.h"

namespace fixture {

// Lays out the station as scene objects with components on them and keeps plain pointers into that
// scene; it owns nothing and deletes nothing. The pointers stay null until build() has run, which
// needs a running engine. Credited() and Agents() then read the totals from the counters and the
// agent manager, so neither pointer set may be used once that engine has gone.
class FixtureStation {
public:
    using Node = PassengerOrvellan::Nodes::Node;
    using Counter = PassengerOrvellan::Objects::Counter;
    using Spawn = PassengerOrvellan::Objects::InitialSpawnPoint;

    PassengerOrvellan::GameManager* game = nullptr;
    PassengerOrvellan::AgentManager* manager = nullptr;
    PassengerOrvellan::PathManager* paths = nullptr;
    // Filled by counterOn in building order: the two security machines, the shop's till, the
    // boarding gate.
    std::vector<Counter*> counters;
    // In building order: the doors of the two parking bays, then the cars, the walk-ins and the
    // trains. The door inside the train template is not listed here.
    std::vector<Spawn*> spawns;

    // Builds the station in the running engine. The progress record is set
    // to a player some way in: the park, the shop and the station open.
    void build() {
        // The levels and locks are set first, so they are in place before the first station
        // component is created.
        setUpProgress();
        game = &engine::createObject("GameManager").addComponent<PassengerOrvellan::GameManager>();
        environment_ = &engine::createObject("Environment");
        // Has to come before the pool and the make steps below, which use the passenger, car and
        // train templates through pointers that are null until now.
        makeTemplates();
        // Agents' objects are recycled: a spawn takes a pooled copy, a removal gives it back.
        engine::createObject("PoolManager")
            .addComponent<Core::Utilities::PoolManager>(std::vector<engine::ComponentRef<Core::Utilities::Poolable>>{
                passenger_->getComponent<Core::Utilities::Poolable>(), car_->getComponent<Core::Utilities::Poolable>(),
                train_->getComponent<Core::Utilities::Poolable>()});
        // These three keep their order: the park leaves stroll_ and the hall leaves concourse_ for
        // makeConcourse, which links both.
        makeRoadAndPark();
        makeSecurityHall();
        makeConcourse();
        manager = &engine::createObject("AgentManager").addComponent<PassengerOrvellan::AgentManager>();
        paths = &engine::createObject("PathManager").addComponent<PassengerOrvellan::PathManager>();
        // Has to follow makeConcourse, which sets judge_. The entries 2 and 1 stand in the order
        // of the judge's links: the shop queue (ConfigID 2) first, the platform queue (ConfigID 1)
        // second. Reordering one list means reordering the other.
        paths->judgeConditions = {{judge_, {{{2}}, {{1}}}}};
    }

    // Every amount the counters credited.
    PassengerOrvellan::BigInteger Credited() const {
        // Starts from a default BigInteger, which is also the result when no counter has been
        // made.
        PassengerOrvellan::BigInteger sum;
        for (const Counter* c : counters) sum = sum + c->Credited();
        return sum;
    }
    int Agents() const {
        // Passengers and vehicles together. It reads through manager, so it can be called only
        // after build().
        return static_cast<int>(manager->passagerEntities.size() + manager->transportEntities.size());
    }

private:
    static void setUpProgress() {
        auto& gdm = PassengerOrvellan::GameDataManager::instance();
        auto& d = gdm.Domain();
        d.guideStepId = -1;  // past the tutorial
        // Each tuple is the facility's id and its three levels: {0, 8, 6, 6} unlocks facility 0
        // with levels 8, 6 and 6. The pointer from the lookup is used at once, so the loaded
        // content must have the ids 0, 1 and 2.
        for (const auto& [id, l1, l2, l3] : {std::tuple{0, 8, 6, 6}, std::tuple{1, 5, 4, 4}, std::tuple{2, 6, 4, 4}}) {
            auto* f = gdm.GetFacilityById(id);
            f->isLock = false;
            f->level_1 = l1;
            f->level_2 = l2;
            f->level_3 = l3;
        }
        // Two entries, as many as the machines makeSecurityHall puts into the hall's CounterList.
        // Keep the two in step when adding a machine.
        gdm.GetBuildingDomainById(1)->childrenlevels = {3, 2};
    }

    // Makes a scene object with a Node on it. The selector argument decides how agents are sent
    // on: 1 adds a FixedNodeSelector, 2 a RandomNodeSelector, and another value adds none. The
    // callers pass 0 for nodes that end a path, and for the lane, which gets a selector of its
    // own.
    Node& node(const std::string& name, glm::vec3 at, engine::SceneObject* parent, int selector = 1) {
        auto& object = engine::createObject(name, parent);
        object.transform().setPosition(at);
        auto& n = object.addComponent<Node>();
        n.breakLine = true;
        if (selector == 1) object.addComponent<PassengerOrvellan::NodeSelectors::FixedNodeSelector>();
        if (selector == 2) object.addComponent<PassengerOrvellan::NodeSelectors::RandomNodeSelector>();
        return n;
    }
    // Appends to the links already there, so repeated calls on one node add up and their order is
    // kept. The stroll node, for example, ends with On0, On1 and then the concourse.
    static void link(Node& from, std::initializer_list<Node*> to) {
        for (Node* n : to) from.linkedNodes.emplace_back(n);
    }
    // Puts the spawner on a child object named after its node, such as "RoadInSpawn", and notes it
    // in spawns. The reference returned lets the caller set what only some spawners need, as the
    // trains do with their platform nodes.
    Spawn& spawnOn(Node& at, int kind, engine::SceneObject& templ, float interval, int maxNum = -1) {
        auto& s = engine::createObject(at.sceneObject().name() + "Spawn", &at.sceneObject()).addComponent<Spawn>();
        s.id = kind;
        s.spawnInterval = interval;
        s.spawnMaxNum = maxNum;
        s.Templates = {&templ};
        spawns.push_back(&s);
        return s;
    }
    // The counter sits on a child of the given parent, while the node it serves is set separately.
    // Each caller also puts that parent into the CounterList of its building or facility. Counters
    // made in another way would be missing from Credited().
    Counter& counterOn(Node& service, engine::SceneObject& parent) {
        auto& c = engine::createObject(service.sceneObject().name() + "Counter", &parent).addComponent<Counter>();
        c.passengerNode = &service;
        counters.push_back(&c);
        return c;
    }

    void makeTemplates() {
        passenger_ = &engine::createObject("PassengerTemplate");
        passenger_->addComponent<PassengerOrvellan::Agents::Agent>();
        passenger_->addComponent<Core::Utilities::Poolable>(60);
        passenger_->addComponent<engine::BoxCollider>().size = {0.5f, 1.7f, 0.5f};
        // The children are named by their number, "0" to "11" here and "0" to "9" for the
        // vehicles.
        for (int i = 0; i < 12; ++i)
            engine::createObject(std::to_string(i), passenger_).addComponent<engine::Shape>().kind =
                engine::ShapeKind::Ball;
        // Switched off once it is complete, as the other two templates are, so that the template
        // itself takes no part in the run.
        passenger_->setActive(false);

        car_ = &engine::createObject("CarTemplate");
        auto& drive = car_->addComponent<PassengerOrvellan::Agents::TransportAgent>();
        drive.maxSpeed = 12.0f;
        car_->addComponent<Core::Utilities::Poolable>(8);
        car_->addComponent<engine::BoxCollider>().size = {2, 1.5f, 4};
        for (int i = 0; i < 10; ++i) engine::createObject(std::to_string(i), car_).addComponent<engine::Shape>();
        car_->setActive(false);

        train_ = &engine::createObject("TrainTemplate");
        auto& run = train_->addComponent<PassengerOrvellan::Agents::TransportAgent>();
        run.maxSpeed = 15.0f;
        run.accelerationSub = 20.0f;
        train_->addComponent<Core::Utilities::Poolable>(2);
        train_->addComponent<engine::BoxCollider>().size = {3, 3, 12};
        for (int i = 0; i < 10; ++i) engine::createObject(std::to_string(i), train_).addComponent<engine::Shape>();
        // The door is a child of the template, so it belongs to the train that is copied. It
        // starts with isSpawning off, unlike the other spawners, which leave that field as it is.
        auto& door = engine::createObject("Door", train_).addComponent<Spawn>();
        door.id = Spawn::kPassengers;
        door.spawnInterval = 0.4f;
        door.isSpawning = false;
        door.Templates = {passenger_};
        train_->setActive(false);
    }

    // The road passes two bays of the park; car passengers stroll in the park and come back.
    void makeRoadAndPark() {
        auto& parkObject = engine::createObject("Park", environment_);
        auto& park = parkObject.addComponent<PassengerOrvellan::FacilityCom>();
        park.ConfigID = 0;
        Node& roadIn = node("RoadIn", {-40, 0, -20}, &parkObject);
        // Selector 0, because the next line adds the lane's own selector; with the default there
        // would be two on one object.
        Node& lane = node("Lane", {-10, 0, -20}, &parkObject, 0);
        lane.sceneObject().addComponent<PassengerOrvellan::NodeSelectors::MinimunTargetedAgentsNodeSelector>();
        Node& roadOut = node("RoadOut", {40, 0, -20}, &parkObject, 0);
        link(roadIn, {&lane});
        Node& stroll = node("Stroll", {0, 0, -8}, &parkObject);
        // Kept for makeConcourse, as the concourse that strollers may go on to does not exist yet.
        stroll_ = &stroll;
        // Works only because node() gave the stroll its default FixedNodeSelector; passing another
        // selector above would leave nothing to find here.
        stroll.sceneObject().getComponent<PassengerOrvellan::NodeSelectors::FixedNodeSelector>()->timeToWait = 4.0f;
        for (int i = 0; i < 2; ++i) {
            // Bay 0 lies at x = -4 and bay 1 at -4 + 8 = 4. Their on nodes stand one unit further,
            // at -3 and 5.
            const float x = -4.0f + 8.0f * static_cast<float>(i);
            Node& bay = node("Bay" + std::to_string(i), {x, 0, -16}, &parkObject);
            bay.agentCount = 1;
            Node& off = node("Off" + std::to_string(i), {x, 0, -13}, &parkObject);
            Node& on = node("On" + std::to_string(i), {x + 1, 0, -13}, &parkObject, 0);
            // A car's way is road, lane, one of the bays, road out. Its passengers take a separate
            // way: off node, stroll, on node. The ParkingSpace below is what ties the two
            // together.
            link(lane, {&bay});
            link(bay, {&roadOut});
            link(off, {&stroll});
            link(stroll, {&on});
            auto& bayObject = engine::createObject("ParkingBay" + std::to_string(i), &parkObject);
            auto& space = bayObject.addComponent<PassengerOrvellan::ParkingSpace>();
            space.onNode = &on;
            space.stopNode = &bay;
            space.offNode = &off;
            // Made by hand instead of with spawnOn, since it has to sit on the same object as the
            // ParkingSpace. It therefore has to be added to spawns here, and its maximum is 0
            // where spawnOn would give -1.
            auto& door = bayObject.addComponent<Spawn>();
            door.id = Spawn::kPassengers;
            door.spawnInterval = 0.5f;
            door.spawnMaxNum = 0;
            door.Templates = {passenger_};
            spawns.push_back(&door);
        }
        spawnOn(roadIn, Spawn::kParkingCar, *car_, 1.0f);
    }

    // Walk-in passengers queue at two machines of the security hall.
    void makeSecurityHall() {
        auto& hallObject = engine::createObject("SecurityHall", environment_);
        auto& hall = hallObject.addComponent<PassengerOrvellan::BuildingCom>();
        hall.ConfigID = 1;
        // Selector 2 picks at random among the links, which spreads the walk-ins over both
        // machines.
        Node& gate = node("StreetGate", {0, 0, 20}, &hallObject, 2);
        spawnOn(gate, Spawn::kWalkIn, *passenger_, 1.0f);
        // Made before the loop because both checks link to it. Its parent is the environment and
        // not the hall, since strollers from the park come through it too.
        concourse_ = &node("Concourse", {0, 0, 0}, environment_);
        for (int i = 0; i < 2; ++i) {
            auto& machine = engine::createObject("Machine" + std::to_string(i), &hallObject);
            // The machines stand at x = -3 and x = -3 + 6 = 3.
            Node& check = node("Check" + std::to_string(i), {-3.0f + 6.0f * static_cast<float>(i), 0, 12}, &machine);
            link(gate, {&check});
            link(check, {concourse_});
            counterOn(check, machine);
            hall.CounterList.emplace_back(&machine);
        }
    }

    // From the concourse the balancer sends passengers to the shop or the platform.
    void makeConcourse() {
        judge_ = &node("Judge", {0, 0, -2}, environment_, 2);
        link(*concourse_, {judge_});
        // Strollers whose car has gone (the bay's on node closed) walk on into the station.
        link(*stroll_, {concourse_});
        // One weight for each of the two links made at the end of this method; equal values favour
        // neither the shop nor the platform.
        judge_->linkedNodeWeightOverrides = {1.0f, 1.0f};

        auto& shopObject = engine::createObject("BurgerShop", environment_);
        auto& shop = shopObject.addComponent<PassengerOrvellan::FacilityCom>();
        shop.ConfigID = 2;
        Node& shopQueue = node("ShopQueue", {-12, 0, -2}, &shopObject);
        auto& tillObject = engine::createObject("Till", &shopObject);
        Node& till = node("TillPlace", {-16, 0, -2}, &tillObject);
        Node& shopOut = node("ShopOut", {-24, 0, 4}, &shopObject, 0);
        link(shopQueue, {&till});
        link(till, {&shopOut});
        counterOn(till, tillObject);
        shop.CounterList = {&tillObject};

        auto& stationObject = engine::createObject("Station", environment_);
        auto& station = stationObject.addComponent<PassengerOrvellan::FacilityCom>();
        station.ConfigID = 1;
        Node& platformQueue = node("PlatformQueue", {12, 0, -2}, &stationObject);
        auto& gateObject = engine::createObject("TicketGate", &stationObject);
        Node& boardGate = node("BoardGate", {16, 0, -2}, &gateObject);
        // Passengers who have passed the gate end their walk here, and the trains below take them
        // from this node.
        Node& onBoard = node("OnBoard", {16, 0, 4}, &stationObject, 0);
        Node& alight = node("Alight", {20, 0, 2}, &stationObject);
        Node& exit = node("StationExit", {24, 0, -6}, &stationObject, 0);
        link(platformQueue, {&boardGate});
        link(boardGate, {&onBoard});
        link(alight, {&exit});
        Node& trackIn = node("TrackIn", {16, 0, 40}, &stationObject);
        Node& platform = node("Platform", {16, 0, 6}, &stationObject);
        Node& trackOut = node("TrackOut", {16, 0, -40}, &stationObject, 0);
        link(trackIn, {&platform});
        link(platform, {&trackOut});
        Counter& gate = counterOn(boardGate, gateObject);
        // Ties the gate's counter to the place where the trains stop; the counters of the hall and
        // the shop have no such node.
        gate.transportNode = &platform;
        station.CounterList = {&gateObject};
        Spawn& trains = spawnOn(trackIn, 1, *train_, 1.0f);
        // One stop serves for both getting on and getting off. Only the passengers' nodes differ:
        // they board from OnBoard and step out at Alight, which leads to the exit and so keeps
        // them away from the gate.
        trains.GetOnTransportNode = &platform;
        trains.GetOffTransportNode = &platform;
        trains.getOnPassengerNode = &onBoard;
        trains.GetOffPassengerNode = &alight;

        // The shop has to stay first, because judgeConditions in build() lists its entries in this
        // order.
        link(*judge_, {&shopQueue, &platformQueue});
    }

    engine::SceneObject* environment_ = nullptr;
    engine::SceneObject* passenger_ = nullptr;
    engine::SceneObject* car_ = nullptr;
    engine::SceneObject* train_ = nullptr;
    Node* concourse_ = nullptr;
    Node* stroll_ = nullptr;
    Node* judge_ = nullptr;
};

}  // namespace fixture
