/*
 * Keeps a hall's counters in step with the player's progress. UpdateSelf shows or hides counters
 * by the number of machine levels in the building's record, then ConfigureCounters writes speed,
 * price and queue length into the built ones. Listen ties both to the progress manager's signals
 * and to a named event, from onEnable until onDisable. Taps take a separate path, from OnTapped to
 * an announced event.
 */
#include "station/BuildingCom.h"

#include <algorithm>

#include "content/UiNames.h"

#include "economy/Global.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "station/Counter.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan {

std::string BuildingCom::EventName() const {
    return std::string(UiNames::Event::LvUpBuildingPrefix) + std::to_string(ConfigID);
}

namespace {
// The facility that opens the ticket-check hall.
constexpr int kTicketCheckHall = 2;
constexpr int kOpensTicketCheck = 4;
}  // namespace

bool BuildingCom::IsOpen() const {
    // Halls other than 2 are open from the start.
    return ConfigID != kTicketCheckHall || !GameDataManager::instance().IsLockFacilityById(kOpensTicketCheck);
}

void BuildingCom::ShowLock() {
    const bool locked = !IsOpen();
    for (const engine::ObjectRef& ref : LockedLook)
        if (engine::SceneObject* o = ref.get()) o->setActive(locked);
}

void BuildingCom::UpdateSelf() {
    ShowLock();
    const auto* record = GameDataManager::instance().GetBuildingDomainById(ConfigID);
    // Without a record nothing counts as built, so the counters are hidden and their placeholders
    // shown.
    const std::size_t built = record ? record->childrenlevels.size() : 0;
    for (std::size_t i = 0; i < CounterList.size(); ++i) {
        engine::SceneObject* object = CounterList[i].get();
        engine::SceneObject* placeholder = i < HideList.size() ? HideList[i].get() : nullptr;
        // With three counters and two levels, counters 0 and 1 are shown and counter 2 gives way
        // to its placeholder. HideList may be shorter than CounterList.
        if (i < built) {
            if (object) object->setActive(true);
            if (placeholder) Global::SafeDestroyGo(placeholder);
        } else {
            if (object) object->setActive(false);
            if (placeholder) placeholder->setActive(true);
        }
    }
    ConfigureCounters();
    if (AgentManager* manager = AgentManager::instance()) manager->isUpdateNode = true;
}

void BuildingCom::ConfigureCounters() {
    const auto* record = GameDataManager::instance().GetBuildingDomainById(ConfigID);
    // Levels beyond the last counter are ignored: five levels with three counters configure
    // indices 0 to 2.
    const std::size_t built = record ? std::min(record->childrenlevels.size(), CounterList.size()) : 0;
    for (std::size_t i = 0; i < built; ++i) {
        engine::SceneObject* object = CounterList[i].get();
        if (!object) continue;
        auto* counter = object->getComponentInChildren<Objects::Counter>(true);
        if (!counter) {
            engine::Log::error("BuildingCom " + sceneObject().name() + ": counter object " + object->name() +
                               " has no Counter");
            continue;
        }
        const int lv = record->childrenlevels[i];
        // A service speed of 12 gives a billTime of 5. The speed must not be zero.
        counter->billTime = 60.0f / Global::BuildingServiceSpeed(lv);
        counter->earnMoney = Global::BuildingPrice(ConfigID);
        counter->maxNumber = Global::BuildingQueueNum(lv);
        counter->isFacility = false;
        counter->facilityOrBuildingId = ConfigID;
        counter->facilityOrBuildingChildIdx = static_cast<int>(i);
        counter->baseCom = this;
        // The node's agentCount has to follow the queue length whenever a level changes it.
        if (counter->m_pNode) counter->m_pNode->agentCount = counter->maxNumber;
    }
}

void BuildingCom::start() {
    Listen();
    UpdateSelf();
    SubscribeTaps();
}

// The id is known from the first frame on (fields are set after the component
// is added), so the first frame listens again under the right name.
void BuildingCom::Listen() {
    // Assigning replaces the earlier subscription, which is how the name is renewed. The signals
    // below need no renewal, because their handlers read ConfigID when they run; their token tests
    // keep a second Listen() from adding them twice.
    refresh_ = ui::UserInterface::get().events().listen(EventName(), [this](const ui::GameEvent& e) { OnMessage(e); });
    if (progressToken_ == 0)
        progressToken_ = GameDataManager::instance().buildingChanged.add([this](int id) {
            if (id == ConfigID) UpdateSelf();
        });
    if (facilityToken_ == 0)
        facilityToken_ = GameDataManager::instance().facilityChanged.add([this](int id) {
            if (id == kOpensTicketCheck) ShowLock();
        });
    // An upgrade changes the counters' values but not which of them are built, so visibility is
    // left alone.
    if (legendaryToken_ == 0)
        legendaryToken_ = GameDataManager::instance().legendaryChanged.add([this](int) { ConfigureCounters(); });
}

void BuildingCom::onEnable() { Listen(); }

void BuildingCom::onDisable() {
    refresh_.reset();
    // created() is asked first so that instance() is not called once the manager is gone.
    if (GameDataManager::created() && progressToken_ != 0)
        GameDataManager::instance().buildingChanged.remove(progressToken_);
    if (GameDataManager::created() && facilityToken_ != 0)
        GameDataManager::instance().facilityChanged.remove(facilityToken_);
    if (GameDataManager::created() && legendaryToken_ != 0)
        GameDataManager::instance().legendaryChanged.remove(legendaryToken_);
    // Zero tokens let the next onEnable() subscribe again.
    progressToken_ = facilityToken_ = legendaryToken_ = 0;
}

// Taps stay subscribed from start() until here, as onDisable() does not touch them.
void BuildingCom::onDestroy() { UnsubscribeTaps(); }

void BuildingCom::OnTapped(const PointerActionInfo& pointer) {
    if (pointer.startedOverUI || GuideRunning() || AnyPopupVisible()) return;
    const int step = GameDataManager::instance().GuideStepId();
    // Early in the tutorial the object being looked at counts even without a component.
    const bool anyHit = step == 0 || step == 8;
    engine::SceneObject* taken = nullptr;
    for (const engine::RaycastHit& hit : TapHits(pointer.currentPosition)) {
        engine::SceneObject& object = HitObject(hit);
        // Tested before the component search, so such an object ends the tap even where anyHit
        // would have accepted it.
        if (TakesOwnTaps(object)) return;
        // The first hit with any BaseCom ends the search, so an office or facility in front covers
        // the hall behind it.
        if (object.getComponent<BaseCom>() || anyHit) {
            taken = &object;
            break;
        }
    }
    if (!taken) return;
    auto* building = taken->getComponent<BuildingCom>();
    // Each building hears the same tap and finds the same object; the ConfigID test lets the
    // matching one answer.
    if (!building || building->ConfigID != ConfigID) return;
    if (!IsOpen()) return;
    Announce(UiNames::Event::GoToLvUpBuilding, sceneObject());
}

}  // namespace PassengerOrvellan
