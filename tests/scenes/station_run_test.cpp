// Whole runs of the authored station, headless at a fixed step: a new
// player's station earns from the bus hall and the three halls; the fully
// built station serves at every facility without a crowd, and its traffic
// comes in by every way and keeps moving at the tracks, stops and bays; an
// eager player opens the burger shop 3 to 5 minutes in. In every run nobody
// is stuck but where the rules make it wait, and the money at the end is the
// start plus every credit and award, less what was spent.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "economy/Global.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Entities.h"
#include "simulation/VirtualAgentBase.h"
#include "simulation/VirtualNode.h"
#include "simulation/VirtualTransportAgent.h"
#include "station/GreedyAutoplayer.h"
#include "station/ParkingSpace.h"
#include "station/StationRunStats.h"
#include "station/StationScene.h"
#include "support/EconTestEnv.h"

namespace {

using PassengerOrvellan::BigInteger;
using PassengerOrvellan::GreedyAutoplayer;
using PassengerOrvellan::StationBonusTaps;
using PassengerOrvellan::StationRunStats;
using Agent = PassengerOrvellan::VirtualNodes::VirtualNode::VirtualAgentBase;
using PassengerOrvellan::VirtualAgents::VirtualTransportAgent;
using PassengerOrvellan::VirtualNodes::VirtualNode;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The traffic at the station's edges: passengers coming in by each way (off
// a full coach at the kerb, out of a parked car, off a vehicle of a transport
// facility), the most vehicles waiting at once to come in on a track, the
// vehicles that left their stop before their time with room left and nobody
// behind, and travellers who reached a bay whose car had already gone.
class TrafficWatch {
public:
    void Attach(engine::SceneObject& environment) {
        for (const auto& entity : PassengerOrvellan::AgentManager::instance()->nodeEntities) {
            VirtualNode* node = entity->node.get();
            if (endsWith(node->name, ".track.in")) tracks_.push_back(node);
            if (node->name == "park.lane") lane_ = node;
            if (node->name == "dropoff.alight") node->agentReached.Add<&TrafficWatch::OffACoach>(this);
            if (node->name.rfind("bay", 0) == 0 && endsWith(node->name, ".off"))
                node->agentReached.Add<&TrafficWatch::OutOfACar>(this);
            if (node->name.rfind('f', 0) == 0 && endsWith(node->name, ".alight"))
                node->agentReached.Add<&TrafficWatch::OffAVehicle>(this);
            if (node->name.rfind('f', 0) == 0 && endsWith(node->name, ".stop")) {
                node->agentReached.Add<&TrafficWatch::AtAStop>(this);
                node->agentLeft.Add<&TrafficWatch::OffAStop>(this);
            }
        }
        for (auto* space : environment.getComponentsInChildren<PassengerOrvellan::ParkingSpace>(true)) {
            Bay& bay = bays_.emplace_back(*this);
            space->m_stopNode->agentReached.Add<&Bay::CarIn>(&bay);
            space->m_stopNode->agentLeft.Add<&Bay::CarOut>(&bay);
            space->m_onNode->agentReached.Add<&Bay::TravellerBack>(&bay);
        }
    }
    void Observe() {
        for (const VirtualNode* track : tracks_)
            mostWaitingAtATrack = std::max(mostWaitingAtATrack, track->GetAgentsCount());
        if (lane_) mostAtTheLane = std::max(mostAtTheLane, lane_->GetAgentsCount());
    }

    int offCoaches = 0, outOfCars = 0, offVehicles = 0;
    int mostWaitingAtATrack = 0;
    int mostAtTheLane = 0;  // cars at once on the way from the barrier to the lane that picks their bay
    int travellersWithoutTheirCar = 0;
    int stopsCutShort = 0;

private:
    // A stop's time is counted in frames: it may end a frame or two early.
    static constexpr double kStopSlack = 0.25;
    // A vehicle this near a stop has come up behind the one standing there;
    // further out it is still on its way down the track.
    static constexpr float kComeUpBehind = 60.0f;

    struct Bay {
        explicit Bay(TrafficWatch& watch) : watch(&watch) {}
        void CarIn(Agent&) { car = true; }
        void CarOut(Agent&) { car = false; }
        void TravellerBack(Agent&) {
            if (!car) ++watch->travellersWithoutTheirCar;
        }
        TrafficWatch* watch;
        bool car = false;
    };
    void OffACoach(Agent&) { ++offCoaches; }
    void OutOfACar(Agent&) { ++outOfCars; }
    void OffAVehicle(Agent&) { ++offVehicles; }
    void AtAStop(Agent& vehicle) { standingSince_[&vehicle] = engine::Time::time(); }
    // A vehicle leaves its stop once it has stood its stop time, or when it is
    // full or another vehicle has come up behind it.
    void OffAStop(Agent& agent) {
        const auto since = standingSince_.find(&agent);
        if (since == standingSince_.end()) return;
        const double stood = engine::Time::time() - since->second;
        standingSince_.erase(since);
        const auto& vehicle = dynamic_cast<const VirtualTransportAgent&>(agent);
        const auto* load = vehicle.transportEntity->transport.get();
        const bool full = load && load->CurPassenger() >= load->MaxPassenger();
        const auto& atStop = vehicle.currentNode->m_CurrentTargetedAgents;
        const bool queuedBehind = std::any_of(atStop.begin(), atStop.end(), [&](const Agent* other) {
            return other != &agent && other->distanceToCurrentNode() <= kComeUpBehind;
        });
        if (stood + kStopSlack < vehicle.stopTime && !full && !queuedBehind) ++stopsCutShort;
    }

    std::vector<VirtualNode*> tracks_;
    const VirtualNode* lane_ = nullptr;
    std::deque<Bay> bays_;
    std::map<const Agent*, double> standingSince_;
};

class StationRun : public EconTestEnv {
protected:
    static constexpr float kStep = 0.1f;
    StationRun() { settings.assetsRoot = STATION_TEST_ASSETS; }

    void SetUp() override {
        EconTestEnv::SetUp();
        domain().guideStepId = -1;  // the guide needs the screens
    }
    void load() {
        engine::createObject("GameManager").addComponent<PassengerOrvellan::GameManager>();
        PassengerOrvellan::loadStationScene(engine());
        stats.Attach();
        traffic.Attach(*engine::findObject("Environment"));
        start = gdm().GetMoney();
    }
    void run(double minutes, GreedyAutoplayer* player = nullptr) {
        double t = 0;
        for (int frame = 0; t < minutes * 60.0; ++frame) {
            engine().frame(kStep);
            t = (frame + 1) * static_cast<double>(kStep);
            stats.Observe(t, kStep);
            traffic.Observe();
            if (player) player->Play(t);
        }
    }
    // Nobody stood still for five minutes but where the rules make it wait as
    // long as it takes: a parked car until a traveller comes back to it, a
    // visitor at its stop.
    void expectNobodyStuck() const {
        std::set<std::string> ruleGivenWaits{"vip.stop", "tuhao.stand", "courier.stop0", "courier.stop1", "garage"};
        for (int row = 0; row < 4; ++row)
            for (int bay = 0; bay < 8; ++bay)
                ruleGivenWaits.insert("bay" + std::to_string(row) + "." + std::to_string(bay));
        for (const auto& [node, seconds] : stats.standstillByNode) {
            if (ruleGivenWaits.count(node)) continue;
            EXPECT_LE(seconds, 300.0) << "stuck at " << node;
        }
        for (const auto& wait : ruleGivenWaits) EXPECT_TRUE(stats.IsRuleGivenWait(wait)) << wait;
        EXPECT_LE(stats.maxStandstillSeconds, 300.0) << "the run's longest standstill, at " << stats.maxStandstillNode;
    }
    int served(int facility) const {
        const auto all = stats.Facilities();
        const auto it = all.find(facility);
        return it == all.end() ? 0 : it->second.served;
    }

    StationRunStats stats;
    TrafficWatch traffic;
    BigInteger start;
};

TEST_F(StationRun, ANewPlayersStationEarnsFromTheBusHallAndTheThreeHalls) {
    load();
    run(30);
    const auto facilities = stats.Facilities();
    ASSERT_TRUE(facilities.count(1));
    EXPECT_GT(facilities.at(1).earned, BigInteger(0)) << "the bus hall earned nothing";
    const auto buildings = stats.Buildings();
    for (int b = 0; b < 3; ++b) {
        ASSERT_TRUE(buildings.count(b)) << "building " << b;
        EXPECT_GT(buildings.at(b).earned, BigInteger(0)) << "building " << b << " earned nothing";
    }
    for (int locked = 2; locked <= 20; ++locked) EXPECT_EQ(served(locked), 0) << "facility " << locked << " is locked";
    expectNobodyStuck();
    EXPECT_EQ(gdm().GetMoney(), start + stats.Credited()) << "every credit came from a counter, to the unit";
    EXPECT_EQ(stats.timeline.size(), 30u);
}

TEST_F(StationRun, TheWholeStationServesEverywhereWithinTenMinutesWithoutACrowdOrAStuckAgent) {
    PassengerOrvellan::unlockWholeStation();
    load();
    run(10);
    for (int id = 0; id <= 20; ++id) EXPECT_GT(served(id), 0) << "facility " << id << " served nobody";
    EXPECT_LE(stats.maxPassengers, 500);
    expectNobodyStuck();
    EXPECT_EQ(gdm().GetMoney(), start + stats.Credited());
}

// Every way into the station brings passengers, and traffic keeps moving at
// its edges: a vehicle comes in on its track while the one before it still
// stands at the stop, which it leaves after its stop time (not cut short for
// one still on its way), and a traveller who walks to a waiting car finds it there.
TEST_F(StationRun, TheWholeStationsTrafficComesInByEveryWayAndKeepsMoving) {
    PassengerOrvellan::unlockWholeStation();
    load();
    run(10);
    EXPECT_GT(traffic.offCoaches, 0) << "the full coaches let nobody off at the kerb";
    EXPECT_GT(traffic.outOfCars, 0) << "nobody got out of a parked car";
    EXPECT_GT(traffic.offVehicles, 0) << "nobody arrived by a transport facility";
    EXPECT_LE(traffic.mostWaitingAtATrack, 1) << "vehicles piled up at a track waiting for their stop";
    EXPECT_EQ(traffic.stopsCutShort, 0) << "vehicles left their stop early for one still on its way";
    EXPECT_EQ(traffic.travellersWithoutTheirCar, 0) << "travellers walked to a car that had left with someone else";
}

// A game opens on the bus hall at work: a bus near its stop and a traveller
// at the gate pay the first fare within seconds, before the first walk-in has
// come (ten seconds, then six at each machine).
TEST_F(StationRun, ANewGamePaysItsFirstFareWithinFiveSeconds) {
    load();
    run(0.25);
    ASSERT_GT(stats.firstCreditSeconds, 0.0) << "nothing was paid in fifteen seconds";
    EXPECT_LE(stats.firstCreditSeconds, 5.0);
    EXPECT_GT(served(1), 0) << "the first fare is the bus hall's";
    EXPECT_EQ(gdm().GetMoney(), start + stats.Credited());
}

// The park's page lists its car flow, and the cars come at it: a new player's
// park and parks with bought places and car flow, a new player's few arrivals
// by bus notwithstanding (a parked car nobody comes back for drives off at the
// end of its stay), and with more places than the 32 bays standing. Counted at
// the barrier over minutes 2 to 6, after the first cars have driven in.
struct ParkLevels {
    int places, flow;
};
class ParkFlow : public StationRun, public ::testing::WithParamInterface<ParkLevels> {};

TEST_P(ParkFlow, TheCarsComeAtTheFlowTheParkLists) {
    setLevels(0, GetParam().places, GetParam().flow, 1);
    load();
    const float listed = PassengerOrvellan::Global::CarPerMinute();
    run(1);
    const int before = served(0);
    run(5);
    const double perMinute = (served(0) - before) / 5.0;
    EXPECT_GE(perMinute, 0.75 * listed) << "cars a minute against " << listed << " listed";
    EXPECT_LE(perMinute, 1.25 * listed) << "cars a minute against " << listed << " listed";
    EXPECT_LE(traffic.mostAtTheLane, 3) << "cars queued in the park for a free bay";
    expectNobodyStuck();
    EXPECT_EQ(traffic.travellersWithoutTheirCar, 0) << "a traveller walked to a car that had driven off";
}

INSTANTIATE_TEST_SUITE_P(NewAndBoughtParks, ParkFlow,
                         ::testing::Values(ParkLevels{1, 1}, ParkLevels{1, 6}, ParkLevels{3, 12}, ParkLevels{4, 20},
                                           ParkLevels{20, 20}));

// The measured pacing is in docs/economy.md (`station pacing`); this holds the
// first half hour of a player past the tutorial who watches no video to it:
// the burger shop opens 10 to 25 minutes in (with the tutorial's purchases,
// which bring traffic early, and double earnings it is 3 to 5), and the player
// keeps buying (the target is no wait above 20 minutes over 8 hours; here the
// waits are seconds). The pacing is the traffic's and the tasks': this player
// leaves the couriers and vending machines alone (their bonuses come on top,
// below).
TEST_F(StationRun, AnEagerPlayerWithoutVideosOpensTheBurgerShopTenToTwentyFiveMinutesIn) {
    load();
    GreedyAutoplayer player;
    player.setTapsBonuses(false);
    run(30, &player);
    ASSERT_FALSE(player.Purchases().empty());
    const double burger = player.UnlockedAt(2);
    EXPECT_GE(burger, 600.0) << "the burger shop came too soon";
    EXPECT_LE(burger, 1500.0) << "the burger shop came too late (or never: -1)";
    EXPECT_LE(player.LongestWait(1800.0), 180.0) << "the player stopped buying";
    for (std::size_t i = 1; i < player.Purchases().size(); ++i)
        EXPECT_GE(player.Purchases()[i].second, player.Purchases()[i - 1].second);
    EXPECT_FALSE(player.Awards().empty()) << "the first tasks are done within minutes";
    EXPECT_EQ(gdm().GetMoney(), start + stats.Credited() + player.Awarded() - player.Spent())
        << "money comes from the counters and the awards, and goes to the purchases";
    EXPECT_FALSE(gdm().IsLockFacilityById(2));
    EXPECT_GT(served(2), 0) << "the shop opened but served nobody";
    expectNobodyStuck();
}

// The eager player taps every courier waiting at its stop and every vending
// machine showing its coin: their bonuses come on top of the traffic's money,
// each paid once, and the burger shop comes no later for them.
TEST_F(StationRun, AnEagerPlayerTappingTheBonusesEarnsThemOnTopOfTheTraffic) {
    load();
    GreedyAutoplayer player;
    run(30, &player);
    const auto couriers = StationBonusTaps::Couriers(), vending = StationBonusTaps::Vending();
    EXPECT_GE(couriers.taps, 5) << "a courier every minute or so";
    // The machines come with the Supermarket and the Cake Shop, and fill once a minute from then on.
    const double fills = [&] {
        double n = 0;
        for (int facility : {3, 5})
            if (const double at = player.UnlockedAt(facility); at > 0) n += (1800.0 - at) / 60.0;
        return n;
    }();
    EXPECT_GE(vending.taps, static_cast<int>(fills) - 2) << "each machine tapped as soon as it is full";
    EXPECT_LE(vending.taps, static_cast<int>(fills) + 1);
    EXPECT_GT(couriers.credited, BigInteger(0));
    EXPECT_GT(vending.credited, BigInteger(0));
    EXPECT_EQ(gdm().GetMoney(),
              start + stats.Credited() + player.Awarded() + couriers.credited + vending.credited - player.Spent())
        << "money comes from the counters, the awards and the bonuses, and goes to the purchases";
    const double burger = player.UnlockedAt(2);
    EXPECT_GT(burger, 0.0);
    EXPECT_LE(burger, 1500.0);
    expectNobodyStuck();
}

}  // namespace
