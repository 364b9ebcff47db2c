/*
 * Fills one facility's summary row from the progress record, the configuration and the economy
 * formulas. Init and OnShow both lead to updateUI, which recomputes the whole row; without a
 * record for the id it returns early and the row keeps what it showed.
 */
#include "screens/FacilityInfoItem.h"

#include <cmath>
#include <cstdio>

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "economy/Global.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan {

void FacilityInfoItem::updateUI() {
    auto& data = GameDataManager::instance();
    const auto* record = data.GetFacilityById(_id);
    if (!record) return;
    const engine::SceneObject& o = sceneObject();
    const std::string perMinute = TextManager::instance().getString("text_665");
    screens::setText(levelText, o, std::to_string(record->level_1));
    if (ui::Image* i = iconImage.get(o)) i->picture = "Sprites/FacilityChildren/child_" + std::to_string(_id) + "/icon";
    if (const FacilityData* config = GameConfigManager::instance().FindFacility(_id))
        screens::setText(nameText, o, config->name);
    screens::setText(priceText, o, Global::serializeNumber(Global::FacilityPrice(_id)));
    const BigInteger earn = Global::FacilityEarnPerS(_id);
    screens::setText(earnText, o, Global::serializeNumber(earn * 60) + perMinute);

    float perM = 0.0f;
    if (Global::isStation(_id)) {
        perM = Global::FacilitySeatPerS(_id) * 60.0f;
    } else if (_id == 3) {
        // Here level_2 multiplies the rate: an interval of 4 seconds at level_2 2 gives 60 / 4 * 2
        // = 30 per minute.
        perM = 60.0f / Global::FacilityInterval(3) * static_cast<float>(record->level_2);
    } else {
        perM = 60.0f / Global::FacilityInterval(_id);
    }
    char rounded[32];
    // Rounds to one decimal, and %g drops a trailing zero: 12.34 shows as 12.3, 12.0 as 12.
    std::snprintf(rounded, sizeof rounded, "%g", std::round(static_cast<double>(perM) * 10.0) / 10.0);
    screens::setText(seatPerMText, o, rounded + perMinute);

    // Only a strictly higher or lower earner clears a mark, so facilities that tie share it.
    bool best = true, lowest = true;
    for (const auto& other : data.Domain().facilities) {
        if (other.id == _id || other.isLock) continue;
        const BigInteger theirs = Global::FacilityEarnPerS(other.id);
        if (theirs > earn) best = false;
        if (theirs < earn) lowest = false;
    }
    // Both marks survive when no other facility is unlocked or all earn the same; best wins then.
    if (best && lowest) lowest = false;
    screens::setActive(bestGO, o, best);
    screens::setActive(lowestGO, o, lowest);
}

}  // namespace PassengerOrvellan
