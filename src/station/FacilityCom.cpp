/*
 * Brings a facility's scene objects into line with its saved record. UpdateSelf reads level and
 * stage and passes them to the helpers for decorations, counters and stage models; it runs at
 * start and whenever the facility's change signal fires. A facility that is unlocked but not yet
 * built is only marked there, and Step performs unLock later. Objects that a level has outgrown
 * are destroyed rather than hidden, so the object lists may hold dead references and setActive
 * ignores empty ones.
 */
#include "station/FacilityCom.h"

#include "content/UiNames.h"

#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "station/Counter.h"
#include "station/PathManager.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan {

namespace {

void setActive(const engine::ObjectRef& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->setActive(active);
}

}  // namespace

std::string FacilityCom::EventName() const {
    return std::string(UiNames::Event::LvUpFacilityPrefix) + std::to_string(ConfigID);
}

void FacilityCom::safeDestroyGo(const engine::ObjectRef& object) { Global::SafeDestroyGo(object); }

int FacilityCom::Stage() const {
    const FacilityChild* stage = GameDataManager::instance().FindFacilityCurrentChild(ConfigID);
    return stage ? stage->id : 0;
}

void FacilityCom::UpdateSelf() {
    const auto* record = GameDataManager::instance().GetFacilityById(ConfigID);
    if (!record) {
        engine::Log::error("FacilityCom " + sceneObject().name() + ": no facility " + std::to_string(ConfigID));
        return;
    }
    const int level1 = record->level_1;
    const int s = Stage();

    // Three cases: locked shows the hide objects and conceals the show objects; built applies the
    // level's rule at once; unlocked but not built leaves both lists alone until Step calls
    // unLock.
    if (record->isLock) {
        for (const auto& o : BuildShowObjects) setActive(o, false);
        for (const auto& o : BuildHideObjects) setActive(o, true);
        _isBuilded = false;
    } else if (_isBuilded) {
        for (const auto& o : BuildShowObjects) setActive(o, true);
        ApplyHideRule(level1, s);
    } else {
        _isWillUnlock = true;
    }
    ShowDecorations(level1, s);
    ConfigureCounters();
    ShowStageModel(level1, s);
    if (AgentManager* manager = AgentManager::instance()) manager->UpdateNode();
}

// Examples by facility: for 0, level 3 shows indexes 0 to 2; for 1 and 6, stage 7 gives 7 / 3 = 2
// and shows 0 to 2; for 3, stage 1 shows 0 to 3; for the others, stage 2 shows 0 to 2.
void FacilityCom::ShowDecorations(int level1, int s) {
    for (std::size_t index = 0; index < LvUpList.size(); ++index) {
        const int i = static_cast<int>(index);
        bool show = false;
        switch (ConfigID) {
            case 0:
                show = level1 >= i + 1;
                break;
            case 1:
            case 6:
                show = s / 3 >= i;
                break;
            case 3:
                show = i < 2 * s + 2;
                break;
            default:
                show = i <= s;
                break;
        }
        setActive(LvUpList[index], show);
    }
}

// Also called alone when legendaryChanged fires, so it reads prices, intervals and queue sizes
// afresh instead of relying on UpdateSelf.
void FacilityCom::ConfigureCounters() {
    const int id = ConfigID;
    const int seats = id == 3 ? Global::FacilitySeat(3) : 0;
    const int queue = Global::FacilityQueueNum(id);
    for (std::size_t index = 0; index < CounterList.size(); ++index) {
        engine::SceneObject* object = CounterList[index].get();
        if (!object) continue;
        const int i = static_cast<int>(index);
        if (id == 3) {
            object->setActive(i < seats);
            // Counters beyond the seat count are switched off and keep their old settings until a
            // seat is added.
            if (i >= seats) continue;
        }
        auto* counter = object->getComponentInChildren<Objects::Counter>(true);
        if (!counter) {
            engine::Log::error("FacilityCom " + sceneObject().name() + ": counter object " + object->name() +
                               " has no Counter");
            continue;
        }
        counter->billTime = id == 0 || Global::isStation(id) ? 0.1f : Global::FacilityInterval(id);
        counter->earnMoney = Global::FacilityPrice(id);
        // Integer division: a queue of 10 leaves each counter of facilities 4, 8 and 13 a capacity
        // of 3.
        counter->maxNumber = id == 4 || id == 8 || id == 13 ? queue / 3 : id == 15 ? 1 : queue;
        counter->isFacility = true;
        counter->facilityOrBuildingId = id;
        // Facilities 15 and 16 give every counter index 0, so their counters all write the same
        // slot of the queue map.
        counter->facilityOrBuildingChildIdx = id == 15 || id == 16 ? 0 : i;
        // Claims the counter: its Step stops computing maxNumber itself, and it can now make its
        // progress ring from this owner's template.
        counter->baseCom = this;
        if (counter->m_pNode) counter->m_pNode->agentCount = counter->maxNumber;
    }
}

void FacilityCom::ShowStageModel(int level1, int s) {
    if (ConfigID == 0) {
        if (!LvModels.empty()) setActive(LvModels[0], level1 >= 7);
        return;
    }
    const int count = static_cast<int>(LvModels.size());
    for (int i = 0; i < count; ++i) {
        const auto& model = LvModels[static_cast<std::size_t>(i)];
        // With 4 models and stage 2, models 0 and 1 are destroyed, 3 is hidden and 2 is shown
        // below. The last model is never destroyed, because it is the fallback for stages past the
        // end: stage 5 shows model 3. Facility 16 only hides its earlier models.
        if (i < s && i < count - 1 && ConfigID != 16) {
            safeDestroyGo(model);
        } else {
            setActive(model, false);
        }
    }
    // Destroyed models read as missing from here on (destruction ends the frame).
    const auto shown = [](const engine::ObjectRef& o) { return o && !o->destroyed(); };
    if (s >= 0 && s < count && shown(LvModels[static_cast<std::size_t>(s)])) {
        setActive(LvModels[static_cast<std::size_t>(s)], true);
    } else if (count > 0 && shown(LvModels.back())) {
        setActive(LvModels.back(), true);
    }
}

// For facilities 0, 1 and 6 the bounds match those in ShowDecorations, so the object at index i
// goes when decoration i appears; change them together. At level 3, facility 0 loses indexes 1 and
// 2, while index 0 is not touched here.
void FacilityCom::ApplyHideRule(int level1, int s) {
    if (ConfigID == 0) {
        for (std::size_t i = 1; i < BuildHideObjects.size(); ++i) {
            if (level1 >= static_cast<int>(i) + 1) {
                safeDestroyGo(BuildHideObjects[i]);
            } else {
                setActive(BuildHideObjects[i], true);
            }
        }
    } else if (ConfigID == 1 || ConfigID == 6) {
        for (std::size_t i = 0; i < BuildHideObjects.size(); ++i) {
            if (!BuildHideObjects[i]) continue;
            if (static_cast<int>(i) <= s / 3) {
                safeDestroyGo(BuildHideObjects[i]);
            } else {
                setActive(BuildHideObjects[i], true);
            }
        }
    } else {
        for (const auto& o : BuildHideObjects) safeDestroyGo(o);
    }
}

void FacilityCom::unLock() {
    for (const auto& o : BuildShowObjects) setActive(o, true);
    const auto* record = GameDataManager::instance().GetFacilityById(ConfigID);
    ApplyHideRule(record ? record->level_1 : 0, Stage());
    // From now on UpdateSelf takes its built branch instead of scheduling another unlock.
    _isBuilded = true;
    if (AgentManager* manager = AgentManager::instance()) manager->UpdateNode();
    if (PathManager* paths = PathManager::Instance()) paths->resetAgentCout(ConfigID);
}

void FacilityCom::start() {
    Listen();
    UpdateSelf();
    SubscribeTaps();
}

// The id is known from the first frame on (fields are set after the component
// is added), so the first frame listens again under the right name.
void FacilityCom::Listen() {
    refresh_ = ui::UserInterface::get().events().listen(EventName(), [this](const ui::GameEvent& e) { OnMessage(e); });
    // Listen runs several times, so a signal is added only while its token is 0; otherwise one
    // change would trigger several updates.
    if (progressToken_ == 0)
        progressToken_ = GameDataManager::instance().facilityChanged.add([this](int id) {
            if (id == ConfigID) UpdateSelf();
        });
    if (legendaryToken_ == 0)
        legendaryToken_ = GameDataManager::instance().legendaryChanged.add([this](int) { ConfigureCounters(); });
}

void FacilityCom::onEnable() { Listen(); }

void FacilityCom::onDisable() {
    refresh_.reset();
    if (GameDataManager::created()) {
        if (progressToken_ != 0) GameDataManager::instance().facilityChanged.remove(progressToken_);
        if (legendaryToken_ != 0) GameDataManager::instance().legendaryChanged.remove(legendaryToken_);
    }
    // Zeroed so that the next Listen subscribes again.
    progressToken_ = legendaryToken_ = 0;
}

void FacilityCom::onDestroy() { UnsubscribeTaps(); }

void FacilityCom::update() { Step(engine::Time::deltaTime()); }

void FacilityCom::Step(float deltaTime) {
    if (!_isWillUnlock) return;
    _timer += deltaTime;
    // The timer keeps running while the camera moves, so once the delay has passed the unlock
    // happens on the first frame the camera is still.
    if (_timer > kUnlockDelay && CameraStandsStill()) {
        _isWillUnlock = false;
        unLock();
    }
}

void FacilityCom::OnTapped(const PointerActionInfo& pointer) {
    if (pointer.startedOverUI || GuideRunning()) return;
    engine::SceneObject* found = nullptr;
    // The loop has no early exit after a match: an object that handles its own taps cancels this
    // one even when it comes later in the hits.
    for (const engine::RaycastHit& hit : TapHits(pointer.currentPosition)) {
        engine::SceneObject& object = HitObject(hit);
        if (TakesOwnTaps(object)) return;
        if (!found && object.getComponent<BaseCom>()) found = &object;
    }
    if (!found) return;
    auto* facility = found->getComponent<FacilityCom>();
    // The first station object hit may belong to another facility; comparing ids lets only the
    // facility that was tapped announce it.
    if (!facility || facility->ConfigID != ConfigID || !_isBuilded || AnyPopupVisible()) return;
    Announce(ConfigID == 0 ? UiNames::Event::GoToPark : UiNames::Event::GoToLvUpFacility, *found);
}

}  // namespace PassengerOrvellan
