// The agent manager: building the graph from the authored nodes, ids,
// hidden nodes joining after UpdateNode, node activity, deferred removal.
#include <gtest/gtest.h>

#include <functional>

#include "SimulationFixture.h"
#include "simulation/NodeGraphClient.h"
#include "simulation/VirtualFixedNodeSelector.h"
#include "simulation/VirtualMinimunTargetedAgentsNodeSelector.h"
#include "simulation/VirtualRandomNodeSelector.h"

using namespace simtest;
using PassengerOrvellan::NodeGraphClient;

namespace {

// Stands in for a spawn point or counter: records what the manager tells it.
struct Client : engine::Component, NodeGraphClient {
    // The role is fixed at construction, so one class can stand in for a counter in one test and a
    // spawn point in another.
    explicit Client(Role role) : role(role) {}
    Role role;
    // A count rather than a flag, so a test can tell one call from a repeated one.
    int inits = 0;
    // Stays null until the manager hands over a logic node, which lets a test check that nothing
    // was handed over too early.
    VirtualNode* start = nullptr;
    Role GraphRole() const override { return role; }
    void InitWithGraph(AgentManager&) override { ++inits; }
    void SetStartVirtualNode(VirtualNode& node) override { start = &node; }
};

// Derives straight from the selector base, so it is none of the fixed, random or minimum kinds the
// other tests use.
struct OddSelector : Node::NodeSelectorBase {};

// A spawn point as a scene file names it.
struct SpawnStandIn : Client {
    // Supplies the role itself because a component registered by type name is created without
    // arguments, which Client alone does not allow.
    SpawnStandIn() : Client(Role::SpawnPoint) {}
};

class Manager : public SimulationTest {};

}  // namespace

// The hundred nodes take ids 0 to 99 during the build, so the first entry made afterwards gets
// 100. Passenger, vehicle and passenger then alternate to show that they draw on the same counter:
// 100, 101, 102.
TEST_F(Manager, OneCounterHandsOutIdsToNodesPassengersAndVehiclesInCreationOrder) {
    for (int i = 0; i < 100; ++i) node("N" + std::to_string(i), {.position = {float(i), 0, 0}, .breakLine = true});
    build();
    EXPECT_EQ(manager->nodeEntities.size(), 100u);
    EXPECT_EQ(manager->nodeEntities[99].id, 99);
    auto& p = manager->CreatePassager(engine::createObject("P"));
    auto& v = manager->CreateTransport(engine::createObject("V"), 103, nullptr, true);
    auto& q = manager->CreatePassager(engine::createObject("Q"));
    EXPECT_EQ(p.id, 100);
    EXPECT_EQ(v.id, 101);
    EXPECT_EQ(q.id, 102);
    // Id 101 went to the vehicle, so looking it up among the passengers finds nothing; likewise
    // 100 is a passenger and unknown among the nodes.
    EXPECT_EQ(manager->GetPassagerById(101), nullptr) << "each kind has its own map";
    EXPECT_EQ(manager->GetTransportById(101), &v);
    EXPECT_EQ(manager->GetNodeById(100), nullptr);
    // The two casts belong together: the first accepts any VirtualAgent, the second rules out the
    // more specific transport agent.
    EXPECT_NE(dynamic_cast<VirtualAgent*>(v.agent.get()), nullptr);
    EXPECT_EQ(dynamic_cast<VirtualTransportAgent*>(v.agent.get()), nullptr) << "no TransportAgent: a plain agent";
}

TEST_F(Manager, SelectorsAreCopiedByTheirExactKindAndStartAsTheNodeComponent) {
    // The helper passes timeToWait on to the selector it adds: as timeToWait for a fixed one, as
    // maxTimeToWait for a random one.
    Node& fixed = node("Fixed", {.timeToWait = 1.5f});
    Node& random = node("Random", {.selector = Kind::Random, .timeToWait = 3.0f});
    Node& minimum = node("Minimum", {.selector = Kind::Minimum});
    Node& off = node("Off", {});
    // Has to happen before build(), because the logic selector takes its starting state from the
    // component at that point.
    off.setEnabled(false);
    Node& sink = node("Sink", {.selector = Kind::Sink});
    // Kind::Sink makes the helper add no selector, so the OddSelector added next is the only one
    // on this object.
    Node& odd = node("Odd", {.selector = Kind::Sink});
    odd.sceneObject().addComponent<OddSelector>();
    build();
    using namespace PassengerOrvellan::VirtualNodeSelectors;
    auto* f = dynamic_cast<VirtualFixedNodeSelector*>(logic(fixed).virtualNodeSelectorBase.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->timeToWait, 1.5f);
    auto* r = dynamic_cast<VirtualRandomNodeSelector*>(logic(random).virtualNodeSelectorBase.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->maxTimeToWait, 3.0f);
    EXPECT_NE(dynamic_cast<VirtualMinimunTargetedAgentsNodeSelector*>(logic(minimum).virtualNodeSelectorBase.get()),
              nullptr);
    EXPECT_TRUE(f->enabled());
    ASSERT_NE(logic(off).virtualNodeSelectorBase, nullptr);
    EXPECT_FALSE(logic(off).virtualNodeSelectorBase->enabled()) << "a disabled Node starts its selector off";
    EXPECT_EQ(logic(sink).virtualNodeSelectorBase, nullptr);
    EXPECT_EQ(logic(odd).virtualNodeSelectorBase, nullptr) << "a selector of any other kind leaves a sink";
    // Both members refer to one selector object; m_NodeSelector is not a separate copy.
    EXPECT_EQ(logic(fixed).m_NodeSelector, logic(fixed).virtualNodeSelectorBase.get());
}

TEST_F(Manager, BuildingCopiesTheAuthoredNodesAndRemovesTheirObjects) {
    Node& a = node("A", {.agentCount = 2});
    Node& b = node("B", {.position = {0, 0, 3}, .breakLine = true});
    auto& outside = engine::createObject("Outside");  // not under Environment: never built
    // Linked from A below although the build never sees it. That link cannot be resolved: it is
    // reported under A's name and dropped, which leaves B as A's only linked node.
    auto& stray = outside.addComponent<Node>();
    a.weight = 2.5f;
    a.mayReach = false;
    a.inverseAgentForward = true;
    // Two values against the single link that survives: the list is copied whole and is not
    // trimmed to the resolved links.
    a.linkedNodeWeightOverrides = {0.5f, 7.0f};
    link(a, {&b, &stray});
    auto& counterNode = node("CounterSpot", {.position = {9, 0, 0}});
    auto& counter = counterNode.sceneObject().addComponent<Client>(NodeGraphClient::Role::Counter);
    // Capturing starts before build() because the messages checked below are written while the
    // graph is being built.
    engine::Log::Capture log;
    build();
    // A, B and CounterSpot make three; the stray node is not counted.
    EXPECT_TRUE(log.contains("nodes:3"));
    EXPECT_TRUE(log.containsError("linkedNode中缺失node====>A"));
    EXPECT_TRUE(log.contains("_hideNodes 数量:0"));
    EXPECT_TRUE(log.contains("Agent Init End."));
    EXPECT_EQ(counter.inits, 1);

    VirtualNode& la = logic(a);
    EXPECT_EQ(la.linkedNodes, (std::vector{&logic(b)}));
    EXPECT_EQ(la.weight, 2.5f);
    EXPECT_EQ(la.agentCount, 2);
    EXPECT_FALSE(la.mayReach);
    EXPECT_TRUE(la.inverseAgentForward);
    EXPECT_EQ(la.linkedNodeWeightOverrides, (std::vector{0.5f, 7.0f}));
    EXPECT_EQ(la.name, "A");
    EXPECT_EQ(la.position, glm::vec3(0, 0, 0));
    // A does not break the line and leads to B, which does, so A's line ends at B.
    EXPECT_EQ(la.m_TerminalNode, &logic(b));
    // Reads the authored component itself, so it must come before the frame that removes A's
    // object.
    EXPECT_EQ(a.VirtualNodeID(), la.m_Entity->id);

    // The refs are taken while both objects exist; afterwards they can be tested without touching
    // a destroyed object.
    auto aRef = a.sceneObject().ref();
    auto counterRef = counterNode.sceneObject().ref();
    frames(1);
    EXPECT_FALSE(aRef) << "a node's object is removed once copied";
    ASSERT_TRUE(counterRef) << "an object shared with a counter stays";
    EXPECT_FALSE(counterRef->getComponent<Node>()->enabled());
}

// Showing the shop and calling UpdateNode are separate steps. The first only makes the logic nodes
// active; the second copies their links, terminals, start node and area on the next frame. The
// test checks the state after each, then repeats the update and hides the shop again.
TEST_F(Manager, HiddenNodesJoinTheGraphAfterUpdateNodeOnceTheirObjectIsShown) {
    // Entry leads into a hidden Shop: Aisle, then Till, which shares its object
    // with a spawn point and has its area below it.
    engineNow().components().add<SpawnStandIn>("TestSpawnPoint");
    loadFixture("shop");
    Node &entry = named("Entry"), &aisle = named("Aisle"), &till = named("Till");
    auto& shop = *engineNow().scene().find("Shop", true);
    auto& spawn = *till.sceneObject().getComponent<Client>();
    auto& area = *engineNow().scene().find("TillArea", true);
    engine::Log::Capture log;
    build();
    // The two hidden nodes are Aisle and Till; Entry is visible and not counted.
    EXPECT_TRUE(log.contains("_hideNodes 数量:2"));
    VirtualAgent& shopper = passengerAt(logic(entry));
    frames(1);
    EXPECT_FALSE(logic(aisle).activeInHierarchy) << "its parent object is hidden";
    // Aisle is the way on from Entry, and while it is inactive the shopper is offered no node at
    // all.
    EXPECT_EQ(logic(entry).GetNextNode(shopper), nullptr);

    shop.setActive(true);
    frames(1);
    EXPECT_TRUE(logic(aisle).activeInHierarchy);
    EXPECT_TRUE(logic(aisle).linkedNodes.empty()) << "not copied before UpdateNode";
    EXPECT_EQ(spawn.start, nullptr);

    auto aisleRef = aisle.sceneObject().ref();
    auto tillRef = till.sceneObject().ref();
    manager->UpdateNode();
    frames(1);
    EXPECT_FALSE(manager->isUpdateNode);
    EXPECT_TRUE(manager->_hideNodes.empty());
    // Aisle's own object is gone by now. The lookup still works because it uses only the authored
    // node's address as a key and does not read the node.
    EXPECT_EQ(logic(aisle).linkedNodes, (std::vector{&logic(till)}));
    EXPECT_EQ(logic(aisle).m_TerminalNode, &logic(till)) << "initialised after the copy";
    EXPECT_EQ(spawn.start, &logic(till));
    EXPECT_TRUE(logic(till).areaMesh) << "the area found below the node";
    EXPECT_EQ(area.parent(), &shop) << "moved under the node's parent";
    EXPECT_FALSE(aisleRef);
    ASSERT_TRUE(tillRef) << "the spawn point keeps the object";
    EXPECT_FALSE(tillRef->getComponent<Node>()->enabled());

    // Drops the messages of the first update, so the check below sees only what the second one
    // writes.
    log.clear();
    manager->UpdateNode();
    frames(1);
    EXPECT_FALSE(log.contains("isRemoveNode:")) << "copied once";
    EXPECT_EQ(logic(entry).GetNextNode(shopper), &logic(aisle));

    shop.setActive(false);  // hidden again: out of the graph in the same frame
    frames(1);
    EXPECT_FALSE(logic(aisle).activeInHierarchy);
    EXPECT_EQ(logic(entry).GetNextNode(shopper), nullptr);
}

// A node is active while its parent object is there and active in the
// hierarchy and its own flag (a parking space's) is on: each change shows at
// the next tick, whether it comes from the scene or from the flag alone.
TEST_F(Manager, ANodeFollowsItsParentAndItsOwnFlagFromTheNextTick) {
    // Wing holds Bay and Bay holds Spot, so hiding Wing tests activity through the whole hierarchy
    // and not just the direct parent.
    auto& wing = engine::createObject("Wing", &hallObject());
    auto& bay = engine::createObject("Bay", &wing);
    Node& spot = node("Spot", {.breakLine = true}, &bay);
    // Sits directly under the hall, outside Wing, as the control that none of the steps should
    // affect.
    Node& other = node("Other", {.breakLine = true});
    build();
    VirtualNode& logicSpot = logic(spot);
    VirtualNode& logicOther = logic(other);
    frames(1);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool spotActive;
    };
    // The steps build on each other: each starts from the state the previous one left, so every
    // switch off is undone before the next cause is tried. Destroying the parent comes last
    // because it cannot be undone.
    const Step steps[] = {
        {"as built", [] {}, true},
        {"its own flag off, nothing in the scene changed", [&] { logicSpot.active = false; }, false},
        {"its own flag on again", [&] { logicSpot.active = true; }, true},
        {"the parent's parent hidden", [&] { wing.setActive(false); }, false},
        {"shown again", [&] { wing.setActive(true); }, true},
        {"the parent destroyed", [&] { engineNow().scene().destroyImmediate(&bay); }, false},
    };
    for (const auto& step : steps) {
        step.change();
        frames(1);
        EXPECT_EQ(logicSpot.activeInHierarchy, step.spotActive) << step.what;
        EXPECT_TRUE(logicOther.activeInHierarchy) << step.what << ": the other node is not touched";
    }
}

// Remove() takes the agent out of its node's queue at once, while its entry stays listed until the
// next tick. The node's id goes through the same list of pending removals and produces a log line.
TEST_F(Manager, RemovalIsDeferredToTheNextTickAndANodeIdIsOnlyLogged) {
    Node& spot = node("Spot", {.breakLine = true});
    build();
    // With the selector off the agent stays at the spot, so only the removal can empty the queue.
    logic(spot).virtualNodeSelectorBase->setEnabled(false);
    VirtualAgent& a = passengerAt(logic(spot));
    // Kept by value, because the agent and its entry are gone by the time the id is looked up
    // again.
    const int id = a.entity->id;
    frames(1);
    a.Remove();
    a.Remove();  // twice is once
    EXPECT_NE(manager->GetPassagerById(id), nullptr);
    EXPECT_TRUE(logic(spot).m_CurrentTargetedAgents.empty());
    engine::Log::Capture log;
    manager->RemoveEntityById(logic(spot).m_Entity->id);
    frames(1);
    EXPECT_EQ(manager->GetPassagerById(id), nullptr);
    EXPECT_TRUE(log.contains("删除了node？？？"));
    EXPECT_TRUE(manager->_removeIDs.empty());
}

// Here the manager has to do what Remove() otherwise does first; without it the spot's queue would
// go on listing an agent whose entry has been dropped.
TEST_F(Manager, AnEntryDroppedByIdAloneTakesItsAgentOutOfTheQueues) {
    Node& spot = node("Spot", {.breakLine = true});
    build();
    logic(spot).virtualNodeSelectorBase->setEnabled(false);
    VirtualAgent& a = passengerAt(logic(spot));
    // The survivor: a queue of two must shrink to exactly one, which an untouched or a fully
    // cleared queue would both fail.
    passengerAt(logic(spot));
    frames(1);
    manager->RemoveEntityById(a.entity->id);  // not through the agent's own Remove()
    frames(1);
    ASSERT_EQ(logic(spot).m_CurrentTargetedAgents.size(), 1u);
    frames(5);  // the one left ticks on among the queue's survivors only
    EXPECT_EQ(logic(spot).m_CurrentTargetedAgents.size(), 1u);
}
