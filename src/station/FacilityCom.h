// FacilityCom: a facility of the station (the park, a hall, a shop) showing
// the player's progress. A refresh (UpdateSelf) reads the facility's record:
// locked, it shows the placeholders (BuildHideObjects) and hides what stands
// once built (BuildShowObjects, where the facility's nodes and counters are,
// so a locked facility serves no one); it shows the decorations and the stage
// model of the current stage, and sets every counter's service time, price
// and queue length from the formulas.
//
// Built states: locked -> pending (unlocked, waiting half a second and for the
// camera to stand still) -> built (unLock: placeholders removed). A refresh
// comes with the "LvUpFacility_<id>" game event the upgrade screens send,
// and at once when the progress manager changes the facility; a legendary
// upgrade sets the counters again at once.
#pragma once

#include <string_view>
#include <vector>

#include "engine/SceneObject.h"
#include "station/BaseCom.h"
#include "ui/GameEvents.h"

namespace PassengerOrvellan {

class FacilityCom : public BaseCom {
public:
    static constexpr float kUnlockDelay = 0.5f;

    std::vector<engine::ObjectRef> LvUpList;
    std::vector<engine::ObjectRef> LvModels;
    std::vector<engine::ObjectRef> CounterList;
    std::vector<engine::ObjectRef> BuildShowObjects;
    std::vector<engine::ObjectRef> BuildHideObjects;
    bool _isBuilded = false;
    bool _isWillUnlock = false;
    float _timer = 0.0f;

    // The game event that asks this facility to refresh.
    std::string EventName() const;

    void UpdateSelf();
    void unLock();
    static void safeDestroyGo(const engine::ObjectRef& object);
    void OnMessage(const ui::GameEvent& event) {
        (void)event;
        UpdateSelf();
    }
    void OnTapped(const PointerActionInfo& pointer) override;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void Step(float deltaTime);
    std::string_view typeName() const override { return "FacilityCom"; }

private:
    void Listen();
    int Stage() const;
    void ApplyHideRule(int level1, int stage);
    void ShowDecorations(int level1, int stage);
    void ConfigureCounters();
    void ShowStageModel(int level1, int stage);

    ui::GameEvents::Subscription refresh_;
    ui::Connection progressToken_ = 0;
    ui::Connection legendaryToken_ = 0;
};

}  // namespace PassengerOrvellan
