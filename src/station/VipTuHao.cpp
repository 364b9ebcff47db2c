/*
 * Drives one visit of the plane and its passenger as a chain of steps split between per-frame
 * flight and node callbacks. Arrive() sets the plane in the sky and clears the flight state,
 * Animate() brings it down and calls StepOut() once, and from then on the simulation walks the
 * visitor. The agentReached handlers carry the chain on: the stop node announces the visitor, and
 * the end node switches Animate() to the take-off. visitorEntity_ ties these handlers to the one
 * agent made here, and _isGo chooses the flight phase. InitWithGraph() has to resolve the nodes
 * before start(), which hooks the handlers only when it finds them.
 */
#include "station/VipTuHao.h"

#include <algorithm>

#include "economy/Config.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "flow/GameManager.h"
#include "services/AnalyUtil.h"
#include "simulation/AgentManager.h"
#include "simulation/Agents.h"
#include "simulation/VirtualAgent.h"
#include "simulation/VirtualNodeSelectorBase.h"
#include "station/Passenger.h"
#include "util/Poolable.h"

namespace PassengerOrvellan {

namespace {
// Eased in and out: slow near both ends of a flight.
float smooth(float t) {
    // The clamp lets callers pass times beyond the end of a flight: the result then stays at 1 and
    // the plane holds its last position.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

// Acts only on a change of state, so Animate() can call it on every frame of a flight.
void VipTuHao::SetActive(const engine::ObjectRef& object, bool active) {
    if (engine::SceneObject* o = object.get(); o && o->activeSelf() != active) o->setActive(active);
}

engine::Animator* VipTuHao::PlaneController() const {
    engine::SceneObject* plane = Plane.get();
    return plane ? plane->getComponent<engine::Animator>() : nullptr;
}

// Null when the plane, its "FeiJi" child or the child's animator is missing; callers then skip the
// body's flags and the visit goes on.
engine::Animator* VipTuHao::BodyController() const {
    engine::SceneObject* plane = Plane.get();
    engine::SceneObject* body = plane ? plane->findChild("FeiJi") : nullptr;
    return body ? body->getComponent<engine::Animator>() : nullptr;
}

void VipTuHao::InitWithGraph(AgentManager& manager) {
    startVirtualNode = LogicOf(manager, startNode);
    stopVirtualNode = LogicOf(manager, stopNode);
    endVirtualNode = LogicOf(manager, endNode);
    if (!startVirtualNode || !stopVirtualNode || !endVirtualNode)
        engine::Log::error("VipTuHao " + sceneObject().name() +
                           ": startNode, stopNode or endNode is not a node of the graph");
}

void VipTuHao::start() {
    VipVisitor::start();
    // Read before any flight moves the plane, because every landing and take-off position is
    // computed from this point.
    if (engine::SceneObject* plane = Plane.get()) parkedAt_ = plane->transform().position();
    // hooked_ records that both handlers were added, so a repeated start() adds no second pair and
    // onDestroy() removes only what was added.
    if (stopVirtualNode && endVirtualNode && !hooked_) {
        stopVirtualNode->agentReached.Add<&VipTuHao::OnStopReached>(this);
        endVirtualNode->agentReached.Add<&VipTuHao::OnEndReached>(this);
        hooked_ = true;
    }
    SetActive(Plane, false);
    SetActive(Effect, false);
    SetActive(AirEffext, false);
}

void VipTuHao::onDestroy() {
    VipVisitor::onDestroy();
    // The node pointers are used here only while the agent manager still exists.
    if (hooked_ && AgentManager::instance()) {
        stopVirtualNode->agentReached.Remove<&VipTuHao::OnStopReached>(this);
        endVirtualNode->agentReached.Remove<&VipTuHao::OnEndReached>(this);
    }
    hooked_ = false;
}

void VipTuHao::SetStopSelector(bool on) {
    if (stopVirtualNode && stopVirtualNode->virtualNodeSelectorBase)
        stopVirtualNode->virtualNodeSelectorBase->setEnabled(on);
}

bool VipTuHao::Arrive() {
    // Checked before anything is changed, so a false return leaves plane and stop as they were and
    // update() simply starts another interval.
    if (!AgentManager::instance() || !VipTuHaoTemplate.get() || !startVirtualNode || !Plane.get()) {
        engine::Log::error("VipTuHao " + sceneObject().name() +
                           ": no visitor template, plane or start node; no rich visitor comes");
        return false;
    }
    SetStopSelector(false);  // the visitor waits at the stop
    SetActive(Plane, true);
    if (engine::Animator* plane = PlaneController()) {
        plane->setBool("ComeOn", true);
        plane->setBool("Go", false);
    }
    if (engine::Animator* body = BodyController()) {
        body->setBool("Go", false);
        body->setBool("Down", false);
    }
    // update() calls Animate() right after this in the same frame, so the state of the previous
    // visit must be gone by now: a leftover flight_ would put the plane straight on the runway.
    _isDown = _isGo = false;
    _hideTimer = 0.0f;
    flight_ = 0.0f;
    waitingToStepOut_ = true;
    Plane.get()->transform().setPosition(parkedAt_ + flightOffset);
    return true;
}

// The visitor steps out of the plane that has come to a stand.
void VipTuHao::StepOut() {
    // Cleared before the checks, so one landing makes at most one attempt to create a visitor.
    waitingToStepOut_ = false;
    AgentManager* manager = AgentManager::instance();
    engine::SceneObject* model = VipTuHaoTemplate.get();
    if (!manager || !model || !startVirtualNode) return;
    engine::SceneObject& visitor = Core::Utilities::Poolable::TryGetPoolable(*model);
    visitor.setParent(&sceneObject());
    visitor.setActive(true);
    // Placed after the change of parent and before CreatePassager, so the agent is created from an
    // object already standing at the start node.
    visitor.transform().setPosition(startVirtualNode->position);
    auto& entry = manager->CreatePassager(visitor);
    if (GameManager* gm = GameManager::instance()) ++gm->personCount;  // a passenger like any other, until it leaves
    // The object's own Agent component is used to configure the simulated agent and is then
    // disabled, leaving the movement to the simulated one.
    if (auto* authored = visitor.getComponent<Agents::Agent>()) {
        authored->Configure(*entry.agent);
        authored->setEnabled(false);
    }
    entry.agent->currentNode = startVirtualNode;
    entry.agent->Initialize();
    // Its own look: no skin is drawn for the rich visitor.
    entry.passenger = std::make_unique<Passenger>(visitor, PassengerProp{});
    // Kept so that the node handlers can tell this visitor from the other passengers; -1 means
    // none is out.
    visitorEntity_ = entry.id;
}

void VipTuHao::Animate(float dt) {
    engine::SceneObject* plane = Plane.get();
    if (!plane || !plane->activeSelf()) return;
    engine::Animator* controller = PlaneController();
    engine::Animator* body = BodyController();
    if (!_isGo) {
        flight_ += dt;
        // With the default offset (0, 40, 160), after 1 s of 4 the eased t is 0.15625, so the
        // plane is still 33.75 up and 135 away. From 4 s on t is 1 and it rests at parkedAt_.
        const float t = smooth(flight_ / kLandSeconds);
        plane->transform().setPosition(parkedAt_ + flightOffset * (1.0f - t));
        // A plane without a controller counts as landing; otherwise _isDown would never be set and
        // PlaneLanded() would stay false.
        const bool landing = !controller || controller->isInState(kLanding);
        if (landing && !_isDown && !(body && body->getBool("Down"))) {
            if (body) body->setBool("Down", true);
            _isDown = true;
            SetActive(AirEffext, false);
        }
        // True on one frame per landing, since StepOut() clears waitingToStepOut_.
        if (flight_ >= kLandSeconds && waitingToStepOut_) {
            SetActive(Effect, true);
            StepOut();
        }
        return;
    }
    _hideTimer += dt;
    const float t = smooth(_hideTimer / kHideAfter);
    // The signs work out to parkedAt_ + (x, y, -z) * t: the plane climbs back to the height it
    // came from but continues forward along z. With the default offset, 3 s into the 6 it is at
    // (0, 20, -80) from its place.
    plane->transform().setPosition(parkedAt_ - glm::vec3(-flightOffset.x, -flightOffset.y, flightOffset.z) * t);
    if (_hideTimer > kTrailAfter) SetActive(AirEffext, true);
    if (_hideTimer > kHideAfter) {
        // Hiding the plane also stops this method, through the activeSelf() check at its top,
        // until Arrive() shows it again.
        SetActive(Plane, false);
        SetActive(AirEffext, false);
        _hideTimer = 0.0f;
        _isGo = false;
    }
}

bool VipTuHao::IsOurVisitor(const VirtualNodes::VirtualNode::VirtualAgentBase& agent) const {
    // The nodes report whichever agent reaches them, so both handlers ask this first. The test for
    // a negative id keeps agents from matching between visits.
    return visitorEntity_ >= 0 && agent.entity && agent.entity->id == visitorEntity_;
}

void VipTuHao::OnStopReached(VirtualNodes::VirtualNode::VirtualAgentBase& agent) {
    if (!IsOurVisitor(agent)) return;
    Notify(VipVisitorNotice::What::Arrived, stopVirtualNode->position);
    AnalyUtil::sendEvent(Config::Reward_Scene_Expose, {{"Scene", std::string(Config::Vulgar_Tycoon)}});
}

void VipTuHao::OnEndReached(VirtualNodes::VirtualNode::VirtualAgentBase& agent) {
    if (!IsOurVisitor(agent)) return;
    // Forgotten first, so the take-off starts once for this visitor.
    visitorEntity_ = -1;
    if (engine::Animator* plane = PlaneController()) {
        plane->setBool("Go", true);
        plane->setBool("ComeOn", false);
    }
    if (engine::Animator* body = BodyController()) {
        body->setBool("Go", true);
        body->setBool("Down", false);
    }
    // From the next Animate() on, the take-off branch runs, timed from zero by _hideTimer.
    _isGo = true;
    _hideTimer = 0.0f;
    SetActive(Effect, false);
}

// The amount is ignored because the visitor leaves either way, paid or not. The next interval is
// already running by now, while the visitor is still walking back.
void VipTuHao::Answered(const BigInteger&) {
    SetStopSelector(true);  // the visitor walks back to the plane
    Notify(VipVisitorNotice::What::Left, stopVirtualNode ? stopVirtualNode->position : glm::vec3(0.0f));
}

}  // namespace PassengerOrvellan
