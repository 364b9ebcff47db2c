/*
 * Keeps two car counts in step with the road. The graph supplies the approach nodes, start
 * subscribes to them, and their arrival events raise the counts, while the frame step lowers both
 * when a car is due out. Arrivals and departures each end by updating what the nodes still admit.
 * Passengers and leaving cars are requested by raising spawnMaxNum on a spawn point.
 */
#include "station/Garage.h"

#include <algorithm>

#include "content/GameConfigManager.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Node.h"
#include "station/InitialSpawnPoint.h"

namespace PassengerOrvellan {

// Of the draws 1 to 99, 49 give one passenger, 30 two, 15 three and 5 four.
int Garage::PassengersOut(int r) {
    if (r < 50) return 1;
    if (r < 80) return 2;
    if (r > 94) return 4;
    return 3;
}

int Garage::Places() { return std::max(Global::ParkCout() - kOpenAirPlaces, 0); }

float Garage::DepartureRate() {
    float rate = Global::CarPerMinute();
    const auto& promotion = GameDataManager::instance().Domain().propaganda;
    if (promotion.timeLeft > 0.0f) rate *= 1.0f + GameConfigManager::instance().GetPropagandaById(promotion.id).add;
    return rate;
}

void Garage::InitWithGraph(AgentManager& manager) {
    m_inNode = InNode ? manager.GetVirtualNode(*InNode.get()) : nullptr;
    m_comingNode = ComingNode ? manager.GetVirtualNode(*ComingNode.get()) : nullptr;
}

void Garage::start() {
    // The graph may not have been handed over yet, and the subscriptions below need the nodes.
    if (!m_inNode || !m_comingNode)
        if (AgentManager* manager = AgentManager::instance()) InitWithGraph(*manager);
    if (!m_inNode || !m_comingNode) {
        engine::Log::error("Garage " + sceneObject().name() + ": " + (m_inNode ? "ComingNode" : "InNode") +
                           " has no node; the garage stays closed");
    }
    if (m_comingNode) m_comingNode->agentReached.Add<&Garage::OnCarComing>(this);
    if (m_inNode) m_inNode->agentReached.Add<&Garage::OnCarIn>(this);
    registered_ = true;
    m_inCarCout = m_CarCout = 0;
    m_timer = 0.0f;
}

void Garage::onDestroy() {
    // Before start nothing was subscribed, and once the manager is gone its nodes are not touched.
    if (!registered_ || !AgentManager::instance()) return;
    if (m_comingNode) m_comingNode->agentReached.Remove<&Garage::OnCarComing>(this);
    if (m_inNode) m_inNode->agentReached.Remove<&Garage::OnCarIn>(this);
}

// Each approach node takes no more cars than there are places left: its
// capacity counts the cars already on their way to it, so a car that chose
// it a moment before it closed still finds a place.
void Garage::Admit() {
    const int places = Places();
    const auto open = [](VirtualNodes::VirtualNode* node, int left) {
        if (!node) return;
        node->active = left > 0;
        if (left > 0) node->agentCount = left;
    };
    // With 4 places, 3 cars counted as coming and 1 inside, the first node takes 1 more and the
    // second 3.
    open(m_comingNode, places - m_CarCout);
    open(m_inNode, places - m_inCarCout);
}

void Garage::OnCarComing(VirtualAgentBase&) {
    ++m_CarCout;
    Admit();
}

void Garage::OnCarIn(VirtualAgentBase&) {
    ++m_inCarCout;
    Admit();
    if (GameManager* gm = GameManager::instance()) {
        ++gm->CarParkCount;
        gm->CarReadyParkCount = std::max(gm->CarReadyParkCount - 1, 0);
    }
    if (Objects::InitialSpawnPoint* out = personOutSp.get()) {
        const int n = PassengersOut(engine::Random::shared().range(1, 100));
        // A negative limit is lifted to 0 first, so the whole draw counts: -1 and 2 give 2, not 1.
        out->spawnMaxNum = std::max(out->spawnMaxNum, 0) + n;
    }
}

void Garage::update() { Step(engine::Time::deltaTime(), engine::Random::shared().range(kWaitMin, kWaitEnd)); }

void Garage::Step(float deltaTime, int k) {
    Admit();
    if (m_inCarCout <= 0) return;
    m_timer += deltaTime;
    const float rate = DepartureRate();
    if (!(rate > 0.0f)) return;
    // At 6 cars a minute the unit is 10 seconds, so the car leaves after 100 to about 140 seconds,
    // on the first frame whose k is small enough.
    if (m_timer >= 60.0f / rate * static_cast<float>(k)) Depart();
}

void Garage::Depart() {
    m_inCarCout = std::max(m_inCarCout - 1, 0);
    m_CarCout = std::max(m_CarCout - 1, 0);
    if (Objects::InitialSpawnPoint* out = carOutSP.get()) out->spawnMaxNum = std::max(out->spawnMaxNum, 0) + 1;
    if (GameManager* gm = GameManager::instance()) gm->CarParkCount = std::max(gm->CarParkCount - 1, 0);
    m_timer = 0.0f;
    ++departures_;
    Admit();
}

}  // namespace PassengerOrvellan
