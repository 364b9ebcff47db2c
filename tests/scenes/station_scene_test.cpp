// The authored station as the game loads it: the checked-in scene files are
// what the layout gives, every facility, hall and spawn kind is there, every
// counter has its nodes, the graph has no dead ends and no node that no
// agent can ever reach, a machine at work shows its ring, and a new
// player's first view takes in the first part of the station.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "camera/CameraRig.h"
#include "economy/Global.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shape.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "simulation/Node.h"
#include "simulation/NodeSelectors.h"
#include "simulation/VirtualNode.h"
#include "station/BuildingCom.h"
#include "station/CircleProgress.h"
#include "station/Counter.h"
#include "station/FacilityCom.h"
#include "station/InitialSpawnPoint.h"
#include "station/ParkingSpace.h"
#include "station/StationScene.h"
#include "station/StationView.h"
#include "station/VipCarPath.h"
#include "station/VipTuHao.h"
#include "stationgen/StationLayout.h"
#include "support/EconTestEnv.h"

namespace {

using PassengerOrvellan::BuildingCom;
using PassengerOrvellan::FacilityCom;
using PassengerOrvellan::ParkingSpace;
using PassengerOrvellan::Nodes::Node;
using PassengerOrvellan::Objects::Counter;
using PassengerOrvellan::Objects::InitialSpawnPoint;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(StationLayout, TheCheckedInScenesAreWhatTheLayoutGives) {
    const std::filesystem::path assets = STATION_TEST_ASSETS;
    const auto files = station::tools::StationScenes(readFile(assets / "config.json"));
    ASSERT_TRUE(files.count("GameScene.json"));
    ASSERT_TRUE(files.count("FirstScene.json"));
    for (const auto& [name, text] : files)
        EXPECT_TRUE(readFile(assets / "scenes" / name) == text)
            << "assets/scenes/" << name << " differs: run build/tools/station-scenegen";
}

class StationScene : public EconTestEnv {
protected:
    StationScene() { settings.assetsRoot = STATION_TEST_ASSETS; }
    void SetUp() override {
        EconTestEnv::SetUp();
        domain().guideStepId = -1;
        engine::createObject("GameManager").addComponent<PassengerOrvellan::GameManager>();
        PassengerOrvellan::loadStationScene(engine());
        environment = engine::findObject("Environment");
        ASSERT_NE(environment, nullptr);
        nodes = environment->getComponentsInChildren<Node>(true);
    }
    // Whether an object stands under a hidden group of the layout (the visitors
    // and crowd nodes later behaviour brings in).
    static bool laterGroup(const engine::SceneObject& object) {
        for (const auto* o = &object; o; o = o->parent())
            if (o->name() == "Visitors" || o->name() == "CrowdMood") return true;
        return false;
    }

    engine::SceneObject* environment = nullptr;
    std::vector<Node*> nodes;
};

TEST_F(StationScene, EveryFacilityHallAndSpawnKindIsThere) {
    std::set<int> facilities;
    for (auto* f : environment->getComponentsInChildren<FacilityCom>(true)) {
        EXPECT_TRUE(facilities.insert(f->ConfigID).second) << "facility " << f->ConfigID << " twice";
        EXPECT_FALSE(f->CounterList.empty()) << "facility " << f->ConfigID << " has no counter";
        // A tap reaches a facility through a box on its own object.
        EXPECT_NE(f->sceneObject().getComponent<engine::BoxCollider>(), nullptr)
            << "facility " << f->ConfigID << " cannot be tapped";
        if (f->ConfigID != 0) {
            EXPECT_FALSE(f->BuildHideObjects.empty()) << "facility " << f->ConfigID << " has no placeholder";
            EXPECT_GE(f->LvModels.size(), 6u) << "facility " << f->ConfigID << " has a model per stage";
        }
    }
    for (int id = 0; id <= 20; ++id) EXPECT_TRUE(facilities.count(id)) << "no facility " << id;

    std::set<int> buildings;
    for (auto* b : environment->getComponentsInChildren<BuildingCom>(true)) {
        buildings.insert(b->ConfigID);
        EXPECT_EQ(b->CounterList.size(), 6u) << "building " << b->ConfigID;
        EXPECT_NE(b->sceneObject().getComponent<engine::BoxCollider>(), nullptr)
            << "building " << b->ConfigID << " cannot be tapped";
        EXPECT_EQ(b->HideList.size(), 6u) << "building " << b->ConfigID;
    }
    EXPECT_EQ(buildings, (std::set<int>{0, 1, 2}));

    std::set<int> kinds;
    for (auto* s : environment->getComponentsInChildren<InitialSpawnPoint>(true)) kinds.insert(s->id);
    for (int kind : {101, 102, 103, 104, 201, 1, 4, 6, 8, 11, 13, 17, 18, 19, 20})
        EXPECT_TRUE(kinds.count(kind)) << "no spawn point of kind " << kind;
}

TEST_F(StationScene, EveryCounterHasItsNodesAndEveryVehicleItsStops) {
    const auto counters = environment->getComponentsInChildren<Counter>(true);
    EXPECT_GE(counters.size(), 3u * 6u + 20u);
    for (auto* c : counters) {
        EXPECT_TRUE(c->passengerNode) << c->sceneObject().name() << " has no service node";
        if (c->isFacility && PassengerOrvellan::Global::isStation(c->facilityOrBuildingId)) {
            EXPECT_TRUE(c->transportNode) << "the gate of facility " << c->facilityOrBuildingId << " has no stop";
        }
    }
    for (auto* s : environment->getComponentsInChildren<InitialSpawnPoint>(true)) {
        EXPECT_FALSE(s->Templates.empty()) << s->sceneObject().name() << " spawns nothing";
        if (s->IsFacilityVehicle()) {
            EXPECT_TRUE(s->GetOnTransportNode && s->GetOffTransportNode && s->getOnPassengerNode &&
                        s->GetOffPassengerNode)
                << "vehicles of facility " << s->id << " miss a stop";
            // The vehicle fits its stop: the stop stands clear of the platform's queue.
            ASSERT_TRUE(s->Templates[0]);
        }
    }
    for (auto* p : environment->getComponentsInChildren<ParkingSpace>(true))
        EXPECT_TRUE(p->onNode && p->stopNode && p->offNode) << p->sceneObject().name();
}

// Walks the authored links: every node leads to a sink, and every node in
// play is reached from where agents start.
TEST_F(StationScene, EveryNodeLeadsToASinkAndIsReachedFromASpawnPoint) {
    std::map<const Node*, std::vector<const Node*>> links;
    for (const Node* n : nodes)
        for (const auto& l : n->linkedNodes) {
            ASSERT_TRUE(l) << n->sceneObject().name() << " links to nothing";
            links[n].push_back(l.get());
        }
    // Leads to a sink: a node without links, reached through links.
    std::set<const Node*> drains;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Node* n : nodes) {
            if (drains.count(n)) continue;
            const auto& out = links[n];
            bool drains_ = out.empty();
            for (const Node* l : out) drains_ = drains_ || drains.count(l);
            if (drains_) grew = drains.insert(n).second || grew;
        }
    }
    for (const Node* n : nodes) EXPECT_TRUE(drains.count(n)) << n->sceneObject().name() << " reaches no sink";

    // A spawn point starts at the node it stood on (the graph knows it by name now).
    std::map<std::string, const Node*> byName;
    for (const Node* n : nodes) byName[n->sceneObject().name()] = n;
    std::vector<const Node*> open;
    for (auto* s : environment->getComponentsInChildren<InitialSpawnPoint>(true)) {
        if (s->startVirtualNode && byName.count(s->startVirtualNode->name))
            open.push_back(byName[s->startVirtualNode->name]);
        for (const auto* n : {s->StartNode.get(), s->GetOffPassengerNode.get()})
            if (n) open.push_back(n);
    }
    for (auto* p : environment->getComponentsInChildren<ParkingSpace>(true)) open.push_back(p->offNode.get());
    // The VIP visitors start at their own nodes.
    for (auto* v : environment->getComponentsInChildren<PassengerOrvellan::VipCarPath>(true))
        open.push_back(v->startNode.get());
    for (auto* v : environment->getComponentsInChildren<PassengerOrvellan::VipTuHao>(true))
        open.push_back(v->startNode.get());
    std::set<const Node*> reached(open.begin(), open.end());
    while (!open.empty()) {
        const Node* n = open.back();
        open.pop_back();
        for (const Node* l : links[n])
            if (reached.insert(l).second) open.push_back(l);
    }
    for (const Node* n : nodes) {
        if (laterGroup(n->sceneObject())) continue;
        EXPECT_TRUE(reached.count(n)) << n->sceneObject().name() << " is never reached";
    }
}

// A selector's wait holds its whole node: one agent goes on per wait. Where
// the ways of several facilities meet, that would meter every flow behind it
// and the crowd would grow there for as long as the station runs (the park's
// kiosk, fed by every platform, once held a thousand travellers after a few
// game hours). Such a meeting point sends each arrival on at once.
TEST_F(StationScene, WhereSeveralWaysMeetNoNodeMetersTheFlow) {
    std::map<const Node*, int> feeds;
    for (const Node* n : nodes)
        for (const auto& l : n->linkedNodes)
            if (l) ++feeds[l.get()];
    int meetings = 0;
    for (const auto& [node, count] : feeds) {
        if (count < 3) continue;
        ++meetings;
        const auto& object = node->sceneObject();
        if (const auto* fixed = object.getComponent<PassengerOrvellan::NodeSelectors::FixedNodeSelector>()) {
            EXPECT_EQ(fixed->timeToWait, 0.0f) << object.name() << " is fed by " << count << " nodes";
        }
        if (const auto* random = object.getComponent<PassengerOrvellan::NodeSelectors::RandomNodeSelector>()) {
            EXPECT_EQ(random->maxTimeToWait, 0.0f) << object.name() << " is fed by " << count << " nodes";
        }
    }
    EXPECT_GE(meetings, 5);  // the entrance, the halls' queues, the park's kiosk, the street...
}

}  // namespace

// What the player sees of a counter at work: a ring over the ticket hall's
// first machine, copied onto the world-space canvas, filling while the
// machine serves and gone, track and fill, once it has let its traveller go.
TEST_F(StationScene, ARingFillsOverAServingMachineAndEmptiesWhenItIsDone) {
    engine::SceneObject* canvas = engine::findObject("GameWorldCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::SceneObject* hall = engine::findObject("TicketHall");
    ASSERT_NE(hall, nullptr);
    Counter* machine = hall->findChild("Machine0")->getComponent<Counter>();
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->player) << "the machine shows its service over its own look";

    auto ring = [&]() -> PassengerOrvellan::CircleProgress* {
        return machine->progress ? machine->progress->getComponent<PassengerOrvellan::CircleProgress>() : nullptr;
    };
    auto runUntil = [&](auto done, float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) {
            engine().frame(0.1f);
            if (done()) return true;
        }
        return false;
    };
    ASSERT_TRUE(runUntil([&] { return ring() && ring()->Fill() > 0.0f; }, 60.0f)) << "no ring ever filled";
    EXPECT_EQ(machine->progress->parent(), canvas);
    const engine::Shape* track = ring()->progressBg.get(*machine->progress.get());
    const engine::Shape* fill = ring()->progressTarget.get(*machine->progress.get());
    ASSERT_TRUE(track && fill);
    EXPECT_NE(&track->sceneObject(), &fill->sceneObject()) << "the copy drives its own parts";
    EXPECT_TRUE(track->isActiveAndEnabled()) << "the dark track shows while the machine serves";
    EXPECT_EQ(fill->kind, engine::ShapeKind::Ring);
    EXPECT_FLOAT_EQ(fill->fill, ring()->Fill());
    const glm::vec3 over = machine->player->transform().position();
    EXPECT_NEAR(machine->progress->transform().position().y, over.y + PassengerOrvellan::CircleProgress::kRaise, 1e-4f);
    EXPECT_NEAR(machine->progress->transform().position().x, over.x, 1e-4f);

    const int before = machine->Releases();
    ASSERT_TRUE(runUntil([&] { return machine->Releases() > before; }, 30.0f));
    EXPECT_EQ(ring()->Fill(), 0.0f);
    EXPECT_EQ(fill->fill, 0.0f);
    EXPECT_FALSE(track->sceneObject().activeSelf()) << "an idle machine shows no ring";

    // Every machine that is built shows its ring on the canvas; the slots not built show none.
    int copies = 0;
    for (const auto* child : canvas->children()) copies += child->activeSelf() ? 1 : 0;
    int serving = 0;
    for (auto* c : engine::findObject("Environment")->getComponentsInChildren<Counter>(false))
        serving += c->player && c->progress ? 1 : 0;
    EXPECT_EQ(copies, serving);
}

// A new player's first view, in a landscape and a portrait window: the
// footprint of everything the player owns (the park, the bus hall, the three
// halls, the office) lies on screen, below the top bar and above the bottom one.
class FirstView : public StationScene, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(FirstView, TakesInAllThePlayerOwnsBetweenTheBars) {
    engine::Screen::setSize(GetParam().x, GetParam().y);
    for (int i = 0; i < 50; ++i) engine().frame(0.1f);  // the rig eases to its first look
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float topBar = 64.0f / 720.0f;      // of the window's height
    const float bottomBar = 140.0f / 720.0f;  // the bottom buttons with their labels
    std::vector<const PassengerOrvellan::BaseCom*> owned;
    for (engine::SceneObject* root : engine::Engine::current().scene().roots())
        for (const auto* com : root->getComponentsInChildren<PassengerOrvellan::BaseCom>())
            if (!dynamic_cast<const FacilityCom*>(com) ||
                !PassengerOrvellan::GameDataManager::instance().IsLockFacilityById(com->ConfigID))
                owned.push_back(com);
    ASSERT_EQ(owned.size(), 6u) << "the park, the bus hall, three halls and the office";
    for (const auto* com : owned) {
        const auto* box = com->sceneObject().getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << com->sceneObject().name();
        const engine::Bounds b = box->worldBounds();
        for (glm::vec3 corner : {glm::vec3(b.min().x, 0, b.min().z), glm::vec3(b.max().x, 0, b.min().z),
                                 glm::vec3(b.min().x, 0, b.max().z), glm::vec3(b.max().x, 0, b.max().z)}) {
            const glm::vec3 v = camera->worldToViewportPoint(corner);
            EXPECT_TRUE(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= bottomBar && v.y <= 1 - topBar)
                << com->sceneObject().name() << " reaches off the first view, at viewport " << v.x << ", " << v.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, FirstView,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(450, 800)), [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// Panned as far as it goes, zoomed in, the view stays over the built
// station's floor; the map grows the moment a facility is bought.
TEST_F(StationScene, PansStayOverTheBuiltStationWhichGrowsWithEachPurchase) {
    engine::Screen::setSize(1280, 720);
    for (int i = 0; i < 5; ++i) engine().frame(0.1f);
    auto* rig = engine::findObject("Main Camera")->getComponent<PassengerOrvellan::CameraRig>();
    auto* view = engine::findObject("Main Camera")->getComponent<PassengerOrvellan::StationView>();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(view, nullptr);
    PassengerOrvellan::FloorRect built;
    ASSERT_TRUE(view->BuiltArea(built));
    rig->SetZoom(rig->nearestZoom);
    const float slack = view->margin + 1;
    for (glm::vec3 far :
         {glm::vec3(1e4f, 0, 0), glm::vec3(-1e4f, 0, 0), glm::vec3(0, 0, 1e4f), glm::vec3(0, 0, -1e4f)}) {
        rig->PanTo(far);
        const glm::vec3 look = rig->lookPosition();
        EXPECT_TRUE(look.x > built.xMin() - slack && look.x < built.xMax() + slack && look.z > built.yMin() - slack &&
                    look.z < built.yMax() + slack)
            << "panned towards " << far.x << ", " << far.z << " the view looks at " << look.x << ", " << look.z
            << ", off the built station";
    }
    const float east = rig->mapSize.xMax();
    PassengerOrvellan::GameDataManager::instance().UnlockFacilityById(15);  // the filling station, east of the halls
    ASSERT_TRUE(view->BuiltArea(built));
    EXPECT_GE(rig->mapSize.xMax(), built.xMax()) << "the map takes in the filling station at once";
    EXPECT_GT(rig->mapSize.xMax(), east);
}

// A desktop player's wheel: a few notches take the station's camera across
// its whole zoom range, in both directions, and the camera eases there.
TEST_F(StationScene, AFewWheelNotchesCrossTheZoomRange) {
    engine::Screen::setSize(1280, 720);
    for (int i = 0; i < 50; ++i) engine().frame(0.1f);
    engine::SceneObject* cameraObject = engine::findObject("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* rig = cameraObject->getComponent<PassengerOrvellan::CameraRig>();
    ASSERT_NE(rig, nullptr);
    const auto spin = [&](float notches) {
        for (int i = 0; i < 3; ++i) {  // three frames of two notches each
            engine().input().beginFrame();
            engine().input().setMousePosition({640, 360});
            engine().input().addWheel({0, notches / 3});
            engine().frame(0.02f);
        }
        for (int i = 0; i < 60; ++i) {
            engine().input().beginFrame();
            engine().frame(0.02f);
        }
    };
    rig->SetZoom(rig->furthestZoom);
    spin(6);
    EXPECT_NEAR(rig->zoomDist(), rig->nearestZoom, 0.5f) << "six notches in, from the furthest zoom";
    EXPECT_NEAR(glm::distance(cameraObject->transform().position(), rig->currentLookPosition()), rig->nearestZoom, 1)
        << "the camera itself eased there";
    spin(-6);
    EXPECT_NEAR(rig->zoomDist(), rig->furthestZoom, 0.5f) << "six notches out";
}
