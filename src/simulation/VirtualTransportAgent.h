// VirtualTransportAgent: a vehicle that stops (a bus, a train, a car that parks
// or refuels). Around the plain agent's tick it controls its speed: it
// accelerates while driving, brakes toward a stop (never below kBrakingFloor,
// or its own top speed when that is lower, before it arrives), stands at the boarding stop for stopTime (less when it
// is full or another vehicle waits behind it), and after leaving holds while
// passengers are still walking to board.
//
// Kinds 19 and 20 with an animation controller land and take off: their
// controller's "run" flag times the stop instead of the stop's selector.
#pragma once

#include <vector>

#include "simulation/VirtualAgent.h"

namespace PassengerOrvellan::Entities {
class TransportEntity;
}

namespace PassengerOrvellan::VirtualAgents {

class VirtualTransportAgent : public VirtualAgent {
public:
    // A vehicle approaches its stop at this speed or more until it arrives
    // (at its top speed when that is lower).
    static constexpr float kBrakingFloor = 10.0f;
    // Animated vehicles: take-off time before the stop's selector opens, landing time.
    static constexpr float kTakeOffSeconds = 4.0f;
    static constexpr float kLandingSeconds = 6.0f;
    // Stop time while the forced tutorial runs.
    static constexpr float kGuideStopTime = 10.0f;

    explicit VirtualTransportAgent(Entities::TransportEntity& entity);

    bool isWillArrival = false;
    float maxSpeed = 5.0f;
    float accelerationAdd = 5.0f;
    float accelerationSub = 10.0f;
    float stopTime = 5.0f;
    VirtualNodes::VirtualNode* getOnTransportNode = nullptr;
    VirtualNodes::VirtualNode* getOffTransportNode = nullptr;
    VirtualNodes::VirtualNode* getOnPassengerNode = nullptr;
    VirtualNodes::VirtualNode* getOffPassengerNode = nullptr;
    std::vector<VirtualNodes::VirtualNode*> OtherOnPassengerNodes;
    Entities::TransportEntity* transportEntity;

    bool IsStop() const { return _isStop; }
    bool IsWaitPassenger() const { return _isWaitPassenger; }
    float StopTimer() const { return _stopTimer; }
    // Kinds 19 and 20 carrying an animation controller.
    bool IsAnimated() const;

    void Initialize() override;
    void Tick(const VirtualNodes::AgentTick& tick) override;
    void HandleDestinationReached() override;
    void HandleLeft() override;

private:
    bool PassengersStillBoarding() const;
    // Step 2's speed rule: hold for boarding passengers, else accelerate.
    void HoldOrAccelerate();

    float _stopTimer = 0.0f;
    float _stopSpeed = 0.0f;
    float _startTimer = 0.0f;
    float _endTimer = 0.0f;
    bool _isStop = false;
    bool _isWaitPassenger = false;
};

}  // namespace PassengerOrvellan::VirtualAgents
