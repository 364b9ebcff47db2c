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

    void Init();
    Role GraphRole() const override { return Role::ParkingSpace; }
    void InitWithGraph(AgentManager&) override { Init(); }

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "ParkingSpace"; }

    void OnCarReached(VirtualAgentBase& car);
    void OnCarLeft(VirtualAgentBase& car);
    void OnPassengerBack(VirtualAgentBase& passenger);

private:
    bool registered_ = false;
};

}  // namespace PassengerOrvellan
