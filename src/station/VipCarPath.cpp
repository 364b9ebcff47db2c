/*
 * Brings one car from the traffic graph's start node to its stop and turns its stay there into
 * visitor notices. Arrive takes the car from the pool and registers it with the agent manager; the
 * stop node's reached and left signals then open and close the time in which a tap counts.
 * Answered shows the way out. InitWithGraph must resolve the nodes before start, since start hooks
 * the stop node only if it is already known.
 */
#include "station/VipCarPath.h"

#include "camera/InputController.h"
#include "economy/Config.h"
#include "engine/Log.h"
#include "flow/GameManager.h"
#include "services/AnalyUtil.h"
#include "simulation/AgentManager.h"
#include "simulation/Agents.h"
#include "simulation/VirtualAgent.h"
#include "station/BaseCom.h"
#include "station/Transport.h"
#include "util/Poolable.h"

namespace PassengerOrvellan {

void VipCarPath::InitWithGraph(AgentManager& manager) {
    startVirtualNode = LogicOf(manager, startNode);
    stopVirtualNode = LogicOf(manager, stopNode);
    if (!startVirtualNode || !stopVirtualNode)
        engine::Log::error("VipCarPath " + sceneObject().name() + ": startNode or stopNode is not a node of the graph");
}

void VipCarPath::start() {
    VipVisitor::start();
    if (auto* input = InputController::instance())
        tapToken_ = input->tapped.add([this](const PointerActionInfo& pointer) { OnTapped(pointer); });
    // hooked_ keeps a repeated start from adding the handlers twice, and tells onDestroy whether
    // there is anything to remove.
    if (stopVirtualNode && !hooked_) {
        stopVirtualNode->agentReached.Add<&VipCarPath::OnStopReached>(this);
        stopVirtualNode->agentLeft.Add<&VipCarPath::OnStopLeft>(this);
        hooked_ = true;
    }
    ShowWayOut(false);
}

void VipCarPath::onDestroy() {
    VipVisitor::onDestroy();
    if (auto* input = InputController::instance(); input && tapToken_ != 0) input->tapped.remove(tapToken_);
    tapToken_ = 0;
    // The nodes belong to the agent manager: only while it lives are they there.
    if (hooked_ && AgentManager::instance()) {
        stopVirtualNode->agentReached.Remove<&VipCarPath::OnStopReached>(this);
        stopVirtualNode->agentLeft.Remove<&VipCarPath::OnStopLeft>(this);
    }
    hooked_ = false;
}

bool VipCarPath::Arrive() {
    AgentManager* manager = AgentManager::instance();
    engine::SceneObject* model = VipCarTemplate.get();
    if (!manager || !model || !startVirtualNode) {
        engine::Log::error("VipCarPath " + sceneObject().name() + ": no car template or start node; no VIP car comes");
        return false;
    }
    engine::SceneObject& car = Core::Utilities::Poolable::TryGetPoolable(*model);
    car.setParent(&sceneObject());
    car.setActive(true);
    car.transform().setPosition(startVirtualNode->position);
    auto& entry = manager->CreateTransport(car, -1, nullptr, true);
    if (GameManager* gm = GameManager::instance()) ++gm->CarCount;  // counted as every car is, until it leaves
    if (auto* authored = car.getComponent<Agents::Agent>()) {
        authored->Configure(*entry.agent);
        // The authored component only configures the entry's agent, which is the one given the
        // start node and initialized below, so it is switched off.
        authored->setEnabled(false);
    }
    // Keep this ahead of Initialize, so the agent already has its node when that runs.
    entry.agent->currentNode = startVirtualNode;
    entry.agent->Initialize();
    entry.transport = std::make_unique<Transport>(entry, -1, nullptr, true);
    carEntity_ = entry.id;
    _curCar = &car;
    // A pooled car can come back with its ring still lit from an earlier visit. SetRing works
    // through _curCar, so it has to follow the assignment above.
    SetRing(false);
    _isCanClick = false;
    ShowWayOut(false);
    return true;
}

bool VipCarPath::IsOurCar(const VirtualNodes::VirtualNode::VirtualAgentBase& agent) const {
    // The stop's signals pass whichever agent is there, so the entity id picks out this car. An id
    // of -1 means no car is being followed, and an agent without an entity never matches.
    return carEntity_ >= 0 && agent.entity && agent.entity->id == carEntity_;
}

void VipCarPath::OnStopReached(VirtualNodes::VirtualNode::VirtualAgentBase& agent) {
    if (!IsOurCar(agent)) return;
    _isCanClick = true;
    SetRing(true);
    Notify(VipVisitorNotice::What::Arrived, stopVirtualNode->position);
    AnalyUtil::sendEvent(Config::Reward_Scene_Expose, {{"Scene", std::string(Config::VIP_Car)}});
}

void VipCarPath::OnStopLeft(VirtualNodes::VirtualNode::VirtualAgentBase& agent) {
    if (!IsOurCar(agent)) return;
    _isCanClick = false;
    SetRing(false);
    Notify(VipVisitorNotice::What::Left, stopVirtualNode->position);
    // Cleared last, since IsOurCar depends on it; later signals from the stop are then ignored.
    // _curCar stays set, so EffectAnchor can still return the car.
    carEntity_ = -1;
}

void VipCarPath::OnTapped(const PointerActionInfo& pointer) {
    if (pointer.startedOverUI || !_isCanClick) return;
    for (const engine::RaycastHit& hit : BaseCom::TapHits(pointer.currentPosition)) {
        // Objects with other names are skipped rather than ending the search, so something else in
        // the hit list doesn't block the tap.
        if (!BaseCom::HitObject(hit).name().starts_with(kTapPrefix)) continue;
        // Cleared before the notice goes out, so a second tap during the same stop sends nothing.
        _isCanClick = false;
        Notify(VipVisitorNotice::What::Tapped, stopVirtualNode->position);
        return;
    }
}

void VipCarPath::Answered(const BigInteger&) {
    // The answer can also follow a tap on the prompt, which doesn't pass through OnTapped, so the
    // flag is cleared here too.
    _isCanClick = false;
    ShowWayOut(true);  // the car drives away
}

void VipCarPath::SetRing(bool shown) {
    engine::SceneObject* car = _curCar.get();
    if (engine::SceneObject* ring = car ? car->findChild(std::string(kRing)) : nullptr) ring->setActive(shown);
}

void VipCarPath::ShowWayOut(bool shown) {
    engine::SceneObject* way = endGo.get();
    // Returning when the state already matches means UpdateNode is requested only on a change from
    // hidden to shown.
    if (!way || way->activeSelf() == shown) return;
    way->setActive(shown);
    // Nodes shown for the first time join the graph at the next tick.
    if (shown)
        if (AgentManager* manager = AgentManager::instance()) manager->UpdateNode();
}

}  // namespace PassengerOrvellan
