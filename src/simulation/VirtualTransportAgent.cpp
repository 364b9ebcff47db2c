/*
 * Wraps a speed controller around the plain agent: each Tick sets the speed first and leaves the
 * moving to VirtualAgent::Tick at its end. Arrival and departure come back through
 * HandleDestinationReached and HandleLeft, which set the flags that the following ticks read. The
 * selector of the boarding stop is the gate: it opens when the standing time is over and closes
 * once the vehicle has left.
 */
#include "simulation/VirtualTransportAgent.h"

#include <algorithm>

#include "simulation/AgentAnimation.h"
#include "simulation/Entities.h"
#include "simulation/VirtualNodeSelectorBase.h"

namespace PassengerOrvellan::VirtualAgents {

namespace {
constexpr int kLandingKindA = 19;
constexpr int kLandingKindB = 20;

void setSelector(VirtualNodes::VirtualNode* node, bool enabled) {
    if (node && node->virtualNodeSelectorBase) node->virtualNodeSelectorBase->setEnabled(enabled);
}
}  // namespace

VirtualTransportAgent::VirtualTransportAgent(Entities::TransportEntity& entity)
    : VirtualAgent(entity), transportEntity(&entity) {}

bool VirtualTransportAgent::IsAnimated() const {
    const int kind = transportEntity->parentId;
    return m_Animator && (kind == kLandingKindA || kind == kLandingKindB);
}

void VirtualTransportAgent::Initialize() {
    _stopTimer = _stopSpeed = _startTimer = _endTimer = 0.0f;
    _isStop = false;
    _isWaitPassenger = false;
    VirtualAgent::Initialize();
}

bool VirtualTransportAgent::PassengersStillBoarding() const {
    if (getOnPassengerNode && getOnPassengerNode->GetTerminalAgentsCount() > 0) return true;
    return std::any_of(OtherOnPassengerNodes.begin(), OtherOnPassengerNodes.end(),
                       [](const VirtualNodes::VirtualNode* n) { return n && n->GetTerminalAgentsCount() > 0; });
}

void VirtualTransportAgent::HoldOrAccelerate() {
    // Once nobody is boarding the flag drops, so a passenger who turns up later no longer stops
    // the vehicle before its next boarding stop.
    if (_isWaitPassenger && PassengersStillBoarding()) {
        speed = 0.0f;
    } else {
        speed = std::min(maxSpeed, speed + accelerationAdd * m_deltaTime);
        _isWaitPassenger = false;
    }
}

void VirtualTransportAgent::Tick(const VirtualNodes::AgentTick& tick) {
    if (removed()) return;
    // 1: landing and take-off of animated vehicles.
    if (IsAnimated()) {
        if (GetRunFlag(*m_Animator)) {
            _endTimer += m_deltaTime;
            if (_endTimer > kTakeOffSeconds) {
                _endTimer = 0.0f;
                // Step 4 raised the run flag without opening the selector, so the vehicle keeps
                // waiting at its node until the take-off time has passed.
                setSelector(currentNode, true);
            }
        } else {
            _startTimer += m_deltaTime;
            if (_startTimer >= kLandingSeconds) {
                _startTimer = 0.0f;
                // For an animated vehicle this starts the standing time, since
                // HandleDestinationReached leaves _isStop alone for it.
                _isStop = true;
            }
        }
    }
    // 2: driving.
    if (currentNode != getOnTransportNode && currentNode != getOffTransportNode) {
        // With this false, HandleDestinationReached and HandleLeft skip their stop handling at
        // nodes that are merely passed.
        isWillArrival = false;
        HoldOrAccelerate();
        VirtualAgent::Tick(tick);
        return;
    }
    // 3: approaching a stop.
    isWillArrival = true;
    // Keeps the highest speed of this approach. Were the falling speed used instead, the braking
    // distance would shrink while braking and the vehicle could start to accelerate again.
    _stopSpeed = std::max(_stopSpeed, speed);
    const float v = _stopSpeed;
    const float a = accelerationSub;
    const float t = v / a;
    // With v = 20 and a = 10, t is 2 and the distance is 40 - 20 = 20. accelerationSub must be
    // above zero.
    const float brakingDistance = v * t - 0.5f * a * t * t;
    if (brakingDistance >= distanceToCurrentNode()) {
        // The floor keeps it moving until it arrives, but never above its own
        // top speed: a slow vessel keeps its pace instead of speeding up.
        const float floor = std::max(0.0f, std::min(kBrakingFloor, maxSpeed));
        // A speed of zero is left alone, because the floor would set a standing vehicle moving.
        if (speed != 0.0f) speed = std::max(speed - accelerationSub * m_deltaTime, floor);
    } else {
        HoldOrAccelerate();
    }
    // 4: standing at the boarding stop.
    if (currentNode == getOnTransportNode && _isStop) {
        _stopTimer += m_deltaTime;
        if (tick.guideRunning) stopTime = kGuideStopTime;
        const bool queuedBehind = currentNode->GetAgentsCount() >= 2 && currentNode->GetFirstAgent() == this;
        const Entities::TransportRole* load = transportEntity->transport.get();
        const bool full = load && load->CurPassenger() == load->MaxPassenger();
        // Jumping to stopTime lets the next test pass in this same tick.
        if (queuedBehind || full) _stopTimer = stopTime;
        if (_stopTimer >= stopTime) {
            _stopTimer = 0.0f;
            if (IsAnimated()) {
                SetRunFlag(*m_Animator, true);
                if (engine::SceneObject* object = entity->sceneObject.get()) ShowTakeOffEffect(*object);
                // Ends the standing phase so that it is not timed again during take-off; step 1
                // opens the selector later.
                _isStop = false;
            } else {
                setSelector(currentNode, true);
            }
        }
    }
    // 5
    VirtualAgent::Tick(tick);
}

void VirtualTransportAgent::HandleDestinationReached() {
    if (isWillArrival) {
        speed = 0.0f;
        _stopSpeed = 0.0f;
        if (currentNode == getOffTransportNode) {
            if (auto* load = transportEntity->transport.get()) load->GetOffPassenger(getOffPassengerNode);
        }
        if (!IsAnimated()) _isStop = true;
    }
    VirtualAgent::HandleDestinationReached();
}

void VirtualTransportAgent::HandleLeft() {
    VirtualAgent::HandleLeft();
    if (auto* load = transportEntity->transport.get()) load->CloseDoors();
    if (isWillArrival) {
        _isStop = false;
        if (currentNode == getOnTransportNode) {
            // Closing the gate makes the next vehicle serve its own stop time, while the flag
            // holds this one until its passengers have boarded.
            setSelector(getOnTransportNode, false);
            _isWaitPassenger = true;
        }
    }
}

}  // namespace PassengerOrvellan::VirtualAgents
