// InitialSpawnPoint: puts passengers and vehicles into the logic graph. Placed
// in the station, or inside a vehicle's object, where it lets the vehicle's
// passengers off at its unloading stop.
//
// The kind (`id`) decides what is spawned, how often and under which limit:
//   -1, 102  passengers, the authored interval
//   101      walk-in passengers, 60 / GetRealPersonFlow() with a jitter that
//            keeps the average (gaps I, I + n, I - n, I, ...); none while the
//            station holds MAX_PERSON passengers
//   103      cars that park, 60 / GetRealCarFlow(); none while the park is full
//            or enough cars are already on their way to it
//   104      a vehicle full of passengers, the authored interval
//   201      refuelling cars, 60 / FacilitySeat(15); none while more than 6
//            are present
//   0 to 99  the vehicle of that facility, FacilityInterval(id) re-read every frame
//   other    vehicles, the authored interval
// A limit skips the whole frame, timer included, so the spawn comes on the
// first frame the limit allows. Kinds of 100 and more spawn cars.
//
// Depends on the simulation (agent manager, logic nodes and agents), the game
// manager's counters, the progress manager and the formulas.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "simulation/NodeGraphClient.h"

namespace PassengerOrvellan::Nodes {
class Node;
}
namespace PassengerOrvellan::Entities {
class PassagerEntity;
class TransportEntity;
}  // namespace PassengerOrvellan::Entities

namespace PassengerOrvellan::Objects {

class InitialSpawnPoint : public engine::Cloneable<InitialSpawnPoint>, public NodeGraphClient {
public:
    // Spawn kinds with a rule of their own.
    static constexpr int kPassengers = 102;
    static constexpr int kWalkIn = 101;
    static constexpr int kParkingCar = 103;
    static constexpr int kFullVehicle = 104;
    static constexpr int kRefuellingCar = 201;
    static constexpr float kIgnoredInterval = 0.1f;
    static constexpr int kMaxRefuellingCars = 6;

    int spawnMaxNum = -1;  // -1 unlimited, else spawns left (0 stops)
    float spawnInterval = 1.0f;
    bool isSpawning = true;
    engine::ComponentRef<Nodes::Node> StartNode;
    VirtualNodes::VirtualNode* startVirtualNode = nullptr;
    std::vector<engine::ObjectRef> Templates;
    bool isIgnoreInterval = false;
    engine::ComponentRef<Nodes::Node> GetOnTransportNode;
    engine::ComponentRef<Nodes::Node> GetOffTransportNode;
    engine::ComponentRef<Nodes::Node> getOnPassengerNode;
    engine::ComponentRef<Nodes::Node> GetOffPassengerNode;
    std::vector<engine::ComponentRef<Nodes::Node>> OtherOnPassengerNodes;
    VirtualNodes::VirtualNode* m_GetOnTNode = nullptr;
    VirtualNodes::VirtualNode* m_GetOffTNode = nullptr;
    VirtualNodes::VirtualNode* m_GetOnPNode = nullptr;
    VirtualNodes::VirtualNode* m_GetOffPrNode = nullptr;
    std::vector<VirtualNodes::VirtualNode*> m_OtherOnPNodes;
    int id = 1;
    float spawnTimer = 0.0f;
    float noiseSpawnTime = 0.0f;

    // Resolves the logic nodes of the authored ones (the graph's nodes exist).
    void Init();
    // One passenger or vehicle; null (with a log line) without a start node or template.
    Entities::PassagerEntity* CreatePassagerEntity();
    Entities::TransportEntity* CreateTransportEntity(int parentId);
    // Whole seconds until the next spawn.
    int getNextSpawnCutDown() const;

    // Passengers aboard a vehicle of facility `kind` with this many seats on
    // arrival: a fifth to a quarter of the seats, 1 to 5 (the big halls'
    // vehicles arrive empty).
    static int ArrivingLoad(int kind, int seats);
    // Passengers of a vehicle arriving full when the park brings this many a minute.
    static int FullVehicleLoad(float personPerMinute);

    // Passengers or vehicles?
    bool SpawnsPassengers() const { return id == -1 || id == kWalkIn || id == kPassengers; }
    // A vehicle of facility `id` (0 to 99).
    bool IsFacilityVehicle() const { return id >= 0 && id < 100; }

    Role GraphRole() const override { return Role::SpawnPoint; }
    void InitWithGraph(AgentManager&) override { Init(); }
    void SetStartVirtualNode(VirtualNodes::VirtualNode& node) override { startVirtualNode = &node; }

    void start() override;
    void update() override;
    // One frame of spawning with this time step.
    void Step(float deltaTime);
    std::string_view typeName() const override { return "InitialSpawnPoint"; }

private:
    // The tutorial's own terms; true when it took the frame.
    bool TutorialSpawn();
    // A limit holds this frame.
    bool Limited();
    void Spawn();
    void DrawJitter();
    engine::SceneObject* TakeTemplateCopy();
};

}  // namespace PassengerOrvellan::Objects
