/*
 * Fills the station's totals and keeps the facility rows in step with the game data. UpdateUI does
 * the full pass, at the start and through OnShow, while update rewrites just the queue count.
 * goDic maps a facility's id to its row, and so decides whether UpdateUI refreshes a row or copies
 * the template for a new one.
 */
#include "screens/PropertyView.h"

#include <cmath>
#include <cstdio>

#include "content/TextManager.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan {

namespace {
// A rate as the tab writes it: a whole number, or one decimal when it has one.
std::string rate(double perMinute) {
    char buffer[32];
    // Rounds to tenths, and %g drops a zero decimal: 12.34 becomes "12.3", 12.04 becomes "12".
    std::snprintf(buffer, sizeof buffer, "%g", std::round(perMinute * 10.0) / 10.0);
    return buffer;
}
}  // namespace

int PropertyView::QueuedNow() {
    const GameManager* game = GameManager::instance();
    if (!game) return 0;
    int n = 0;
    // Each entry holds one count per counter: 2, 0 and 3 at a facility and 4 at a hall give 9.
    for (const auto* dic : {&game->facilityQueueDic, &game->buildQueueDic})
        for (const auto& [id, counters] : *dic)
            for (int waiting : counters) n += waiting;
    return n;
}

void PropertyView::start() { UpdateUI(); }

void PropertyView::update() { screens::setText(queueText, sceneObject(), std::to_string(QueuedNow())); }

FacilityInfoItem* PropertyView::row(int facilityId) const {
    const auto it = goDic.find(facilityId);
    return it == goDic.end() ? nullptr : it->second;
}

void PropertyView::UpdateUI() {
    auto& progress = GameDataManager::instance();
    const engine::SceneObject& self = sceneObject();
    const std::string perMinute = TextManager::instance().getString("text_665");
    screens::setText(earnText, self, Global::serializeNumber(progress.GetTotalEarnTotalPerS() * 60) + perMinute);
    screens::setText(passengerText, self, rate(Global::PersonPerMinute()) + perMinute);
    screens::setText(capacityText, self,
                     rate(static_cast<double>(progress.GetFacilitySeatTotalPerS()) * 60.0) + perMinute);
    // Fills the queue text now instead of on the next frame.
    update();

    engine::SceneObject* content = screens::objectOf(scrollViewContent, self);
    engine::SceneObject* original = screens::objectOf(itemTemplate, self);
    const auto& facilities = progress.Domain().facilities;
    for (std::size_t i = 1; i < facilities.size(); ++i) {  // the park (the first) has no row
        const auto& f = facilities[i];
        if (f.isLock) continue;
        // A facility that already has a row is only refreshed, so calling this again adds no
        // duplicates.
        if (FacilityInfoItem* existing = row(f.id)) {
            existing->OnShow();
            continue;
        }
        if (!content || !original) {
            engine::Log::error("PropertyView: no row template or no list to put the rows in");
            return;
        }
        engine::SceneObject& copy = engine::instantiate(*original, content);
        copy.setName("facility_" + std::to_string(f.id));
        copy.setActive(true);
        auto* item = copy.getComponent<FacilityInfoItem>();
        if (!item) {
            engine::Log::error("PropertyView: the row template has no FacilityInfoItem");
            // Without its component the copy could not be filled, so it is removed rather than
            // left blank in the list.
            engine::destroy(&copy);
            return;
        }
        item->Init(f.id);
        goDic.emplace(f.id, item);
    }
}

}  // namespace PassengerOrvellan
