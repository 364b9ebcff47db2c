/*
 * Gathers a run's figures: a record per minute, what counters served and earned, and how long
 * agents stand still. Attach comes first, as it collects the counters and the node names where
 * waiting is expected. Observe then takes the game clock and the step: it sums time-weighted
 * rates, has Watch compare positions with the kept ones, and closes minutes as the clock passes
 * them. Sample reads the current totals for each closed minute.
 */
#include "station/StationRunStats.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "economy/Global.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "services/AdManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Entities.h"
#include "simulation/VirtualAgent.h"
#include "simulation/VirtualNode.h"
#include "station/Counter.h"
#include "station/ParkingSpace.h"

namespace PassengerOrvellan {

namespace {

// Where visitors stand by rule until their own behaviour sends them on.
constexpr std::array<std::string_view, 5> kVisitorStops{"vip.stop", "tuhao.stand", "courier.stop0", "courier.stop1",
                                                        "garage"};

}  // namespace

void StationRunStats::Attach() {
    counters_.clear();
    ruleGivenWaits_.clear();
    for (auto* root : engine::Engine::current().scene().roots()) {
        for (auto* c : root->getComponentsInChildren<Objects::Counter>(true)) counters_.emplace_back(c);
        // A bay whose m_stopNode is still null adds no name, so attach once the bays have their
        // nodes.
        for (auto* bay : root->getComponentsInChildren<ParkingSpace>(true))
            if (bay->m_stopNode) ruleGivenWaits_.insert(bay->m_stopNode->name);
    }
    ruleGivenWaits_.insert(kVisitorStops.begin(), kVisitorStops.end());
}

bool StationRunStats::IsRuleGivenWait(const std::string& node) const { return ruleGivenWaits_.count(node) > 0; }

// Walks two lists side by side, so entities must come in ascending id order, which kept then
// inherits. With kept ids 2, 5, 9 and entities 5, 9, 12, record 2 is dropped, 5 and 9 match and 12
// starts anew. stillNext_ is scratch space shared by both calls, cleared at the start and swapped
// into kept at the end.
template <class Registry>
void StationRunStats::Watch(const Registry& entities, std::vector<Still>& kept, double gameSeconds) {
    stillNext_.clear();
    std::size_t k = 0;
    for (const auto& entity : entities) {
        while (k < kept.size() && kept[k].id < entity->id) ++k;  // gone since
        const bool known = k < kept.size() && kept[k].id == entity->id;
        if (!entity->agent) {
            // Without an agent there is no position to compare, so the record stays as it is and
            // its clock runs on.
            if (known) stillNext_.push_back(kept[k]);
            continue;
        }
        const glm::vec3 at = entity->agent->m_position;
        // Compares with the place where the standstill began, so slow drift adds up: at 0.004 a
        // frame along one axis, the third frame reaches 0.012 and restarts the clock.
        if (!known || glm::any(glm::greaterThan(glm::abs(at - kept[k].position), glm::vec3(0.01f)))) {
            stillNext_.push_back({entity->id, at, gameSeconds});
            continue;
        }
        Still s = kept[k];
        const double still = gameSeconds - s.since;
        const auto* node = entity->agent->currentNode;
        const std::string& name = node ? node->name : kNowhere;
        // atNode keeps a pointer into standstillByNode to spare a lookup by name each frame, so
        // entries there must not move or be erased while records point at them.
        if (!s.atNode || s.node != node) {
            s.node = node;
            s.atNode = &standstillByNode[name];
        }
        *s.atNode = std::max(*s.atNode, still);
        // Waits by rule still count in standstillByNode, but not towards the overall maximum.
        if (still > maxStandstillSeconds && !IsRuleGivenWait(name)) {
            maxStandstillSeconds = still;
            maxStandstillNode = name;
        }
        stillNext_.push_back(s);
    }
    kept.swap(stillNext_);
}

void StationRunStats::Observe(double gameSeconds, float step) {
    AgentManager* manager = AgentManager::instance();
    if (!manager) return;
    const AdManager* ads = AdManager::instance();
    const double doubled = ads && ads->doubleSwitch ? 2.0 : 1.0;
    // Rate times seconds, divided by the seconds when the minute closes: 10 for 30 s, then 20 for
    // 30 s, gives 900 / 60 = 15.
    shownSum_ += GameDataManager::instance().GetTotalEarnTotalPerS().toDouble() * doubled * step;
    shownSeconds_ += step;
    listedCars_ += static_cast<double>(Global::CarPerMinute()) * step;
    listedSeconds_ += step;
    maxPassengers = std::max(maxPassengers, static_cast<int>(manager->passagerEntities.size()));
    Watch(manager->passagerEntities, stillPassengers_, gameSeconds);
    Watch(manager->transportEntities, stillVehicles_, gameSeconds);
    // A negative value means no credit yet, so the first one seen stays.
    if (firstCreditSeconds < 0 && Credited() > BigInteger()) firstCreditSeconds = gameSeconds;
    // A minute that began after the last frame before this one passed with the game away.
    while (gameSeconds + 1e-6 >= 60.0 * nextMinute_) {
        Minute m = Sample(nextMinute_);
        // If the clock jumps from 50 s to 190 s, minutes 1, 2 and 3 close together. Minute 1 is
        // present; 2 and 3 began at 60 and 120, after 50, and are not. This needs lastObserved_ to
        // hold the earlier frame until the loop ends.
        m.present = 60.0 * (nextMinute_ - 1) < lastObserved_ + 1e-6 || nextMinute_ == 1;
        if (m.present && shownSeconds_ > 0) m.shownPerSecond = shownSum_ / shownSeconds_;
        shownSum_ = shownSeconds_ = 0;
        const auto park = m.servedByFacility.find(0);
        const int parkServed = park == m.servedByFacility.end() ? 0 : park->second;
        // The served count runs over the whole run, so arrivals are a difference: 12 at one minute
        // and 17 at the next make 5.
        m.carsArrived = parkServed - parkServedBefore_;
        parkServedBefore_ = parkServed;
        if (listedSeconds_ > 0) m.carPerMinute = static_cast<float>(listedCars_ / listedSeconds_);
        listedCars_ = listedSeconds_ = 0;
        timeline.push_back(std::move(m));
        ++nextMinute_;
    }
    lastObserved_ = gameSeconds;
}

StationRunStats::Minute StationRunStats::Sample(int minute) const {
    auto& progress = GameDataManager::instance();
    Minute m;
    m.minute = minute;
    m.money = progress.GetMoney();
    m.incomePerSecond = progress.GetTotalEarnTotalPerS();
    m.credited = Credited();
    if (AgentManager* manager = AgentManager::instance())
        m.passengers = static_cast<int>(manager->passagerEntities.size());
    if (GameManager* game = GameManager::instance()) m.cars = game->CarCount;
    m.carPerMinute = Global::CarPerMinute();  // a minute with no frame keeps the level it was left at
    for (const auto& [id, tally] : Facilities()) m.servedByFacility[id] = tally.served;
    return m;
}

std::map<int, StationRunStats::Tally> StationRunStats::Facilities() const {
    std::map<int, Tally> out;
    for (const auto& ref : counters_) {
        const auto* c = ref.get();
        if (!c || !c->isFacility) continue;
        // The first counter of an id creates the entry and later ones add to it.
        Tally& t = out[c->facilityOrBuildingId];
        t.served += c->Releases();
        t.earned = t.earned + c->Credited();
    }
    return out;
}

std::map<int, StationRunStats::Tally> StationRunStats::Buildings() const {
    std::map<int, Tally> out;
    for (const auto& ref : counters_) {
        const auto* c = ref.get();
        // Counters of buildings share the id field with those of facilities, so the two are
        // tallied apart; in one map, building 1 and facility 1 would merge.
        if (!c || c->isFacility) continue;
        Tally& t = out[c->facilityOrBuildingId];
        t.served += c->Releases();
        t.earned = t.earned + c->Credited();
    }
    return out;
}

BigInteger StationRunStats::Credited() const {
    BigInteger sum;
    for (const auto& c : counters_)
        if (c) sum = sum + c->Credited();
    return sum;
}

std::string StationRunStats::StatusLine(const Minute& m) {
    char head[48];
    std::snprintf(head, sizeof head, "minute %4d", m.minute);
    std::string line = std::string(head) + "  money " + Global::serializeNumber(m.money) + "  income/s " +
                       Global::serializeNumber(m.incomePerSecond) + "  passengers " + std::to_string(m.passengers) +
                       "  cars " + std::to_string(m.cars) + "  served";
    // Facilities that have served nobody are left out: 12 at facility 0, none at 2 and 5 at 3 end
    // the line with "served 0:12 3:5".
    for (const auto& [id, served] : m.servedByFacility)
        if (served > 0) line += " " + std::to_string(id) + ":" + std::to_string(served);
    return line;
}

}  // namespace PassengerOrvellan
