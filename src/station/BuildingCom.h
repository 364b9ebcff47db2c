// BuildingCom: one of the three halls whose machines the player builds (the
// ticket hall, the security check, the ticket check). Counter object i serves
// while machine i is built, at that machine's level's speed and queue length;
// otherwise it is hidden and placeholder i of HideList stands in its place. A
// refresh comes with "LvUpBuilding_<id>" and at once when the progress manager
// builds or raises a machine of this building; a legendary upgrade sets the
// counters again at once.
//
// The ticket-check hall (2) opens to the player only with the short-distance
// train station (facility 4): until then a tap on it opens nothing, and the
// objects of LockedLook (a padlock over its floor, as on the lots still to
// buy) stand over it; they go the moment the station is bought.
#pragma once

#include <string_view>
#include <vector>

#include "engine/SceneObject.h"
#include "station/BaseCom.h"
#include "ui/GameEvents.h"

namespace PassengerOrvellan {

class BuildingCom : public BaseCom {
public:
    std::vector<engine::ObjectRef> CounterList;
    std::vector<engine::ObjectRef> HideList;
    std::vector<engine::ObjectRef> LockedLook;

    // Whether a tap on the hall opens its screen.
    bool IsOpen() const;

    std::string EventName() const;

    void UpdateSelf();
    void OnMessage(const ui::GameEvent& event) {
        (void)event;
        UpdateSelf();
    }
    void OnTapped(const PointerActionInfo& pointer) override;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "BuildingCom"; }

private:
    void Listen();
    // Service time, price and queue length of the built machines' counters.
    void ConfigureCounters();
    ui::GameEvents::Subscription refresh_;
    void ShowLock();
    ui::Connection progressToken_ = 0;
    ui::Connection facilityToken_ = 0;
    ui::Connection legendaryToken_ = 0;
};

}  // namespace PassengerOrvellan
