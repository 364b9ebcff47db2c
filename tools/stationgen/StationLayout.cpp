// The station's layout, on the floor plane (x east, z north, metres):
//
//   z 180  tracks, runways and quays come in from the north
//   z 52+  the ten transport facilities side by side, each with its stop
//   z 44   the platform judge sends travellers to the least busy facility
//   z 28   the ticket-check hall (building 2), six gates
//   z 10   the concourse judge: a shop first, or straight on to travel
//   z -2   the security-check hall (building 1), six machines
//   z -20  the ticket hall (building 0), six machines
//   z -36  the entrance, the coaches' drop-off stop
//   z -50  the road, west to east
//   z -74  the park (facility 0, rows of bays by level) and the filling station
//
// West of the halls the nine shops stand in a 3 by 3 block; east of them the
// office, and the stops and paths of the visitors and machines that come later
// (VIP car, rich visitor's plane, courier, garage, vending and ticket machines).
#include "stationgen/StationLayout.h"

#include "stationgen/AgentLooks.h"
#include "stationgen/SceneJson.h"

#include "economy/Global.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace station::tools {

namespace {

// ---- the palette ----
constexpr const char* kPaving = "#E4DFD3";
constexpr const char* kGrid = "#D8D2C4";
constexpr const char* kRoad = "#5B6068";
constexpr const char* kLaneMark = "#F4F1E8";
constexpr const char* kGrass = "#8CCB6B";
constexpr const char* kPlatformEdge = "#F2C94C";
constexpr const char* kBayLine = "#FFFFFF";
constexpr const char* kLocked = "#C9CED680";
constexpr const char* kHallWall = "#EDEFF2";
constexpr const char* kMachine = "#6B7785";
constexpr const char* kOffice = "#A7B4C2";
constexpr const char* kHallAccent = "#34C759";  // the halls' machines at work

struct Look {
    const char* wall;
    const char* accent;
};
Look lookOf(int facility) {
    switch (facility) {
        case 2:
            return {"#F29E4C", "#C77A2E"};  // burger
        case 3:
            return {"#4CC38A", "#2E9A66"};  // supermarket
        case 5:
            return {"#E86A92", "#BF4A70"};  // cake
        case 7:
            return {"#E2574C", "#B23A31"};  // snack
        case 9:
            return {"#C2459C", "#952F76"};  // arcade
        case 10:
            return {"#9B6BD3", "#7548AB"};  // fashion
        case 12:
            return {"#D4A72C", "#A8811A"};  // jewellery
        case 14:
            return {"#F2C14E", "#C79A2C"};  // pizza
        case 15:
            return {"#E2574C", "#FFFFFF"};  // filling station
        case 16:
            return {"#34495E", "#22313F"};  // duty-free
        default:
            return facility % 2 == 0 ? Look{"#2BB3A3", "#1E8A7D"} : Look{"#3E8ED0", "#2F6FA8"};
    }
}

// ---- building blocks ----
json patch(V size, const char* colour, int layer) {
    json s = shape("Patch", size, colour);
    s["layer"] = layer;
    s["castShadow"] = false;
    return s;
}
// A look object: one shape on an object of its own (nodes are dropped once the graph is built).
json solid(const std::string& name, V at, const char* kind, V size, const char* colour) {
    json o = object(name, at);
    component(o, shape(kind, size, colour, {0, size.y / 2, 0}));
    return o;
}
json floorPatch(const std::string& name, V at, V size, const char* colour, int layer) {
    json o = object(name, at);
    component(o, patch(size, colour, layer));
    return o;
}

enum class Pick { Sink, Fixed, Random, Least };

// A full coach (104) carries at most this many; it stands at the kerb until the last is off.
constexpr int kFullCoachMostLoad = 100;
constexpr float kCoachUnloadSeconds = kFullCoachMostLoad * kDoorInterval + 2.0f;

// The graph as authored: nodes by id; links, selector settings and objects
// standing on a node are recorded by id and put in place by finish(), once
// the whole tree is built (references into the tree would not survive it
// growing).
class Graph {
public:
    std::string node(json& parent, const std::string& id, V at, Pick pick, int capacity = 0) {
        json o = object(id, at);
        o["id"] = id;
        json n{{"kind", "Node"}, {"breakLine", true}};
        if (capacity > 0) n["agentCount"] = capacity;
        component(o, n);
        if (pick == Pick::Fixed) component(o, {{"kind", "FixedNodeSelector"}});
        if (pick == Pick::Random) component(o, {{"kind", "RandomNodeSelector"}});
        if (pick == Pick::Least) component(o, {{"kind", "MinimunTargetedAgentsNodeSelector"}});
        if (!nodes_.insert(id).second) throw std::logic_error("two nodes named " + id);
        add(parent, std::move(o));
        return id;
    }
    void link(const std::string& from, const std::vector<std::string>& to, bool weighted = false) {
        auto& n = edits_[from].node;
        for (const auto& id : to) {
            n["linkedNodes"].push_back(idRef(id));
            if (weighted) n["linkedNodeWeightOverrides"].push_back(1.0);
        }
    }
    // The weight of the node's last link so far.
    void weighLast(const std::string& node, float weight) {
        edits_[node].node["linkedNodeWeightOverrides"].back() = weight;
    }
    void select(const std::string& node, const std::string& field, float value) {
        edits_[node].selector[field] = value;
    }
    void standOn(const std::string& node, json child) { edits_[node].children.push_back(std::move(child)); }

    void finish(json& tree) const {
        if (tree.is_object()) {
            if (tree.contains("id")) {
                auto it = edits_.find(tree["id"].get<std::string>());
                if (it != edits_.end()) {
                    for (const auto& [k, v] : it->second.node.items()) tree["components"][0][k] = v;
                    for (const auto& [k, v] : it->second.selector.items()) tree["components"][1][k] = v;
                    for (const auto& c : it->second.children) tree["children"].push_back(c);
                }
            }
            if (tree.contains("children"))
                for (auto& c : tree["children"]) finish(c);
        } else if (tree.is_array()) {
            for (auto& c : tree) finish(c);
        }
    }
    const std::set<std::string>& nodes() const { return nodes_; }

private:
    struct Edit {
        json node = json::object();
        json selector = json::object();
        std::vector<json> children;
    };
    std::set<std::string> nodes_;
    std::map<std::string, Edit> edits_;
};

struct Facility {
    int id = 0;
    int stages = 1;
    bool station = false;
};

class Station {
public:
    explicit Station(std::vector<Facility> facilities) : facilities_(std::move(facilities)) {}

    json scene() {
        json env = object("Environment");
        env["id"] = "environment";
        add(env, ground());
        add(env, templates());
        add(env, roadAndPark());
        add(env, fillingStation());
        add(env, entrance());
        add(env, hall(0, "TicketHall", -20, "b1.entry"));
        add(env, hall(1, "SecurityHall", -2, "concourse"));
        add(env, concourse());
        add(env, hall(2, "TicketCheckHall", 28, "platforms"));
        add(env, platforms());
        add(env, office());
        add(env, adBus());
        add(env, vipVisitors());
        add(env, deliveries());
        add(env, machines());
        add(env, crowdMood());

        json paths = object("PathManager");
        json judges{{"kind", "PathManager"}, {"judgeNodes", json::array()}, {"judgeConditions", json::array()}};
        for (const auto& [node, branches] : judges_) {
            judges["judgeNodes"].push_back(idRef(node));
            json entry{{"Conditions", json::array()}};
            for (const auto& ids : branches) entry["Conditions"].push_back({{"facilityIds", ids}});
            judges["judgeConditions"].push_back(entry);
        }
        component(paths, judges);

        g_.finish(env);
        // The agent manager is not in the file: it builds the graph from
        // "Environment" when it is created, so the game adds it once the
        // scene's objects are in place (station/StationScene.cpp).
        return {{"objects", json::array({env, canvas_, camera(), zoomedAngle(), paths})}};
    }

    // The first scene: what the loading screens stand over.
    static json firstScene() {
        json root = object("LoadingGround");
        add(root, floorPatch("Paving", {}, {60, 0, 40}, kPaving, 0));
        add(root, floorPatch("Road", {0, 0, -8}, {60, 0, 7}, kRoad, 1));
        add(root, solid("StationFront", {0, 0, 6}, "Box", {24, 7, 10}, "#3E8ED0"));
        add(root, solid("StationRoof", {0, 7, 6}, "Roof", {26, 3, 11}, "#2F6FA8"));
        json cam = object("Main Camera", {0, 30, -34});
        cam["tag"] = "MainCamera";
        cam["rotation"] = vec({40, 0, 0});
        component(cam, {{"kind", "Camera"}, {"fieldOfView", 40.0}, {"nearClipPlane", 0.3}, {"farClipPlane", 500.0}});
        return {{"objects", json::array({root, cam})}};
    }

    const std::vector<Facility>& facilities() const { return facilities_; }

private:
    static constexpr float kRoadZ = -50;
    static constexpr float kStationsZ = 52;
    static constexpr float kCameraYaw = 20;
    static constexpr float kNearestZoom = 30, kFurthestZoom = 200;
    static constexpr int kBusHall = 1;
    static constexpr int kCoachStation = 6;
    static constexpr float kOverflowWeight = 0.001f;
    static constexpr int kCourierKind = 106;    // spawn kind of the courier vans
    static constexpr int kGarageCarKind = 107;  // spawn kind of the cars leaving the garage
    static constexpr std::array<const char*, 10> kTicketModels{"#3A86FF", "#2F6FA8", "#2BB3A3", "#1E8A7D", "#4CC38A",
                                                               "#9B6BD3", "#8E5CF7", "#C2459C", "#F29E4C", "#D4A72C"};
    std::vector<std::string> overflows_;

    json ground() {
        json g = object("Ground");
        add(g, floorPatch("Paving", {0, 0, 20}, {320, 0, 260}, kPaving, 0));
        add(g, floorPatch("Grass", {-77, 0, -80}, {100, 0, 48}, kGrass, 1));
        add(g, floorPatch("Road", {0, 0, kRoadZ}, {320, 0, 9}, kRoad, 1));
        for (int i = 0; i < 32; ++i)
            add(g, floorPatch("LaneMark" + std::to_string(i), {-155.0f + 10.0f * static_cast<float>(i), 0, kRoadZ},
                              {4, 0, 0.3f}, kLaneMark, 2));
        for (int i = 0; i < 9; ++i)
            add(g, floorPatch("GridLine" + std::to_string(i), {0, 0, -30.0f + 10.0f * static_cast<float>(i)},
                              {80, 0, 0.08f}, kGrid, 1));
        return g;
    }

    json templates() {
        json t = object("Templates");
        const auto instance = [&](const std::string& id, const std::string& prefab) {
            json o = object(id);
            o["id"] = id;
            o["prefab"] = prefab;
            o["active"] = false;
            add(t, o);
        };
        instance("passenger", "Passenger");
        instance("car", "Car");
        instance("coach104", "ArrivalCoach");
        instance("Car_vip", "VipCar");
        instance("TuHao", "TuHao");
        instance("deliveryvan", "DeliveryVan");
        for (const auto& f : facilities_)
            if (f.station) instance("vehicle" + std::to_string(f.id), vehicleOf(f.id).prefab);
        return t;
    }

    // The road carries parking cars (103) to the park's barrier, coaches full
    // of passengers (104) to the entrance and refuelling cars (201) to the pumps.
    json roadAndPark() {
        json park = object("Park");
        park["id"] = "facility0";
        const std::string in = g_.node(park, "road.in", {-160, 0, kRoadZ - 2}, Pick::Random);
        g_.link(in, {"park.barrier"});
        g_.node(park, "road.out", {160, 0, kRoadZ - 2}, Pick::Sink);
        json spawn = object("ParkingCars");
        component(spawn, {{"kind", "InitialSpawnPoint"},
                          {"id", 103},
                          {"spawnInterval", 4.0},
                          {"Templates", json::array({idRef("car")})}});
        g_.standOn(in, spawn);

        const std::string barrier = g_.node(park, "park.barrier", {-75, 0, kRoadZ - 6}, Pick::Fixed);
        g_.link(barrier, {"park.lane"});
        json gate = object("Barrier");
        component(gate, {{"kind", "Counter"}, {"passengerNode", idRef("park.barrier")}, {"billTime", 0.1}});
        add(park, gate);
        add(park, solid("BarrierArm", {-72, 0, kRoadZ - 6}, "Box", {0.3f, 1.2f, 4}, "#F2C94C"));

        const std::string lane = g_.node(park, "park.lane", {-75, 0, kRoadZ - 12}, Pick::Least);
        std::vector<std::string> bays;
        json rows = json::array();
        for (int row = 0; row < 4; ++row) {
            json r = object("ParkRow" + std::to_string(row));
            r["id"] = "park.row" + std::to_string(row);
            const float z = kRoadZ - 18 - 9.0f * static_cast<float>(row);
            for (int b = 0; b < 8; ++b) {
                const std::string n = std::to_string(row) + "." + std::to_string(b);
                const float x = -102 + 7.0f * static_cast<float>(b);
                add(r, floorPatch("BayMark" + n, {x, 0, z}, {2.6f, 0, 5.2f}, kBayLine, 2));
                add(r, floorPatch("BayFloor" + n, {x, 0, z}, {2.4f, 0, 5.0f}, kRoad, 3));
                const std::string stop = g_.node(r, "bay" + n, {x, 0, z}, Pick::Fixed, 1);
                g_.link(stop, {"park.exit"});
                const std::string off = g_.node(r, "bay" + n + ".off", {x + 1.6f, 0, z + 3}, Pick::Fixed);
                g_.link(off, {"entrance"});
                // One traveller at a time walks to a waiting car: the car leaves
                // with the first to reach it, and nobody is left walking to an empty bay.
                g_.node(r, "bay" + n + ".on", {x - 1.6f, 0, z + 3}, Pick::Sink, 1);
                json space = object("ParkingBay" + n, {x, 0, z});
                component(space, {{"kind", "ParkingSpace"},
                                  {"onNode", idRef("bay" + n + ".on")},
                                  {"stopNode", idRef("bay" + n)},
                                  {"offNode", idRef("bay" + n + ".off")}});
                component(space, {{"kind", "InitialSpawnPoint"},
                                  {"id", 102},
                                  {"spawnInterval", 0.6},
                                  {"spawnMaxNum", 0},
                                  {"Templates", json::array({idRef("passenger")})}});
                add(r, space);
                bays.push_back("bay" + n);
            }
            rows.push_back(idRef("park.row" + std::to_string(row)));
            add(park, r);
        }
        // Cars take the free bay nearest the entrance first (the lane picks the
        // first of the least sought): their passengers have the shortest walk in.
        std::vector<std::string> nearestFirst;
        for (int row = 0; row < 4; ++row)
            for (int b = 7; b >= 0; --b) nearestFirst.push_back(bays[static_cast<std::size_t>(row * 8 + b)]);
        g_.link(lane, nearestFirst);
        g_.link(lane, {"garage.coming"});  // the garage, once it opens, after the open-air bays
        const std::string exit = g_.node(park, "park.exit", {-40, 0, kRoadZ - 6}, Pick::Fixed);
        g_.link(exit, {"road.out"});
        // Car passengers go into the station; travellers who arrive walk to the
        // kiosk by the park and on to a car waiting for them. The kiosk sends
        // each on at once: a fixed selector's wait holds the whole node, one
        // traveller per wait, and the arrivals of a grown station (every
        // platform's, by the hundred a minute) would pile up there for good.
        const std::string stroll = g_.node(park, "park.stroll", {-110, 0, kRoadZ - 20}, Pick::Fixed);
        std::vector<std::string> ons;
        for (const auto& b : bays) ons.push_back(b + ".on");
        // The next car waiting, in turn; or off down the street on foot.
        ons.push_back("park.walkaway");
        g_.link(stroll, ons);
        g_.node(park, "park.walkaway", {-130, 0, kRoadZ - 20}, Pick::Sink);
        g_.node(park, "street", {150, 0, kRoadZ + 8}, Pick::Sink);
        add(park, solid("Kiosk", {-116, 0, kRoadZ - 20}, "Box", {4, 3, 4}, "#F29E4C"));
        add(park, solid("KioskRoof", {-116, 3, kRoadZ - 20}, "Roof", {5, 1.5f, 5}, "#C77A2E"));
        json ref0 = object("BarrierSign", {-78, 0, kRoadZ - 6});
        component(ref0, shape("Prism", {0.3f, 3, 0.3f}, "#FFFFFF", {0, 1.5f, 0}));
        add(park, ref0);
        json sign = object("ParkSign", {-78, 3.2f, kRoadZ - 6});
        component(sign, shape("Box", {2.4f, 1.2f, 0.2f}, "#3A86FF", {0, 0.6f, 0}));
        add(park, sign);
        // The stage model of a big park: a covered deck over the first rows.
        json deck = object("ParkDeck", {-77, 0, kRoadZ - 22});
        deck["id"] = "park.deck";
        component(deck, shape("Box", {60, 0.4f, 16}, "#A7B4C2", {0, 4.2f, 0}));
        for (int i = 0; i < 4; ++i) {
            json pillar = object("Pillar" + std::to_string(i), {-28.0f + 18.6f * static_cast<float>(i), 0, 7});
            component(pillar, shape("Prism", {0.6f, 4.2f, 0.6f}, "#6B7785", {0, 2.1f, 0}));
            add(deck, pillar);
        }
        add(park, deck);
        component(park, {{"kind", "FacilityCom"},
                         {"ConfigID", 0},
                         {"LvUpList", rows},
                         {"LvModels", json::array({idRef("park.deck")})},
                         {"CounterList", json::array({"./Barrier"})}});
        // A tap anywhere on the bays opens the park's page.
        component(
            park,
            {{"kind", "BoxCollider"}, {"center", vec({-77.5f, 0.5f, kRoadZ - 31.5f})}, {"size", vec({58, 1, 36})}});
        return park;
    }

    // Refuelling cars (201) turn off the road to the pumps of facility 15 and
    // are counted out by the monitor at its exit.
    json fillingStation() {
        const Facility* f = find(15);
        json fs = object("FillingStation");
        fs["id"] = "facility15";
        json built = object("Built");
        built["id"] = "facility15.built";
        const std::string in = g_.node(built, "fuel.road", {-150, 0, kRoadZ + 2}, Pick::Fixed);
        g_.link(in, {"fuel.lane"});
        json spawn = object("RefuellingCars");
        component(spawn, {{"kind", "InitialSpawnPoint"},
                          {"id", 201},
                          {"spawnInterval", 6.0},
                          {"Templates", json::array({idRef("car")})}});
        g_.standOn(in, spawn);
        const std::string lane = g_.node(built, "fuel.lane", {66, 0, kRoadZ - 8}, Pick::Least);
        std::vector<std::string> pumps;
        json counters = json::array();
        for (int i = 0; i < 4; ++i) {
            const std::string n = "fuel.pump" + std::to_string(i);
            const float x = 62 + 8.0f * static_cast<float>(i);
            json pump = object("Pump" + std::to_string(i));
            pump["id"] = n + ".counter";
            const std::string node = g_.node(pump, n, {x, 0, kRoadZ - 16}, Pick::Fixed, 1);
            g_.link(node, {"fuel.exit"});
            component(pump, {{"kind", "Counter"}, {"passengerNode", idRef(n)}, {"player", idRef(n + ".look")}});
            json look = solid("PumpLook", {x + 1.8f, 0, kRoadZ - 16}, "Box", {0.8f, 1.8f, 0.8f}, "#E2574C");
            look["id"] = n + ".look";
            add(pump, look);
            add(built, pump);
            counters.push_back(idRef(n + ".counter"));
            pumps.push_back(n);
        }
        g_.link(lane, pumps);
        const std::string exit = g_.node(built, "fuel.exit", {100, 0, kRoadZ - 8}, Pick::Fixed);
        g_.link(exit, {"road.out"});
        json monitor = object("RefuellingMonitor");
        component(monitor, {{"kind", "NodeMonitor"}, {"TargetNode", idRef("fuel.exit")}});
        add(built, monitor);
        add(built, floorPatch("Forecourt", {78, 0, kRoadZ - 16}, {44, 0, 18}, "#CFC8B8", 1));
        json models = stageModels(built, "facility15", *f, {78, 0, kRoadZ - 22}, {40, 5, 10});
        add(fs, built);
        add(fs, placeholder("facility15.locked", {78, 0, kRoadZ - 16}, {44, 18}));
        component(fs, withProgress({{"kind", "FacilityCom"},
                                    {"ConfigID", 15},
                                    {"LvModels", models},
                                    {"CounterList", counters},
                                    {"BuildShowObjects", shownWhenBuilt(15, "facility15.built")},
                                    {"BuildHideObjects", json::array({idRef("facility15.locked")})}},
                                   progressTemplate("f15", "#E2574C")));
        // A tap on the forecourt opens the filling station's page.
        component(fs, {{"kind", "BoxCollider"}, {"center", vec({78, 2.5f, kRoadZ - 16})}, {"size", vec({44, 5, 18})}});
        return fs;
    }

    json entrance() {
        json e = object("Entrance");
        const std::string gate = g_.node(e, "entrance", {0, 0, -36}, Pick::Random);
        std::vector<std::string> machines;
        for (int i = 0; i < 6; ++i) machines.push_back("b0.m" + std::to_string(i) + ".queue");
        g_.link(gate, machines);
        overflow(e, gate, "售票生气", "b0.overflow", {-8, 0, -33}, machines);
        json walkIns = object("WalkIns");
        component(walkIns, {{"kind", "InitialSpawnPoint"},
                            {"id", 101},
                            {"spawnInterval", 3.0},
                            {"Templates", json::array({idRef("passenger")})}});
        g_.standOn(gate, walkIns);
        // Coaches full of passengers (104) stop at the kerb and let them off
        // here, standing long enough for the biggest load to get off.
        const std::string kerb = g_.node(e, "dropoff.stop", {10, 0, kRoadZ + 3}, Pick::Fixed);
        g_.select(kerb, "timeToWait", kCoachUnloadSeconds);
        g_.link(kerb, {"road.out"});
        const std::string alight = g_.node(e, "dropoff.alight", {10, 0, -40}, Pick::Fixed);
        g_.link(alight, {"entrance"});
        add(e, floorPatch("Plaza", {0, 0, -38}, {40, 0, 8}, "#D9D2C2", 1));
        add(e, floorPatch("Kerb", {10, 0, kRoadZ + 4.8f}, {16, 0, 0.6f}, kPlatformEdge, 2));
        for (int side = -1; side <= 1; side += 2) {
            add(e, solid(side < 0 ? "GateWest" : "GateEast", {12.0f * static_cast<float>(side), 0, -34}, "Prism",
                         {1.2f, 6, 1.2f}, "#2F6FA8"));
        }
        add(e, solid("GateSign", {0, 6, -34}, "Box", {26, 1.6f, 0.6f}, "#3A86FF"));
        return e;
    }

    // A hall of six machine slots: a queue line before each machine, the
    // machine's counter, and a placeholder while the slot is not built.
    // The ticket hall's queues start at the entrance; the others have a door of their own.
    json hall(int building, const std::string& name, float z, const std::string& to) {
        const std::string b = "b" + std::to_string(building);
        json h = object(name);
        const V c{0, 0, z};
        h["id"] = b;
        add(h, floorPatch("Floor", c, {44, 0, 14}, "#D0D6DE", 1));
        add(h, solid("BackWall", c + V{0, 0, 7}, "Box", {44, 4, 0.5f}, kHallWall));
        add(h, solid("WestWall", c + V{-22, 0, 0}, "Box", {0.5f, 4, 14}, kHallWall));
        add(h, solid("EastWall", c + V{22, 0, 0}, "Box", {0.5f, 4, 14}, kHallWall));
        json counters = json::array(), placeholders = json::array();
        std::vector<std::string> queues;
        for (int i = 0; i < 6; ++i) queues.push_back(b + ".m" + std::to_string(i) + ".queue");
        if (building != 0) {
            const std::string entry = g_.node(h, b + ".entry", {0, 0, z - 10}, Pick::Random);
            g_.link(entry, queues);
            overflow(h, entry, building == 1 ? "安检生气" : "检票生气", b + ".overflow", c + V{-9, 0, -9}, queues);
        }
        for (int i = 0; i < 6; ++i) {
            const std::string m = b + ".m" + std::to_string(i);
            const float x = -17.5f + 7.0f * static_cast<float>(i);
            // The queue line belongs to its machine: a slot not built takes no queue.
            json machine = object("Machine" + std::to_string(i));
            machine["id"] = m + ".machine";
            g_.link(g_.node(machine, m + ".queue", {x, 0, z - 5}, Pick::Fixed, 6), {m});
            const std::string service = g_.node(machine, m, {x, 0, z + 1}, Pick::Fixed);
            g_.link(service, {to});
            component(machine, {{"kind", "Counter"},
                                {"passengerNode", idRef(m)},
                                {"isFacility", false},
                                {"facilityOrBuildingId", building},
                                {"facilityOrBuildingChildIdx", i},
                                {"player", idRef(m + ".look")}});
            json look = solid("Look", c + V{x + 1.2f, 0, 1}, "Box", {1.2f, 1.6f, 1.0f}, kMachine);
            look["id"] = m + ".look";
            add(machine, look);
            add(machine, floorPatch("QueueLine", c + V{x, 0, -3}, {0.8f, 0, 6}, "#B8C0C8", 2));
            add(h, machine);
            json slot = object("Placeholder" + std::to_string(i), c + V{x + 1.2f, 0, 1});
            slot["id"] = m + ".placeholder";
            component(slot, patch({2.4f, 0, 2.4f}, kLocked, 3));
            add(h, slot);
            counters.push_back(idRef(m + ".machine"));
            placeholders.push_back(idRef(m + ".placeholder"));
        }
        json com{
            {"kind", "BuildingCom"}, {"ConfigID", building}, {"CounterList", counters}, {"HideList", placeholders}};
        if (building == 2) {
            // Closed to the player until the train station is bought: the
            // floor greyed as a lot's and a padlock twice a lot's size.
            json locked = placeholder(b + ".locked", c, {44, 14});
            locked["children"][0]["scale"] = 2;
            add(h, locked);
            com["LockedLook"] = json::array({idRef(b + ".locked")});
        }
        component(h, withProgress(com, progressTemplate("halls", kHallAccent)));
        component(h, {{"kind", "BoxCollider"}, {"center", vec(c + V{0, 2, 0})}, {"size", vec({44, 4, 14})}});
        return h;
    }

    // After security: a shop first (each shop its own branch, judged by its
    // seats) or straight on to the ticket check.
    json concourse() {
        json c = object("Concourse");
        const std::string judge = g_.node(c, "concourse", {0, 0, 10}, Pick::Random);
        std::vector<std::string> branches;
        std::vector<std::vector<int>> conditions;
        int slot = 0;
        std::vector<int> stations;
        for (const auto& f : facilities_)
            if (f.station) stations.push_back(f.id);
        for (const auto& f : facilities_) {
            if (f.station || f.id == 0 || f.id == 15) continue;
            const float x = -55.0f - 34.0f * static_cast<float>(slot % 3);
            const float z = -20.0f + 25.0f * static_cast<float>(slot / 3);
            add(c, shop(f, {x, 0, z}));
            branches.push_back("f" + std::to_string(f.id) + ".door");
            conditions.push_back({f.id});
            ++slot;
        }
        branches.push_back("b2.entry");
        conditions.push_back(stations);
        g_.link(judge, branches, true);
        judges_.push_back({"concourse", conditions});
        // Where a crowd spills over when the halls are full: named for its mood.
        json mood = object("CrowdMood");
        mood["active"] = false;
        for (const auto& [name, x] :
             {std::pair{"overflow.calm", -8.0f}, {"overflow.busy", 0.0f}, {"overflow.crowded", 8.0f}}) {
            const std::string n = g_.node(mood, name, {x, 0, 14}, Pick::Fixed, 12);
            g_.link(n, {"b2.entry"});
        }
        add(c, mood);
        return c;
    }

    json shop(const Facility& f, V at) {
        const std::string id = "f" + std::to_string(f.id);
        const Look look = lookOf(f.id);
        json s = object("Shop" + std::to_string(f.id));
        s["id"] = "facility" + std::to_string(f.id);
        json built = object("Built");
        built["id"] = id + ".built";
        const std::string door = g_.node(built, id + ".door", {at.x + 14, 0, at.z}, Pick::Fixed, 8);
        g_.link(door, {id + ".till"});
        json till = object("Till");
        till["id"] = id + ".tillobj";
        const std::string service = g_.node(till, id + ".till", {at.x + 4, 0, at.z}, Pick::Fixed);
        g_.link(service, {id + ".out"});
        component(till, {{"kind", "Counter"}, {"passengerNode", idRef(id + ".till")}, {"player", idRef(id + ".desk")}});
        json desk = solid("Desk", at + V{2, 0, 0}, "Box", {1, 1.1f, 3}, look.accent);
        desk["id"] = id + ".desk";
        add(till, desk);
        add(built, till);
        const std::string out = g_.node(built, id + ".out", {at.x + 10, 0, at.z - 6}, Pick::Fixed);
        g_.link(out, {"b2.entry"});
        add(built, floorPatch("QueueLine", at + V{10, 0, 0}, {8, 0, 0.8f}, "#B8C0C8", 2));
        json models = stageModels(built, id, f, at, {18, 5, 14});
        json decorations = json::array();
        for (int d = 0; d < 3; ++d) {
            json deco = object("Planter" + std::to_string(d), at + V{-8.0f + 8.0f * static_cast<float>(d), 0, -9});
            deco["id"] = id + ".deco" + std::to_string(d);
            component(deco, shape("Prism", {1.2f, 1.0f, 1.2f}, kGrass, {0, 0.5f, 0}));
            add(built, deco);
            decorations.push_back(idRef(id + ".deco" + std::to_string(d)));
        }
        add(s, built);
        add(s, placeholder(id + ".locked", at, {20, 16}));
        component(s, withProgress({{"kind", "FacilityCom"},
                                   {"ConfigID", f.id},
                                   {"LvUpList", decorations},
                                   {"LvModels", models},
                                   {"CounterList", json::array({idRef(id + ".tillobj")})},
                                   {"BuildShowObjects", shownWhenBuilt(f.id, id + ".built")},
                                   {"BuildHideObjects", json::array({idRef(id + ".locked")})}},
                                  progressTemplate(id, look.accent)));
        component(s, {{"kind", "BoxCollider"}, {"center", vec(at + V{0, 2.5f, 0})}, {"size", vec({20, 5, 16})}});
        return s;
    }

    // One model per stage, each visibly more: a bigger footprint from the
    // start, a second storey from a third of the way, an awning from half way,
    // a sign on the roof in the last third.
    static json stageModels(json& parent, const std::string& id, const Facility& f, V at, V size) {
        const Look look = lookOf(f.id);
        json models = json::array();
        for (int s = 0; s < f.stages; ++s) {
            const float grow = 1.0f + 0.25f * static_cast<float>(s) / static_cast<float>(std::max(1, f.stages - 1));
            const V body{size.x * grow, size.y, size.z * grow};
            json m = object("Stage" + std::to_string(s), at);
            m["id"] = id + ".stage" + std::to_string(s);
            m["active"] = false;
            component(m, shape("Box", body, look.wall, {0, body.y / 2, 0}));
            json roof = object("Roof");
            float top = body.y;
            if (3 * s >= f.stages) {
                json storey = object("UpperStorey");
                component(storey, shape("Box", {body.x * 0.8f, body.y * 0.8f, body.z * 0.8f}, look.wall,
                                        {0, body.y + body.y * 0.4f, 0}));
                add(m, storey);
                top += body.y * 0.8f;
            }
            component(roof, shape("Roof", {body.x * 0.85f, 1.6f, body.z * 0.85f}, look.accent, {0, top, 0}));
            add(m, roof);
            if (2 * s >= f.stages) {
                json awning = object("Awning");
                component(awning, shape("Box", {body.x * 0.9f, 0.25f, 2.2f}, look.accent,
                                        {0, body.y * 0.7f, -body.z / 2 - 1.1f}));
                add(m, awning);
            }
            // The front, facing the concourse: a glass shopfront and a door.
            json front = object("Front");
            component(front, shape("Box", {body.x * 0.62f, 1.7f, 0.08f}, "#2E3A48",
                                   {-body.x * 0.12f, 0.9f, -body.z / 2 - 0.04f}));
            component(front, shape("Box", {1.6f, 2.4f, 0.08f}, "#F4F6F8", {body.x * 0.32f, 0, -body.z / 2 - 0.04f}));
            add(m, front);
            // One more flag before the front with every stage, so no two stages look alike.
            for (int i = 0; i < s; ++i) {
                const float across = s == 1 ? 0.0f : -0.45f + 0.9f * static_cast<float>(i) / static_cast<float>(s - 1);
                json flag = object("Flag" + std::to_string(i), {body.x * across, 0, -body.z / 2 - 2.9f});
                component(flag, shape("Prism", {0.25f, 5.5f, 0.25f}, "#E8ECF0", {0, 0, 0}));
                component(flag, shape("Box", {1.6f, 1.0f, 0.08f}, look.accent, {0.9f, 4.4f, 0}));
                add(m, flag);
            }
            if (3 * s >= 2 * f.stages) {
                json sign = object("Sign");
                component(sign, shape("Box", {body.x * 0.5f, 1.6f, 0.3f}, "#FFFFFF", {0, top + 2.4f, 0}));
                add(m, sign);
            }
            add(parent, m);
            models.push_back(idRef(id + ".stage" + std::to_string(s)));
        }
        return models;
    }

    static json placeholder(const std::string& id, V at, std::array<float, 2> size) {
        json p = object("Locked", at);
        p["id"] = id;
        component(p, patch({size[0], 0, size[1]}, kLocked, 3));
        // A padlock standing on the lot, big enough to read with the whole station in view.
        json lock = object("Padlock", {0, 0, 0});
        component(lock, shape("Box", {2.6f, 2.2f, 0.9f}, "#8C96A3", {0, 0.2f, 0}));
        json shackle = object("Shackle");
        for (float x : {-0.8f, 0.8f}) component(shackle, shape("Prism", {0.32f, 1.1f, 0.32f}, "#B8C0C8", {x, 2.4f, 0}));
        component(shackle, shape("Box", {1.92f, 0.32f, 0.32f}, "#B8C0C8", {0, 3.5f, 0}));
        add(lock, shackle);
        json keyhole = object("Keyhole");
        component(keyhole, shape("Box", {0.36f, 0.7f, 0.06f}, "#3B4250", {0, 0.8f, -0.48f}));
        add(lock, keyhole);
        add(p, lock);
        return p;
    }

    // The transport facilities side by side: travellers queue at the gate and
    // board the vehicle standing at the stop; arriving passengers get off on
    // the other side and leave.
    json platforms() {
        json p = object("Platforms");
        const std::string judge = g_.node(p, "platforms", {0, 0, 44}, Pick::Random);
        std::vector<std::string> branches;
        std::vector<std::vector<int>> conditions;
        int slot = 0;
        for (const auto& f : facilities_) {
            if (!f.station) continue;
            const float x = -117.0f + 26.0f * static_cast<float>(slot++);
            add(p, transport(f, x));
            branches.push_back("f" + std::to_string(f.id) + ".queue");
            conditions.push_back({f.id});
        }
        g_.link(judge, branches, true);
        judges_.push_back({"platforms", conditions});
        return p;
    }

    json transport(const Facility& f, float x) {
        const std::string id = "f" + std::to_string(f.id);
        const VehicleKind kind = vehicleOf(f.id);
        json t = object("Transport" + std::to_string(f.id));
        const V c{x, 0, kStationsZ + 10};
        t["id"] = "facility" + std::to_string(f.id);
        json built = object("Built");
        built["id"] = id + ".built";
        const float lane = x - 6, back = x + 6;
        const std::string queue = g_.node(built, id + ".queue", {x, 0, kStationsZ}, Pick::Fixed, 10);
        g_.link(queue, {id + ".gate"});
        if (f.id == kCoachStation) fullCoaches(built);
        json gate = object("Gate");
        gate["id"] = id + ".gateobj";
        const std::string service = g_.node(gate, id + ".gate", {x, 0, kStationsZ + 6}, Pick::Fixed);
        g_.link(service, {id + ".board"});
        component(
            gate,
            {{"kind", "Counter"}, {"passengerNode", idRef(id + ".gate")}, {"transportNode", idRef(id + ".stop")}});
        add(built, gate);
        g_.node(built, id + ".board", {lane + 2, 0, kStationsZ + 12}, Pick::Sink);
        const std::string alight = g_.node(built, id + ".alight", {lane + 2, 0, kStationsZ + 18}, Pick::Fixed);
        g_.link(alight, {id + ".exit"});
        // Half the arrivals walk to the park for a waiting car, half leave by the street.
        const std::string exit = g_.node(built, id + ".exit", {back + 4, 0, kStationsZ - 4}, Pick::Random);
        g_.link(exit, {"park.stroll", "street"}, true);
        g_.weighLast(exit, 1.0f);
        // Vehicles come down the long track to an approach a few seconds short
        // of the stop, and only from there head for the stop: one still out on
        // the track does not count as queued behind the vehicle standing at
        // the stop (which would cut its stop short), so each stands its stop
        // time. The stop takes every vehicle past the approach: one that comes
        // up while another stands queues behind it, and that one leaves at once.
        const float stopZ = kStationsZ + 14 + kind.size.z / 2;
        const std::string in = g_.node(built, id + ".track.in", {lane, 0, 190}, Pick::Fixed);
        g_.link(in, {id + ".approach"});
        const std::string approach = g_.node(built, id + ".approach", {lane, 0, stopZ + kind.size.z + 20}, Pick::Fixed);
        g_.link(approach, {id + ".stop"});
        const std::string stop = g_.node(built, id + ".stop", {lane, 0, stopZ}, Pick::Fixed);
        g_.link(stop, {id + ".turn"});
        const std::string turn = g_.node(built, id + ".turn", {back, 0, kStationsZ + 14}, Pick::Fixed);
        g_.link(turn, {id + ".track.out"});
        g_.node(built, id + ".track.out", {back, 0, 190}, Pick::Sink);
        json vehicles = object("Vehicles");
        component(vehicles, {{"kind", "InitialSpawnPoint"},
                             {"id", f.id},
                             {"spawnInterval", 20.0},
                             {"Templates", json::array({idRef("vehicle" + std::to_string(f.id))})},
                             {"GetOnTransportNode", idRef(id + ".stop")},
                             {"GetOffTransportNode", idRef(id + ".stop")},
                             {"getOnPassengerNode", idRef(id + ".board")},
                             {"GetOffPassengerNode", idRef(id + ".alight")}});
        g_.standOn(in, vehicles);
        if (f.id == kBusHall) firstArrivals(f, queue, approach);
        add(built, floorPatch("Track", c + V{-6, 0, 60}, {kind.size.x + 2, 0, 120}, laneColourOf(f.id), 1));
        add(built, floorPatch("ReturnTrack", c + V{6, 0, 60}, {kind.size.x + 2, 0, 120}, laneColourOf(f.id), 1));
        add(built, floorPatch("PlatformEdge", c + V{-6 + kind.size.x / 2 + 1.3f, 0, 8 + kind.size.z / 2}, {0.5f, 0, 24},
                              kPlatformEdge, 2));
        add(built, floorPatch("QueueLine", c + V{0, 0, -7}, {0.8f, 0, 8}, "#B8C0C8", 2));
        // The station building stands before the platform, clear of both tracks.
        json models = stageModels(built, id, f, c + V{0, 0, -18}, {10, 5, 8});
        add(t, built);
        add(t, placeholder(id + ".locked", c, {22, 24}));
        component(t, {{"kind", "FacilityCom"},
                      {"ConfigID", f.id},
                      {"LvModels", models},
                      {"CounterList", json::array({idRef(id + ".gateobj")})},
                      {"BuildShowObjects", shownWhenBuilt(f.id, id + ".built")},
                      {"BuildHideObjects", json::array({idRef(id + ".locked")})}});
        // A tap on the building or the platform.
        component(t, {{"kind", "BoxCollider"}, {"center", vec(c + V{0, 2.5f, -5})}, {"size", vec({22, 5, 36})}});
        return t;
    }

    // A game opens on the bus hall at work: a bus already near its stop and a
    // traveller at the gate, so the first fare is paid within seconds (a
    // walk-in needs ten seconds to come and six at each machine). Both once,
    // a moment after the station loads. The tutorial's first steps hold them
    // back (neither is of a kind they let through): they come with its first
    // bus and board it beside the tutorial's traveller.
    void firstArrivals(const Facility& f, const std::string& queue, const std::string& approach) {
        const std::string id = "f" + std::to_string(f.id);
        json bus = object("FirstBus");
        component(bus, {{"kind", "InitialSpawnPoint"},
                        {"id", f.id},
                        {"isIgnoreInterval", true},
                        {"spawnMaxNum", 1},
                        {"Templates", json::array({idRef("vehicle" + std::to_string(f.id))})},
                        {"GetOnTransportNode", idRef(id + ".stop")},
                        {"GetOffTransportNode", idRef(id + ".stop")},
                        {"getOnPassengerNode", idRef(id + ".board")},
                        {"GetOffPassengerNode", idRef(id + ".alight")}});
        g_.standOn(approach, bus);
        json traveller = object("FirstTraveller");
        component(traveller, {{"kind", "InitialSpawnPoint"},
                              {"id", -1},
                              {"spawnInterval", 0.1},
                              {"spawnMaxNum", 1},
                              {"Templates", json::array({idRef("passenger")})}});
        g_.standOn(queue, traveller);
    }

    // The coach station's full coaches (104) come down the road to the kerb
    // once the station is built, one every three minutes: each brings about
    // the walk-ins of those minutes, more than a new player's halls could take.
    void fullCoaches(json& built) {
        const std::string road = g_.node(built, "dropoff.road", {-160, 0, kRoadZ + 3}, Pick::Fixed);
        g_.link(road, {"dropoff.stop"});
        json coaches = object("FullCoaches");
        component(coaches, {{"kind", "InitialSpawnPoint"},
                            {"id", 104},
                            {"spawnInterval", 180.0},
                            {"Templates", json::array({idRef("coach104")})},
                            {"GetOffTransportNode", idRef("dropoff.stop")},
                            {"GetOffPassengerNode", idRef("dropoff.alight")}});
        g_.standOn(road, coaches);
    }

    // Where the crowd waits when every queue behind a node is full: a node
    // the node's choice takes only then (full lines are no choice, and its
    // weight is next to none beside a queue with room), named after the mood
    // picture its passengers show. From there they take the first queue with room.
    void overflow(json& parent, const std::string& from, const std::string& picture, const std::string& id, V at,
                  const std::vector<std::string>& queues) {
        g_.node(parent, id, at, Pick::Fixed);
        json& o = parent["children"].back();
        o["name"] = picture + " " + id;
        o["components"][0]["weight"] = kOverflowWeight;
        g_.link(from, {id});
        g_.link(id, queues);
        overflows_.push_back(id);
    }

    json office() {
        json o = object("Office", {60, 0, -15});
        add(o, solid("Block", {}, "Box", {22, 6, 14}, kOffice));
        add(o, solid("Roof", {0, 6, 0}, "Roof", {23, 2, 15}, "#7D8B99"));
        component(o, {{"kind", "OfficeCom"}});
        component(o, {{"kind", "BoxCollider"}, {"center", vec({0, 3, 0})}, {"size", vec({22, 6, 14})}});
        return o;
    }

    // The advertising bus: the coach station's full coach, sent down the road
    // to the entrance once for each bus a watched video earns (the station
    // has it from the start, coach station or not).
    json adBus() {
        json group = object("AdBus");
        const std::string road = g_.node(group, "adbus.road", {-150, 0, kRoadZ + 3}, Pick::Fixed);
        g_.link(road, {"dropoff.stop"});
        json spawn = object("AdBusSpawn");
        component(spawn, {{"kind", "InitialSpawnPoint"},
                          {"id", 104},
                          {"spawnMaxNum", 0},
                          {"spawnInterval", 1.0},
                          {"Templates", json::array({idRef("coach104")})},
                          {"GetOffTransportNode", idRef("dropoff.stop")},
                          {"GetOffPassengerNode", idRef("dropoff.alight")}});
        component(spawn, {{"kind", "AdBusSpawner"}});
        g_.standOn(road, spawn);
        return group;
    }

    // What a facility brings with it: shown with its own building once it is
    // built, hidden (and so not running) until then. The visitors and the
    // vending machines pay minutes of the station's income a tap, so they come
    // one by one as the station grows: the concourse's first vending machine
    // with the Supermarket, the VIP car with the Local Train Station, the
    // second machine with the Cake Shop, the rich visitor's plane with the
    // International Airport.
    static json shownWhenBuilt(int facility, const std::string& built) {
        static const std::map<int, std::vector<std::string>> kBroughtBy = {
            {3, {"vending0"}}, {4, {"vip.car"}}, {5, {"vending1"}}, {11, {"tuhao.visitor"}}};
        json shown = json::array({idRef(built)});
        if (const auto it = kBroughtBy.find(facility); it != kBroughtBy.end())
            for (const std::string& id : it->second) shown.push_back(idRef(id));
        return shown;
    }

    // The VIP visitors: the VIP car comes down the road to a stop by the
    // entrance and waits there, its way out hidden (endGo) until the player
    // has answered its reward; the rich visitor's private plane lands on the
    // runway east of the platforms, the visitor walks to a stand before the
    // last station and back.
    json vipVisitors() {
        json v = object("VipVisitors");
        json car = object("VipCar");
        car["id"] = "vip.car";
        car["active"] = false;
        const std::string a = g_.node(car, "vip.road", {-160, 0, kRoadZ + 1}, Pick::Fixed);
        g_.link(a, {"vip.stop"});
        const std::string b = g_.node(car, "vip.stop", {30, 0, kRoadZ + 3}, Pick::Fixed, 1);
        json wayOut = object("VipWayOut");
        wayOut["id"] = "vip.wayout";
        wayOut["active"] = false;
        // Its way out links only within itself: nodes that join the graph
        // later find no node that was there from the start.
        const std::string c = g_.node(wayOut, "vip.exit", {44, 0, kRoadZ + 1}, Pick::Fixed);
        g_.link(b, {c});
        g_.link(c, {"vip.gone"});
        g_.node(wayOut, "vip.gone", {160, 0, kRoadZ + 1}, Pick::Sink);
        add(car, wayOut);
        component(car, {{"kind", "VipCarPath"},
                        {"VipCarTemplate", idRef("Car_vip")},
                        {"startNode", idRef(a)},
                        {"stopNode", idRef(b)},
                        {"endGo", idRef("vip.wayout")}});
        add(v, car);

        json rich = object("RichVisitor");
        rich["id"] = "tuhao.visitor";
        rich["active"] = false;
        add(rich, floorPatch("Runway", {140, 0, 80}, {14, 0, 200}, "#8A8F98", 1));
        for (int i = 0; i < 10; ++i)
            add(rich, floorPatch("RunwayMark" + std::to_string(i), {140, 0, -12.0f + 20.0f * static_cast<float>(i)},
                                 {0.6f, 0, 8}, kLaneMark, 2));
        const std::string p1 = g_.node(rich, "tuhao.door", {134, 0, 58}, Pick::Fixed);
        g_.link(p1, {"tuhao.stand"});
        const std::string p2 = g_.node(rich, "tuhao.stand", {130, 0, 30}, Pick::Fixed, 1);
        g_.link(p2, {"tuhao.back"});
        g_.node(rich, "tuhao.back", {134, 0, 54}, Pick::Sink);
        json plane = privatePlane();
        add(rich, plane);
        component(rich, {{"kind", "VipTuHao"},
                         {"VipTuHaoTemplate", idRef("TuHao")},
                         {"startNode", idRef(p1)},
                         {"stopNode", idRef(p2)},
                         {"endNode", idRef("tuhao.back")},
                         {"Plane", idRef("tuhao.plane")},
                         {"Effect", idRef("tuhao.carpet")},
                         {"AirEffext", idRef("tuhao.trail")}});
        add(v, rich);
        return v;
    }

    // The rich visitor's plane: it parks on the runway facing south, its
    // red carpet (Effect) by the door, its trail (AirEffext) behind it.
    static json privatePlane() {
        json plane = object("Plane", {140, 0, 56});
        plane["id"] = "tuhao.plane";
        plane["rotation"] = vec({0, 180, 0});
        component(plane, {{"kind", "Animator"},
                          {"parameters", json::array({{{"name", "ComeOn"}}, {{"name", "Go"}}})},
                          {"states", json::array({"Away", "降落", "起飞"})},
                          {"transitions", json::array({{{"from", "*"}, {"to", "降落"}, {"when", {"ComeOn", "!Go"}}},
                                                       {{"from", "*"}, {"to", "起飞"}, {"when", {"Go"}}}})}});
        json body = object("FeiJi");
        component(body, {{"kind", "Animator"},
                         {"parameters", json::array({{{"name", "Go"}}, {{"name", "Down"}}})},
                         {"states", json::array({"Air", "Down", "Up"})},
                         {"transitions", json::array({{{"from", "*"}, {"to", "Down"}, {"when", {"Down", "!Go"}}},
                                                      {{"from", "*"}, {"to", "Up"}, {"when", {"Go"}}}})}});
        add(body, solid("Fuselage", {0, 1.2f, 0}, "Box", {2.6f, 2.4f, 14}, "#F4F6F8"));
        add(body, solid("Nose", {0, 1.2f, 7.8f}, "Box", {2.2f, 1.8f, 1.6f}, "#F4F6F8"));
        add(body, solid("Stripe", {0, 1.4f, 0}, "Box", {2.7f, 0.4f, 13}, "#D4A72C"));
        add(body, solid("Windows", {0, 2.1f, 1}, "Box", {2.7f, 0.35f, 9}, "#2E3A48"));
        add(body, solid("Wings", {0, 1.0f, -0.5f}, "Box", {16, 0.3f, 3.5f}, "#D5DCE4"));
        add(body, solid("Tail", {0, 3.2f, -6.2f}, "Box", {0.4f, 3.0f, 2.2f}, "#D4A72C"));
        add(body, solid("Tailplane", {0, 3.8f, -6.4f}, "Box", {6, 0.25f, 1.6f}, "#D5DCE4"));
        add(plane, body);
        json carpet = object("Carpet", {-3.2f, 0, 2});
        carpet["id"] = "tuhao.carpet";
        component(carpet, patch({2, 0, 5}, "#C8102E", 3));
        add(plane, carpet);
        json trail = object("Trail", {0, 1.2f, -9});
        trail["id"] = "tuhao.trail";
        for (int i = 0; i < 4; ++i)
            add(trail, solid("Puff" + std::to_string(i), {0, 0, -2.5f * static_cast<float>(i)}, "Ball",
                             {1.6f + 0.5f * static_cast<float>(i), 1.6f, 1.6f}, "#E5E7EBC0"));
        add(plane, trail);
        return plane;
    }

    // The couriers' two delivery stops on the road, and the garage west of the
    // park, which takes parking cars once the park holds more than 30.
    json deliveries() {
        json d = object("Deliveries");
        const std::string road = g_.node(d, "courier.road", {-160, 0, kRoadZ + 1}, Pick::Least);
        g_.link(road, {"courier.stop0", "courier.stop1"});
        json vans = object("CourierVans");
        vans["id"] = "courier.spawn";
        component(vans, {{"kind", "InitialSpawnPoint"},
                         {"id", kCourierKind},
                         {"spawnInterval", 45.0},
                         {"spawnMaxNum", 2},
                         {"Templates", json::array({idRef("deliveryvan")})}});
        g_.standOn(road, vans);
        const float stops[2] = {45, 110};
        for (int i = 0; i < 2; ++i) {
            const std::string stop = "courier.stop" + std::to_string(i);
            g_.link(g_.node(d, stop, {stops[i], 0, kRoadZ + 3}, Pick::Fixed, 1), {"road.out"});
            add(d, floorPatch("DeliveryBay" + std::to_string(i), {stops[i], 0, kRoadZ + 3}, {3, 0, 7}, "#F29E4C", 2));
        }
        component(d, {{"kind", "CourierCar"},
                      {"spawnPoint", idRef("courier.spawn")},
                      {"StopNode", json::array({idRef("courier.stop0"), idRef("courier.stop1")})}});

        json garage = object("Garage");
        const V door{-140, 0, kRoadZ - 26};
        add(garage, solid("Block", door + V{-6, 0, -8}, "Box", {14, 6, 18}, "#8A96A6"));
        add(garage, solid("Roof", door + V{-6, 6, -8}, "Roof", {15, 2, 19}, "#6B7785"));
        add(garage, floorPatch("Apron", door + V{2, 0, 6}, {8, 0, 24}, kRoad, 1));
        const std::string coming = g_.node(garage, "garage.coming", {-128, 0, kRoadZ - 12}, Pick::Fixed);
        g_.link(coming, {"garage.in"});
        g_.node(garage, "garage.in", door, Pick::Sink);
        // The cars that leave come out at the exit by the road; their passengers walk to the entrance.
        const std::string exit = g_.node(garage, "garage.exit", {-134, 0, kRoadZ - 6}, Pick::Fixed);
        g_.link(exit, {"road.out"});
        json cars = object("CarsOut");
        cars["id"] = "garage.carsout";
        component(cars, {{"kind", "InitialSpawnPoint"},
                         {"id", kGarageCarKind},
                         {"spawnInterval", 1.0},
                         {"spawnMaxNum", 0},
                         {"Templates", json::array({idRef("car")})}});
        g_.standOn(exit, cars);
        const std::string walk = g_.node(garage, "garage.walk", door + V{4, 0, 2}, Pick::Fixed);
        g_.link(walk, {"entrance"});
        json riders = object("PassengersOut");
        riders["id"] = "garage.passengersout";
        component(riders, {{"kind", "InitialSpawnPoint"},
                           {"id", 102},
                           {"spawnInterval", 0.6},
                           {"spawnMaxNum", 0},
                           {"Templates", json::array({idRef("passenger")})}});
        g_.standOn(walk, riders);
        component(garage, {{"kind", "Garage"},
                           {"InNode", idRef("garage.in")},
                           {"ComingNode", idRef("garage.coming")},
                           {"carOutSP", idRef("garage.carsout")},
                           {"personOutSp", idRef("garage.passengersout")}});
        add(d, garage);
        return d;
    }

    // Two vending machines in the concourse, and a ticket machine by each of
    // the ticket hall's first two machines, whose model grows every ten levels.
    json machines() {
        json m = object("Machines");
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            const float x = -10.0f + 20.0f * static_cast<float>(i);
            json vending = object("VendingMachine" + n, {x, 0, 13.5f});
            vending["id"] = "vending" + n;
            vending["active"] = false;
            add(vending, solid("Look", {}, "Box", {1.4f, 2.2f, 1.0f}, "#E2574C"));
            add(vending, solid("Glass", {0, 0.7f, -0.52f}, "Box", {1.0f, 1.0f, 0.05f}, "#9FD8F5"));
            // Where the coin stands while the machine is ready (drawn there by the front end).
            json coin = object("Coin", {0, 3.0f, 0});
            coin["active"] = false;
            add(vending, std::move(coin));
            component(vending,
                      {{"kind", "BoxCollider"}, {"center", vec({0, 1.1f, 0})}, {"size", vec({1.6f, 2.4f, 1.2f})}});
            component(vending, {{"kind", "VendingMachine"}, {"GetEffect", "./Coin"}, {"Vending_Id", i}});
            add(m, std::move(vending));

            const float tx = -12.0f + 24.0f * static_cast<float>(i);
            json ticket = object("TicketMachine" + n, {tx, 0, -30.5f});
            json models = object("models");
            for (int k = 0; k < 10; ++k) {
                json model = object(std::to_string(k));
                model["active"] = false;
                const float h = 1.5f + 0.12f * static_cast<float>(k);
                component(model, shape("Box", {1.0f + 0.04f * static_cast<float>(k), h, 0.8f}, kTicketModels[k],
                                       {0, h / 2, 0}));
                // From the sixth model on, a lit sign on top.
                if (k >= 5) add(model, solid("Sign", {0, h, 0}, "Box", {0.9f, 0.35f, 0.2f}, "#FFD34D"));
                add(models, std::move(model));
            }
            add(ticket, std::move(models));
            component(ticket, {{"kind", "TicketMachine"}, {"ParentId", 0}, {"Index", i}});
            add(m, std::move(ticket));
        }
        return m;
    }

    // The crowd's mood: the overflow places, and the pictures their passengers show.
    json crowdMood() {
        json mood = object("Mood");
        component(mood, {{"kind", "AngryManager"}});
        json nodes = json::array();
        for (const auto& id : overflows_) nodes.push_back(idRef(id));
        component(mood, {{"kind", "ExpressionManager"}, {"angryNodesList", nodes}});
        return mood;
    }

    // Zoomed in all the way, the camera looks lower, along the station as a
    // traveller would see it; zooming out it rises to its first angle.
    static json zoomedAngle() {
        json angle = object("ZoomedCameraAngle");
        angle["id"] = "zoomedangle";
        angle["rotation"] = vec({42, kCameraYaw, 0});
        return angle;
    }

    json camera() {
        // Seen from the south-south-west, looking down at 50 degrees, so the
        // halls' fronts and west sides both show and the whole length of the
        // station, from the park to the platforms, fits the furthest zoom.
        json cam = object("Main Camera", {0, 60, -80});
        cam["tag"] = "MainCamera";
        cam["rotation"] = vec({50, kCameraYaw, 0});
        component(cam, {{"kind", "Camera"}, {"fieldOfView", 40.0}, {"nearClipPlane", 0.5}, {"farClipPlane", 1200.0}});
        component(cam, {{"kind", "CameraRig"},
                        {"nearestZoom", kNearestZoom},
                        {"furthestZoom", kFurthestZoom},
                        {"maxZoom", 260.0},
                        {"lookDampFactor", 0.15},
                        {"movementDampFactor", 0.15},
                        {"zoomedCamAngle", idRef("zoomedangle")},
                        {"mapSize", json::array({-165.0, -112.0, 330.0, 302.0})}});
        // The view over what the player owns: its map is the built station's
        // floor, the first view takes all of it in, and a few notches of the
        // wheel cross the zoom range, as a desktop player expects.
        component(cam, {{"kind", "StationView"},
                        {"margin", 3.0},
                        {"coveredTop", 0.12},
                        {"coveredBottom", 0.2},
                        {"furthestLimit", 4 * kFurthestZoom},
                        {"wheelNotchesAcrossZoom", 6.0}});
        // The player's hands on the camera: gestures from the input, and the
        // station's scheme that pans, flicks, pinches and zooms the rig.
        cam["id"] = "maincamera";
        json input = object("InputController");
        component(input, {{"kind", "InputController"}});
        add(cam, input);
        json schemes = object("InputSchemes");
        component(schemes, {{"kind", "PassengerOrvellanInputSchemeSwitcher"}});
        json keyboardMouse = object("KeyboardMouse");
        component(keyboardMouse, {{"kind", "PassengerOrvellanKeyboardMouseInput"}, {"cameraRig", idRef("maincamera")}});
        add(schemes, keyboardMouse);
        add(cam, schemes);
        return cam;
    }

    const Facility* find(int id) const {
        for (const auto& f : facilities_)
            if (f.id == id) return &f;
        throw std::runtime_error("the facility table has no facility " + std::to_string(id));
    }

    // The rings over busy counters: one template per accent colour, copied by
    // each counter onto this world-space canvas (station/CircleProgress.h).
    std::string progressTemplate(const std::string& name, const char* accent) {
        const std::string id = "progress." + name;
        if (!progressTemplates_.insert(id).second) return id;
        json t = object("CircleProgress_" + name);
        t["id"] = id;
        t["active"] = false;
        component(t, {{"kind", "CircleProgress"}, {"progressBg", "Track"}, {"progressTarget", "Fill"}});
        json track = object("Track");
        json ring = shape("Ring", {2.8f, 0, 0.8f}, "#1F2937A6");
        ring["castShadow"] = false;
        component(track, ring);
        add(t, track);
        json fill = object("Fill");
        ring = shape("Ring", {2.5f, 0, 0.5f}, accent);
        ring["castShadow"] = false;
        ring["layer"] = 1;
        ring["fill"] = 0.0;
        component(fill, ring);
        add(t, fill);
        add(canvas_, t);
        return id;
    }
    json withProgress(json com, const std::string& templateId) {
        com["progressTemplate"] = idRef(templateId);
        com["GameWorldCanvas"] = idRef("gameworldcanvas");
        return com;
    }

    std::vector<Facility> facilities_;
    json canvas_ = [] {
        json c = object("GameWorldCanvas");
        c["id"] = "gameworldcanvas";
        return c;
    }();
    std::set<std::string> progressTemplates_;
    Graph g_;
    std::vector<std::pair<std::string, std::vector<std::vector<int>>>> judges_;
};

// Figures to the millimetre: floats written through doubles would carry their binary tails.
void tidy(json& j) {
    if (j.is_number_float()) {
        j = std::round(j.get<double>() * 1000.0) / 1000.0;
    } else if (j.is_structured()) {
        for (auto& c : j) tidy(c);
    }
}
// One key a line, but a list of plain values (a position, a colour's
// figures, facility ids) on one line: the file stays short and diffs read well.
void write(const json& j, std::string& out, int depth) {
    const std::string pad(static_cast<std::size_t>(depth), ' ');
    const std::string inner(static_cast<std::size_t>(depth + 1), ' ');
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& [k, v] : j.items()) {
            out += (first ? "" : ",\n") + inner + json(k).dump() + ": ";
            write(v, out, depth + 1);
            first = false;
        }
        out += "\n" + pad + "}";
    } else if (j.is_array() && !j.empty() &&
               std::any_of(j.begin(), j.end(), [](const json& e) { return e.is_structured(); })) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += (i ? ",\n" : "") + inner;
            write(j[i], out, depth + 1);
        }
        out += "\n" + pad + "]";
    } else if (j.is_array()) {
        out += "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
        out += "]";
    } else {
        out += j.dump();
    }
}
std::string text(json j) {
    tidy(j);
    std::string out;
    write(j, out, 0);
    return out + "\n";
}

}  // namespace

std::map<std::string, std::string> StationScenes(const std::string& configJson) {
    const json config = json::parse(configJson);
    std::vector<Facility> facilities;
    for (const auto& f : config.at("FacilityConfig")) {
        const int id = f.at("id").get<int>();
        facilities.push_back({id, static_cast<int>(f.at("children").size()), PassengerOrvellan::Global::isStation(id)});
    }
    Station station(facilities);
    std::map<std::string, std::string> files;
    files["GameScene.json"] = text(station.scene());
    files["FirstScene.json"] = text(Station::firstScene());
    files["prefabs/Passenger.json"] = text(passengerPrefab());
    files["prefabs/Car.json"] = text(carPrefab());
    files["prefabs/DeliveryVan.json"] = text(deliveryVanPrefab());
    files["prefabs/VipCar.json"] = text(vipCarPrefab());
    files["prefabs/TuHao.json"] = text(tuHaoPrefab());
    for (const auto& f : facilities) {
        if (!f.station) continue;
        const VehicleKind kind = vehicleOf(f.id);
        files[std::string("prefabs/") + kind.prefab + ".json"] = text(vehiclePrefab(kind, f.stages, lookOf(f.id).wall));
    }
    // The coach that brings full loads (104): the coach station's, in one skin.
    VehicleKind arrival = vehicleOf(6);
    arrival.prefab = "ArrivalCoach";
    files["prefabs/ArrivalCoach.json"] = text(vehiclePrefab(arrival, 1, lookOf(6).wall));
    return files;
}

}  // namespace station::tools
