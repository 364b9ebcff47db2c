/*
 * Runs one counter's service loop on top of node events. Arrivals and departures at the service
 * node keep _agentCount, and Step counts _billTimer up only while an agent is present and the
 * selector is off, then switches the selector on to let that agent go. The departure event
 * switches it off again, pays and rewrites the queue figure, so the selector doubles as the
 * serving/releasing state. With a transport node the same timer boards passengers into the
 * standing vehicle and leaves the ring alone. Init has to resolve the nodes before the service
 * handlers can be registered.
 */
#include "station/Counter.h"

#include <algorithm>

#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Entities.h"
#include "simulation/Node.h"
#include "simulation/VirtualNodeSelectorBase.h"
#include "simulation/VirtualTransportAgent.h"
#include "station/BaseCom.h"
#include "station/CircleProgress.h"
#include "station/GuideManager.h"
#include "station/Transport.h"
#include "ui/ProgressIndicator.h"

namespace PassengerOrvellan::Objects {

using VirtualNodes::VirtualNode;

namespace {

// Returns a reference, so assigning to guideStep() changes the step held by GameDataManager
// itself.
int& guideStep() { return GameDataManager::instance().Domain().guideStepId; }

}  // namespace

VirtualNode* Counter::Live(int nodeId) const {
    AgentManager* manager = AgentManager::instance();
    if (!manager || nodeId < 0) return nullptr;
    auto* entity = manager->GetNodeById(nodeId);
    return entity ? entity->node.get() : nullptr;
}

// The ids are kept beside the pointers because Live looks the nodes up again by id at teardown; -1
// stands for a missing node, and Live answers null for it.
void Counter::Init() {
    AgentManager* manager = AgentManager::instance();
    if (!manager) return;
    m_pNode = passengerNode ? manager->GetVirtualNode(*passengerNode.get()) : nullptr;
    m_tNode = transportNode ? manager->GetVirtualNode(*transportNode.get()) : nullptr;
    m_pNodeId = passengerNode ? passengerNode->VirtualNodeID() : -1;
    m_tNodeId = transportNode ? transportNode->VirtualNodeID() : -1;
}

void Counter::SetSelector(bool enabled) {
    if (_curPassengerSelector) _curPassengerSelector->setEnabled(enabled);
}

// Called from both start and onEnable. The flag prevents a second subscription, which would count
// and pay each agent twice; without a node it stays false, so a later call can still register.
void Counter::RegisterServiceHandlers() {
    if (_registerdAgentDelegate || !m_pNode) return;
    m_pNode->agentReached.Add<&Counter::onAgentReached>(this);
    m_pNode->agentLeft.Add<&Counter::onAgentLeft>(this);
    _registerdAgentDelegate = true;
}

void Counter::RemoveServiceHandlers() {
    if (!_registerdAgentDelegate) return;
    if (VirtualNode* node = Live(m_pNodeId)) {
        node->agentReached.Remove<&Counter::onAgentReached>(this);
        node->agentLeft.Remove<&Counter::onAgentLeft>(this);
    }
    _registerdAgentDelegate = false;
}

void Counter::start() {
    if (m_pNode) {
        _curPassengerSelector = m_pNode->virtualNodeSelectorBase.get();
        SetSelector(false);
        RegisterServiceHandlers();
        m_pNode->agentCount = maxNumber;
    }
    if (m_tNode && m_tNode->virtualNodeSelectorBase) m_tNode->virtualNodeSelectorBase->setEnabled(false);
    _agentCount = 0;
    if (player && !progress) CreateProgress();
}

// On an enable that comes before start, _curPassengerSelector is still null and SetSelector does
// nothing; start then switches the selector off itself.
void Counter::onEnable() {
    SetSelector(false);
    if (progress) {
        progress->setActive(true);
    } else if (player && baseCom) {
        CreateProgress();
    }
    RegisterServiceHandlers();
}

void Counter::onDisable() {
    SetSelector(true);
    if (progress) progress->setActive(false);
    RemoveServiceHandlers();
}

void Counter::onDestroy() {
    RemoveServiceHandlers();
    if (_registerdDelegate) {
        if (VirtualNode* stop = Live(m_tNodeId)) {
            stop->agentReached.Remove<&Counter::onAgentAtTransportNodeReached>(this);
            stop->agentLeft.Remove<&Counter::onAgentAtTransportNodeLeft>(this);
        }
        _registerdDelegate = false;
    }
}

void Counter::CreateProgress() {
    BaseCom* owner = baseCom.get();
    engine::SceneObject* templateObject = owner ? owner->GetProgressTemplate() : nullptr;
    if (!templateObject) return;
    engine::SceneObject* canvas = owner->GetGameWorldCanvas();
    engine::SceneObject& copy = engine::instantiate(*templateObject, canvas);
    copy.setName(templateObject->name() + "_" + sceneObject().name());
    copy.setActive(true);
    if (engine::SceneObject* over = player.get()) copy.transform().setPosition(over->transform().position());
    if (auto* ring = copy.getComponent<CircleProgress>()) ring->SetProgressData(player.get(), canvas);
    // Must be set before ShowProgress, which creates a ring when progress is empty and would
    // otherwise call back into this method.
    progress = &copy;
    ShowProgress(0.0f);
}

void Counter::ShowProgress(float fraction) {
    // Made on demand: the owner may have claimed this counter after its first frame.
    if (!progress && player && baseCom && isActiveAndEnabled()) CreateProgress();
    engine::SceneObject* indicator = progress.get();
    if (!indicator) return;
    if (auto* ring = indicator->getComponent<CircleProgress>()) {
        ring->OnProgressChanged(fraction);
    } else if (auto* bar = indicator->getComponentInChildren<ui::ProgressIndicator>(true)) {
        // A maximum of 1 lets a plain bar take the same 0 to 1 fraction as the ring.
        bar->setMaxValue(1.0f);
        bar->setValue(fraction);
    }
}

// With 4 agents listed and leaving = 1, the slot for this counter becomes 3. The list grows to
// reach the slot, so child index 2 on an empty list gives three entries, the new ones 0; a
// negative child index writes no slot.
void Counter::WriteQueue(int leaving) {
    if (!m_pNode) return;
    if (GameManager* gm = GameManager::instance()) {
        auto& lists = isFacility ? gm->facilityQueueDic : gm->buildQueueDic;
        std::vector<int>& list = lists[facilityOrBuildingId];
        if (facilityOrBuildingChildIdx >= 0) {
            const auto index = static_cast<std::size_t>(facilityOrBuildingChildIdx);
            if (list.size() <= index) list.resize(index + 1, 0);
            list[index] = std::max(m_pNode->GetAgentsCount() - leaving, 0);
        }
    }
    m_pNode->agentCount = maxNumber;
}

void Counter::onAgentReached(VirtualAgentBase&) {
    ++_agentCount;
    if (guideStep() == 2) guideStep() = 3;
    WriteQueue(0);
}

void Counter::onAgentLeft(VirtualAgentBase& agent) {
    // Off before anything else, so the next agent in line is held for a service time of its own.
    SetSelector(false);
    --_agentCount;
    if (!earnMoney.isZero()) {
        // AddMoney returns the amount really credited, which doubling can raise above earnMoney;
        // the running total and the floating text both use that result.
        const BigInteger credited = GameDataManager::instance().AddMoney(earnMoney, true);
        credited_ = credited_ + credited;
        // The coins and the green "+amount" over the agent that paid (over the counter when it has no body).
        engine::SceneObject* payer = agent.entity ? agent.entity->sceneObject.get() : nullptr;
        EffectsManager::instance().SpawnParticleEffect(payer ? *payer : sceneObject(), ParticleName::MoneyBlast, false,
                                                       Global::serializeNumber(credited));
        if (isFacility) {
            auto& gdm = GameDataManager::instance();
            gdm.UpdateTaskValue(0, facilityOrBuildingId, 1, 1);
            gdm.UpdateNewTaskValue(0, facilityOrBuildingId, 1, 1);
        }
        // Moves 4 to 5 or 5 to 6, and only on a departure that paid. Step 6 is the one the
        // boarding branch of Step waits for.
        if (guideStep() == 4 || guideStep() == 5) ++guideStep();
    }
    ++releases_;
    // The node still lists the agent while its left event is raised: it is on its way out.
    WriteQueue(1);
}

void Counter::onAgentAtTransportNodeReached(VirtualAgentBase& agent) {
    ++_transportCount;
    _agentAtTransportNode = dynamic_cast<VirtualAgents::VirtualTransportAgent*>(&agent);
}

void Counter::onAgentAtTransportNodeLeft(VirtualAgentBase&) {
    --_transportCount;
    // The handlers are first added in Step, so a vehicle already standing there can leave without
    // having been counted; the clamp keeps such a departure from making the count negative.
    if (_transportCount <= 0) {
        _transportCount = 0;
        _agentAtTransportNode = nullptr;
    }
}

void Counter::Release() { SetSelector(true); }

void Counter::update() { Step(engine::Time::deltaTime()); }

void Counter::Step(float deltaTime) {
    // Without an owner the counter works out its own capacity every frame. Once baseCom is set,
    // maxNumber is left as the owner wrote it.
    if (!baseCom) {
        if (isFacility) {
            maxNumber = facilityOrBuildingId == 15   ? 1
                        : facilityOrBuildingId == 13 ? Global::FacilityQueueNum(13) / 3
                                                     : Global::FacilityQueueNum(facilityOrBuildingId);
        } else {
            maxNumber = Global::BuildingQueueNum(facilityOrBuildingId);
        }
    }
    if (!m_pNode) return;
    m_pNode->agentCount = maxNumber;
    // False when there is no selector at all, so such a counter never serves. After Release it
    // stays false until onAgentLeft, which keeps the timer from running while the served agent
    // walks off.
    const bool selectorOff = _curPassengerSelector && !_curPassengerSelector->enabled();

    if (m_tNode) {
        if (!_registerdDelegate) {
            m_tNode->agentReached.Add<&Counter::onAgentAtTransportNodeReached>(this);
            m_tNode->agentLeft.Add<&Counter::onAgentAtTransportNodeLeft>(this);
            _registerdDelegate = true;
        }
        auto* vehicle = _agentAtTransportNode;
        if (!vehicle || !vehicle->IsStop() || _agentCount <= 0 || !selectorOff) return;
        _billTimer += deltaTime;
        if (_billTimer < billTime) return;
        // Reset before the boarding attempt, so a refused passenger is tried again after another
        // full billTime rather than on the next frame.
        _billTimer = 0.0f;
        auto* transport = dynamic_cast<Transport*>(vehicle->transportEntity->transport.get());
        if (!transport || !transport->AddPassenger()) return;  // full: the passenger keeps waiting
        if (guideStep() == 6) {
            guideStep() = 7;
            if (GuideManager* guide = GuideManager::instance()) guide->ClearTarget();
        }
        Release();
        return;
    }

    if (_agentCount <= 0 || !selectorOff) return;
    _billTimer += deltaTime;
    const bool fast = GameManager::instance() && GameManager::instance()->isCashSpeedUp;
    const float serviceTime = fast ? billTime / 2.0f : billTime;
    // With billTime 2 and no speed-up, a timer of 0.5 fills the ring to 0.25; with the speed-up
    // the service time is 1 and the same timer gives 0.5. A service time of 0 would divide by
    // zero, hence the fixed 1.0.
    if (_billTimer <= serviceTime) {
        ShowProgress(serviceTime > 0.0f ? _billTimer / serviceTime : 1.0f);
        return;
    }
    _billTimer = 0.0f;
    ShowProgress(0.0f);
    Release();
}

}  // namespace PassengerOrvellan::Objects
