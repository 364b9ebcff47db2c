/*
 * Runs one bay through its cycle, driven by the arrival and departure events of its logic nodes
 * and by a timer. An arriving car fixes its own length of stay, is held by switching off the stop
 * node's selector, and hands a passenger quota to the spawn point on the same object. Either a
 * returning passenger or the expired timer then ends in ReleaseCar. A list shared by all bays
 * records which are open, since their number can shorten the stay.
 */
#include "station/ParkingSpace.h"

#include <algorithm>
#include <vector>

#include "content/GameConfigManager.h"
#include "economy/Global.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Node.h"
#include "simulation/VirtualNodeSelectorBase.h"
#include "station/InitialSpawnPoint.h"

namespace PassengerOrvellan {

namespace {

VirtualNodes::VirtualNode* logicOf(AgentManager& manager, const engine::ComponentRef<Nodes::Node>& node) {
    return node ? manager.GetVirtualNode(*node.get()) : nullptr;
}

// The bays standing open (enabled in an active row), in every scene.
std::vector<const ParkingSpace*>& openBays() {
    static auto* bays = new std::vector<const ParkingSpace*>;  // outlives every bay, even at exit
    return *bays;
}

void forget(const ParkingSpace* bay) {
    auto& bays = openBays();
    bays.erase(std::remove(bays.begin(), bays.end(), bay), bays.end());
}

void setSelector(VirtualNodes::VirtualNode* node, bool enabled) {
    if (node && node->virtualNodeSelectorBase) node->virtualNodeSelectorBase->setEnabled(enabled);
}

}  // namespace

void ParkingSpace::Init() {
    AgentManager* manager = AgentManager::instance();
    if (!manager) return;
    m_onNode = logicOf(*manager, onNode);
    m_stopNode = logicOf(*manager, stopNode);
    m_offNode = logicOf(*manager, offNode);
}

int ParkingSpace::PassengersOut(int r) {
    const int valueBase = GameConfigManager::instance().GetLegendaryDataById(3).valueBase;
    // Each legendary level lowers the threshold, moving draws from one passenger to two. With
    // valueBase times level at 10, t is 75: draws 1 to 74 give one, 75 to 89 two, 90 to 94 three,
    // and the rest four.
    const int t = 85 - valueBase * GameDataManager::instance().LegendaryLv(3);
    if (r < t) return 1;
    if (r < 90) return 2;
    if (r < 95) return 3;
    return 4;
}

ParkingSpace::~ParkingSpace() { forget(this); }

void ParkingSpace::onEnable() {
    // Removing first keeps a bay listed once even if it is enabled twice; a double entry would
    // inflate OpenBays and lengthen the stay.
    forget(this);
    openBays().push_back(this);
}

void ParkingSpace::onDisable() { forget(this); }

int ParkingSpace::OpenBays() const {
    const engine::Scene* scene = &sceneObject().scene();
    return static_cast<int>(std::count_if(openBays().begin(), openBays().end(), [&](const ParkingSpace* bay) {
        return &bay->sceneObject().scene() == scene;
    }));
}

float ParkingSpace::StaySeconds(int openBays) {
    const float flow = GameDataManager::instance().GetRealCarFlow();
    int places = Global::ParkCout();
    if (openBays > 0) places = std::min(places, openBays);
    // Tested before the division below, so a flow of zero never divides. A single place would give
    // a stay of zero, which the minimum replaces anyway.
    if (flow <= 0.0f || places <= 1) return kLeastStay;
    // With 5 places and 6 cars a minute the stay is 60 * 4 / 6 = 40 seconds; at 60 cars a minute
    // it would be 4, raised to kLeastStay.
    return std::max(60.0f * static_cast<float>(places - 1) / flow, kLeastStay);
}

void ParkingSpace::start() {
    if (m_onNode) {
        m_onNode->active = false;
        m_onNode->agentReached.Add<&ParkingSpace::OnPassengerBack>(this);
    }
    if (m_stopNode) {
        m_stopNode->agentReached.Add<&ParkingSpace::OnCarReached>(this);
        m_stopNode->agentLeft.Add<&ParkingSpace::OnCarLeft>(this);
    }
    registered_ = true;
}

void ParkingSpace::onDestroy() {
    // The nodes are touched only while the agent manager exists, and only if start added the
    // handlers.
    if (!registered_ || !AgentManager::instance()) return;
    if (m_onNode) m_onNode->agentReached.Remove<&ParkingSpace::OnPassengerBack>(this);
    if (m_stopNode) {
        m_stopNode->agentReached.Remove<&ParkingSpace::OnCarReached>(this);
        m_stopNode->agentLeft.Remove<&ParkingSpace::OnCarLeft>(this);
    }
}

void ParkingSpace::update() { Step(engine::Time::deltaTime()); }

void ParkingSpace::Step(float deltaTime) {
    // The tutorial's first steps bring one car and its one passenger by their own
    // rule (the spawn points wait for them); that car waits for its traveller.
    if (!waiting_ || (Global::isGuideRuning(true) && GameDataManager::instance().GuideStepId() < 6)) return;
    stood_ += deltaTime;
    // The stood time keeps growing past the stay, so a car held back by the next check leaves in
    // the first frame without a traveller on the way.
    if (stood_ < stay_) return;
    // A traveller already walking to the car takes it when they come.
    if (m_onNode && m_onNode->GetAgentsCount() > 0) return;
    ReleaseCar();
}

void ParkingSpace::OnCarReached(VirtualAgentBase&) {
    waiting_ = true;
    stood_ = 0.0f;
    // Fixed at arrival: bays opening or a changed flow affect the next car, not this one.
    stay_ = StaySeconds();
    setSelector(m_stopNode, false);
    if (m_onNode) m_onNode->active = true;
    if (auto* spawn = sceneObject().getComponent<Objects::InitialSpawnPoint>()) {
        auto& domain = GameDataManager::instance().Domain();
        int out = 0;
        // The guide's first car always lets out exactly one passenger, and its arrival moves the
        // guide on to step 2.
        if (domain.guideStepId == 1) {
            out = 1;
            domain.guideStepId = 2;
        } else {
            out = PassengersOut(engine::Random::shared().range(1, 100));
        }
        spawn->spawnMaxNum = out;
        spawn->startVirtualNode = m_offNode;
        spawn->isSpawning = true;
    }
    if (GameManager* gm = GameManager::instance(); gm && gm->CarParkCount < Global::ParkCout()) {
        // The car moves from the cars on their way to the parked ones, so both counters change
        // together.
        ++gm->CarParkCount;
        --gm->CarReadyParkCount;
    }
}

void ParkingSpace::OnPassengerBack(VirtualAgentBase&) { ReleaseCar(); }

void ParkingSpace::ReleaseCar() {
    waiting_ = false;
    // The car is taken (or drives off): out of every traveller's choice at once, not from the
    // next activity refresh, or one choosing later in this tick would walk to
    // an empty bay.
    if (m_onNode) m_onNode->active = m_onNode->activeInHierarchy = false;
    // The selector goes back on last, when the bay is already closed to travellers, and the car
    // can choose its next node again.
    setSelector(m_stopNode, true);
}

void ParkingSpace::OnCarLeft(VirtualAgentBase&) {
    if (GameManager* gm = GameManager::instance(); gm && gm->CarParkCount > 0) --gm->CarParkCount;
}

}  // namespace PassengerOrvellan
