/*
 * Releases walkers and vehicles into the station at timed intervals. Step checks whether spawning
 * is on, lets the tutorial take over, applies the crowd limits and then runs the timer; when it is
 * due, Spawn creates a passenger or a vehicle from a pooled template copy. Init has to resolve the
 * nodes first, because creation gives up without a start node. A vehicle can carry a spawn point
 * of its own, which is set up together with it. The counts in GameManager are shared between spawn
 * points and feed the limits.
 */
#include "station/InitialSpawnPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Agents.h"
#include "simulation/Node.h"
#include "simulation/VirtualTransportAgent.h"
#include "station/GuideManager.h"
#include "station/Passenger.h"
#include "station/Transport.h"
#include "util/Poolable.h"

namespace PassengerOrvellan::Objects {

using VirtualNodes::VirtualNode;

namespace {

// Seconds between spawns at a flow per minute; a flow of none never spawns.
float perMinute(float flow) { return flow > 0.0f ? 60.0f / flow : std::numeric_limits<float>::infinity(); }

VirtualNode* logicOf(AgentManager& manager, const engine::ComponentRef<Nodes::Node>& node) {
    return node ? manager.GetVirtualNode(*node.get()) : nullptr;
}

// May be null, so callers check it before touching a count.
GameManager* counters() { return GameManager::instance(); }

}  // namespace

// Seats between a fifth and a quarter are taken, then held to 1 to 5; the four kinds listed arrive
// empty. The draw excludes its upper bound: 12 seats give 2, 24 seats give 4 or 5, and from 25
// seats the result is 5. With 3 seats both bounds are 0, which the clamp raises to 1.
int InitialSpawnPoint::ArrivingLoad(int kind, int seats) {
    if (kind == 11 || kind == 13 || kind == 19 || kind == 20) return 0;
    const int low = seats / 5;
    const int high = seats / 4;
    const int drawn = high > low ? engine::Random::shared().range(low, high) : low;
    return std::clamp(drawn, 1, 5);
}

// Maps passengers per minute to a load in three bands that meet at 30 and 60. A flow of 8 gives
// 24, 12 gives 24 raised to 30, 20 gives 40, 40 is raised to 60, and 250 is cut to 100. Fractions
// are dropped, so 3.5 gives 10.
int InitialSpawnPoint::FullVehicleLoad(float p) {
    float n = 0.0f;
    if (p < 10.0f) {
        n = p * 3.0f;
    } else if (p < 30.0f) {
        n = std::min(std::max(2.0f * p, 30.0f), 60.0f);
    } else {
        n = std::min(std::max(p, 60.0f), 100.0f);
    }
    return static_cast<int>(n);
}

// Without an agent manager nothing changes. A start node that cannot be resolved leaves the
// earlier one in place, whereas the other nodes are overwritten, with null if need be.
void InitialSpawnPoint::Init() {
    AgentManager* manager = AgentManager::instance();
    if (!manager) return;
    if (StartNode) {
        if (VirtualNode* start = logicOf(*manager, StartNode)) startVirtualNode = start;
    }
    m_GetOnTNode = logicOf(*manager, GetOnTransportNode);
    m_GetOffTNode = logicOf(*manager, GetOffTransportNode);
    m_GetOnPNode = logicOf(*manager, getOnPassengerNode);
    m_GetOffPrNode = logicOf(*manager, GetOffPassengerNode);
    // Init can run again on a reused vehicle's spawn point, and without the clear the list would
    // gather duplicates.
    m_OtherOnPNodes.clear();
    for (const auto& node : OtherOnPassengerNodes)
        if (VirtualNode* logic = logicOf(*manager, node)) m_OtherOnPNodes.push_back(logic);
}

// An id that matches none of the branches keeps the interval it already has. The finite check at
// the end matters because an infinite interval stands for no flow: copied into the timer, it would
// satisfy the comparison in Step and spawn anyway.
void InitialSpawnPoint::start() {
    if (isIgnoreInterval) {
        spawnInterval = kIgnoredInterval;
        spawnTimer = 0.0f;
        return;
    }
    if (IsFacilityVehicle()) {
        spawnInterval = Global::FacilityInterval(id);
    } else if (id == kRefuellingCar) {
        spawnInterval = Global::FacilityInterval(15);
    } else if (id == kParkingCar) {
        spawnInterval = perMinute(GameDataManager::instance().GetRealCarFlow());
    } else if (id == kWalkIn) {
        spawnInterval = perMinute(GameDataManager::instance().GetRealPersonFlow());
    }
    // During the forced tutorial the first spawn comes at once.
    spawnTimer = Global::isGuideRuning(true) && std::isfinite(spawnInterval) ? spawnInterval : 0.0f;
}

void InitialSpawnPoint::update() { Step(engine::Time::deltaTime()); }

// Leaves the walk-in jitter out, so the real spawn can come earlier or later than this number.
int InitialSpawnPoint::getNextSpawnCutDown() const { return static_cast<int>(spawnInterval - spawnTimer); }

// Returns true even on frames where nothing is created, which keeps Step from running the normal
// timer during these first steps.
bool InitialSpawnPoint::TutorialSpawn() {
    if (!Global::isGuideRuning(true) || GameDataManager::instance().GuideStepId() >= 6) return false;
    GameManager* gm = counters();
    // One passenger at a time, quick on their feet: a walk-in with a count, or
    // the one the first parked car lets out. The camera follows the newcomer.
    GuideManager* guide = GuideManager::instance();
    // Creating a passenger raises personCount, so the next frame does not add a second one. The
    // speed set below replaces the one worked out in CreatePassagerEntity.
    if ((id == kWalkIn || id == kPassengers) && spawnMaxNum != -1 && gm && gm->personCount == 0) {
        if (auto* entry = CreatePassagerEntity()) {
            entry->agent->speed = 20.0f;
            if (guide && entry->sceneObject) guide->FollowDuringTutorial(*entry->sceneObject.get());
        }
    } else if (id == kParkingCar && gm && gm->CarCount == 0) {
        if (auto* car = CreateTransportEntity(id); car && guide && car->sceneObject)
            guide->FollowDuringTutorial(*car->sceneObject.get());
    }
    return true;
}

// Besides reporting a limit, this refreshes the interval of facility vehicles and refuelling cars,
// so a changed rate takes effect while the timer is already running.
bool InitialSpawnPoint::Limited() {
    GameManager* gm = counters();
    if (IsFacilityVehicle()) {
        if (!isIgnoreInterval) spawnInterval = Global::FacilityInterval(id);
    } else if (id == kRefuellingCar) {
        // The seat count is read as a flow per minute: 6 seats make one car every 10 seconds.
        if (!isIgnoreInterval) spawnInterval = perMinute(static_cast<float>(Global::FacilitySeat(15)));
        if (gm && gm->CarJiaYouCount > kMaxRefuellingCars) return true;
    } else if (id == kWalkIn) {
        if (gm && gm->personCount >= Config::MAX_PERSON) return true;
    } else if (id == kParkingCar && gm) {
        const int room = Global::ParkCout();
        // Cars that are coming may exceed the free places by fewer than 5. With room for 10 and 7
        // parked, 3 places are free and spawning stops at 8 cars under way.
        if (gm->CarParkCount >= room || gm->CarReadyParkCount >= room - gm->CarParkCount + 5) return true;
    }
    return false;
}

// Cycles through zero, a random amount and the same amount negated, so the jitter cancels out over
// three spawns. At an interval of 10 and a draw of 4, the waits are 10, 14 and 6, still 10 on
// average.
void InitialSpawnPoint::DrawJitter() {
    if (noiseSpawnTime == 0.0f) {
        noiseSpawnTime = engine::Random::shared().range(0.0f, spawnInterval);
    } else if (noiseSpawnTime > 0.0f) {
        noiseSpawnTime = -noiseSpawnTime;
    } else {
        noiseSpawnTime = 0.0f;
    }
}

void InitialSpawnPoint::Step(float deltaTime) {
    // A spawnMaxNum of -1 means no limit, and 0 means the count is used up. The empty check also
    // protects the template pick, which needs at least one entry.
    if (!isSpawning || (spawnMaxNum != -1 && spawnMaxNum <= 0) || Templates.empty()) return;
    if (TutorialSpawn()) return;
    // Time spent at a limit is not counted: the timer stands still and goes on from there when
    // room appears.
    if (Limited()) return;
    spawnTimer += deltaTime;
    if (spawnTimer < spawnInterval + noiseSpawnTime) return;
    if (id == kWalkIn) DrawJitter();
    // The overshoot is dropped, so one long frame yields a single spawn.
    spawnTimer = 0.0f;
    Spawn();
    // The unlimited value -1 is not above 0 and so stays as it is.
    if (spawnMaxNum > 0) --spawnMaxNum;
}

void InitialSpawnPoint::Spawn() {
    if (SpawnsPassengers()) {
        CreatePassagerEntity();
        if (id == kWalkIn)
            spawnInterval =
                isIgnoreInterval ? kIgnoredInterval : perMinute(GameDataManager::instance().GetRealPersonFlow());
        return;
    }
    Entities::TransportEntity* entry = CreateTransportEntity(id);
    if (GameManager* gm = counters()) {
        if (id == kRefuellingCar) ++gm->CarJiaYouCount;
        if (id == kParkingCar) ++gm->CarReadyParkCount;
    }
    if (id == kRefuellingCar && !isIgnoreInterval)
        spawnInterval = perMinute(static_cast<float>(Global::FacilitySeat(15)));
    if (id == kParkingCar && !isIgnoreInterval) spawnInterval = perMinute(GameDataManager::instance().GetRealCarFlow());
    if (!entry) return;

    auto* vehicle = dynamic_cast<VirtualAgents::VirtualTransportAgent*>(entry->agent.get());
    if (!vehicle) return;
    // The vehicle gets the nodes Init resolved for this spawn point, so it uses the stops of the
    // place it was spawned for.
    vehicle->getOnTransportNode = m_GetOnTNode;
    vehicle->getOffTransportNode = m_GetOffTNode;
    vehicle->getOnPassengerNode = m_GetOnPNode;
    vehicle->getOffPassengerNode = m_GetOffPrNode;
    vehicle->OtherOnPassengerNodes = m_OtherOnPNodes;
    // The cast holds because CreateTransportEntity stores a Transport in the entry before
    // returning it.
    auto* transport = static_cast<Transport*>(entry->transport.get());
    if (IsFacilityVehicle()) {
        transport->maxPassenger = Global::FacilitySeat(id);
        transport->curPassenger = ArrivingLoad(id, transport->maxPassenger);
    } else if (id == kFullVehicle) {
        transport->maxPassenger = transport->curPassenger = FullVehicleLoad(Global::PersonPerMinute());
    } else {
        return;
    }
    // The vehicle's own spawn point is switched off, so its Step does nothing until isSpawning is
    // set again.
    if (InitialSpawnPoint* own = transport->spawner.get()) own->isSpawning = false;
}

engine::SceneObject* InitialSpawnPoint::TakeTemplateCopy() {
    // The upper bound is excluded, so the pick is a valid index as long as the list is not empty.
    const int pick = engine::Random::shared().range(0, static_cast<int>(Templates.size()));
    engine::SceneObject* templateObject = Templates[static_cast<std::size_t>(pick)].get();
    if (!templateObject) {
        engine::Log::error("InitialSpawnPoint " + sceneObject().name() + ": template " + std::to_string(pick) +
                           " is missing");
        return nullptr;
    }
    engine::SceneObject& copy = Core::Utilities::Poolable::TryGetPoolable(*templateObject);
    // A pooled copy may come back from earlier use, so its active state, position and rotation are
    // set afresh.
    copy.setActive(true);
    copy.transform().setPosition(sceneObject().transform().position());
    copy.transform().setRotation(sceneObject().transform().rotation());
    return &copy;
}

// Returns null, with no agent registered and no count raised, when the start node, the manager or
// the template is missing. Otherwise the manager holds the entry and the caller just borrows it.
Entities::PassagerEntity* InitialSpawnPoint::CreatePassagerEntity() {
    AgentManager* manager = AgentManager::instance();
    if (!startVirtualNode || !manager) {
        engine::Log::info("没赋值start:" + sceneObject().name());
        return nullptr;
    }
    engine::SceneObject* object = TakeTemplateCopy();
    if (!object) return nullptr;
    auto& entry = manager->CreatePassager(*object);
    if (GameManager* gm = counters()) ++gm->personCount;
    // The authored component passes its settings to the virtual agent and is then disabled, so
    // that the two do not both act on the object.
    if (auto* authored = object->getComponent<Agents::Agent>()) {
        authored->Configure(*entry.agent);
        authored->setEnabled(false);
    }
    // With a valueBase of 5, level 3 gives 150 / 100 = 1 and a speed of 11, while level 1 gives 50
    // / 100 = 0 and leaves 10. This comes after Configure and so replaces the speed set there.
    const int valueBase = GameConfigManager::instance().GetLegendaryDataById(2).valueBase;
    const int lv = GameDataManager::instance().LegendaryLv(2);
    // The rules' bonus is whole speed units: the percentage rounds down before it is added.
    // NOLINTNEXTLINE(bugprone-integer-division)
    entry.agent->speed = 10.0f + static_cast<float>(valueBase * lv * 10 / 100);
    entry.agent->currentNode = startVirtualNode;
    entry.agent->Initialize();
    auto passenger = std::make_unique<Passenger>(*object, PassengerProp{});
    passenger->Activate();
    entry.passenger = std::move(passenger);
    return &entry;
}

Entities::TransportEntity* InitialSpawnPoint::CreateTransportEntity(int parentId) {
    AgentManager* manager = AgentManager::instance();
    if (!startVirtualNode || !manager) {
        engine::Log::info("没赋值start:" + sceneObject().name());
        return nullptr;
    }
    engine::SceneObject* object = TakeTemplateCopy();
    if (!object) return nullptr;
    // As children of the spawn point, these two kinds move along with it.
    if (parentId == 19 || parentId == 20) object->setParent(&sceneObject());
    InitialSpawnPoint* own = object->getComponentInChildren<InitialSpawnPoint>(true);
    // Ids from 100 up are cars; those below are facility ids, for which an interval can be looked
    // up further down.
    const bool isCar = parentId >= 100;
    auto& entry = manager->CreateTransport(*object, parentId, own ? &own->sceneObject() : nullptr, isCar);
    if (own) own->Init();
    if (isCar && parentId != kFullVehicle)
        if (GameManager* gm = counters()) ++gm->CarCount;

    auto* vehicle = dynamic_cast<VirtualAgents::VirtualTransportAgent*>(entry.agent.get());
    auto* authoredVehicle = object->getComponent<Agents::TransportAgent>();
    if (vehicle && authoredVehicle) {
        authoredVehicle->Configure(*vehicle);
        // The stop is 10 seconds shorter than the facility's interval but at least 5: an interval
        // of 30 gives 20, and 12 gives 2 raised to 5. Set after Configure, it replaces the
        // authored value.
        if (parentId >= 0 && parentId < 100)
            vehicle->stopTime = std::max(Global::FacilityInterval(parentId) - 10.0f, 5.0f);
        authoredVehicle->setEnabled(false);
    } else if (auto* authored = object->getComponent<Agents::Agent>()) {
        authored->Configure(*entry.agent);
        authored->setEnabled(false);
    }
    entry.agent->currentNode = startVirtualNode;
    entry.agent->Initialize();
    // The transport keeps a reference to the entry it is built from, and the entry takes ownership
    // once it has been activated.
    auto transport = std::make_unique<Transport>(entry, parentId, own ? &own->sceneObject() : nullptr, isCar);
    transport->Init();
    transport->Activate();
    entry.transport = std::move(transport);
    return &entry;
}

}  // namespace PassengerOrvellan::Objects
