// ParkingSpace: a parking bay. A car that reaches the bay's stop node stays
// there (the stop's selector off) and lets one to four of its passengers out
// through the bay's spawn point; the bay's on node, closed while the bay is
// free, opens, and the first passenger to come back to it releases the car.
// The game manager's CarParkCount counts the cars standing in bays.
//
// Cycle: free (on node closed) -> occupied (stop selector off, passengers
// getting out, on node open) -> released (on node closed, stop selector on
// until the car has left).
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "simulation/NodeGraphClient.h"
#include "simulation/VirtualNode.h"

namespace PassengerOrvellan::Nodes {
class Node;
}

namespace PassengerOrvellan {

class ParkingSpace : public engine::Cloneable<ParkingSpace>, public NodeGraphClient {
public:
    using VirtualAgentBase = VirtualNodes::VirtualNode::VirtualAgentBase;

    engine::ComponentRef<Nodes::Node> onNode;
    engine::ComponentRef<Nodes::Node> stopNode;
    engine::ComponentRef<Nodes::Node> offNode;
    VirtualNodes::VirtualNode* m_onNode = nullptr;
    VirtualNodes::VirtualNode* m_stopNode = nullptr;
    VirtualNodes::VirtualNode* m_offNode = nullptr;

    // How many passengers a parked car lets out for a draw r in 1..99.
    static int PassengersOut(int r);
    // The longest a parked car waits for a traveller: the park's places, less
    // one, at the car flow (60 / cars a minute each), so cars that come at the
    // listed flow always find a free place; never less than kLeastStay. The
    // places are the park's (ParkCout), or the bays standing open when fewer.
    static float StaySeconds(int openBays);
    // The stay of a car parking in this bay now, with the bays open in its scene.
    float StaySeconds() const { return StaySeconds(OpenBays()); }
    int OpenBays() const;
    static constexpr float kLeastStay = 5.0f;

    void Init();
    Role GraphRole() const override { return Role::ParkingSpace; }
    void InitWithGraph(AgentManager&) override { Init(); }

    ~ParkingSpace() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    // One frame's time: a car standing past its stay with nobody on the way drives off.
    void Step(float deltaTime);
    bool CarWaiting() const { return waiting_; }
    std::string_view typeName() const override { return "ParkingSpace"; }

    void OnCarReached(VirtualAgentBase& car);
    void OnCarLeft(VirtualAgentBase& car);
    void OnPassengerBack(VirtualAgentBase& passenger);

private:
    void ReleaseCar();

    bool registered_ = false;
    bool waiting_ = false;  // a car stands in the bay, not yet released
    float stood_ = 0.0f;    // seconds it has stood waiting
    float stay_ = 0.0f;     // and how long it may, reckoned as it parked
};

}  // namespace PassengerOrvellan
