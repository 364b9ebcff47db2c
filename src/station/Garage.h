// Garage: the covered car park beyond the open-air bays, open once the park
// holds more than 30 cars (ParkCout() - 30 places). A parking car that drives
// toward it (ComingNode) is counted; one that gets in (InNode, where it leaves
// the road) lets one to four passengers out (personOutSp) and stays inside.
// Cars leave at the rate parking cars arrive (CarPerMinute(), raised while a
// promotion runs): with a car inside, once the timer passes 60 / rate x k
// seconds, k drawn anew every frame from 10 to 14, one car comes out at the
// exit (carOutSP) and the timer restarts.
//
// The approach nodes are open (their active flags) only while the counts are
// below the garage's places, and each takes no more cars on their way than
// places are left, so it never holds more; with ParkCout() of 30 or less it
// stays closed. The counts never fall below 0, and a rate of 0 or
// less sends no car out.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "simulation/NodeGraphClient.h"
#include "simulation/VirtualNode.h"

namespace PassengerOrvellan::Nodes {
class Node;
}
namespace PassengerOrvellan::Objects {
class InitialSpawnPoint;
}

namespace PassengerOrvellan {

class Garage : public engine::Cloneable<Garage>, public NodeGraphClient {
public:
    using VirtualAgentBase = VirtualNodes::VirtualNode::VirtualAgentBase;

    static constexpr int kOpenAirPlaces = 30;  // the park's places before the garage opens
    static constexpr int kWaitMin = 10;        // k: the departure wait in units of 60 / rate seconds
    static constexpr int kWaitEnd = 15;        // exclusive

    engine::ComponentRef<Nodes::Node> InNode;
    engine::ComponentRef<Nodes::Node> ComingNode;
    VirtualNodes::VirtualNode* m_inNode = nullptr;
    VirtualNodes::VirtualNode* m_comingNode = nullptr;
    engine::ComponentRef<Objects::InitialSpawnPoint> carOutSP;
    engine::ComponentRef<Objects::InitialSpawnPoint> personOutSp;
    int m_inCarCout = 0;  // cars inside
    int m_CarCout = 0;    // cars that came toward the garage and have not left
    float m_timer = 0.0f;

    // How many passengers a car lets out for a draw r in 1..99: 1 below 50,
    // 2 below 80, 4 above 94, else 3.
    static int PassengersOut(int r);
    // The places: ParkCout() - 30, none at 30 or less.
    static int Places();
    // Cars a minute that leave: CarPerMinute(), times 1 + the running promotion's add.
    static float DepartureRate();

    // One frame with this time step and departure draw k.
    void Step(float deltaTime, int k);

    void OnCarComing(VirtualAgentBase& car);
    void OnCarIn(VirtualAgentBase& car);

    Role GraphRole() const override { return Role::Watcher; }
    void InitWithGraph(AgentManager& manager) override;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Garage"; }

    // Cars sent out so far.
    int Departures() const { return departures_; }

private:
    void Depart();
    void Admit();
    int departures_ = 0;
    bool registered_ = false;
};

}  // namespace PassengerOrvellan
