/*
 * Fills the popup from a facility's configuration. Init first makes the number of row objects
 * equal to the number of stages, then rewrites the texts and picture of each live row, so a reused
 * row shows the new facility's data. Row index and stage index are the same number throughout.
 */
#include "screens/Popup_Info.h"

#include <cstdio>

#include "content/GameConfigManager.h"
#include "engine/Log.h"
#include "ui/Image.h"

namespace PassengerOrvellan {

namespace {

// A bonus as the game writes it: "+" and the percentage without trailing zeros.
std::string bonusText(float add) {
    // "%g" drops trailing zeros and "%%" prints the sign itself: 0.125 becomes 12.5 and then
    // "+12.5%".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "+%g%%", static_cast<double>(add * 100.0f));
    return buffer;
}

// Null when either the child or the component is absent, so Init skips just that part of the row.
template <class T>
T* partOf(engine::SceneObject& row, std::string_view path) {
    engine::SceneObject* o = row.findChild(path);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void Popup_Info::Init(int facilityId) {
    facilityId_ = facilityId;
    const FacilityData* config = GameConfigManager::instance().FindFacility(facilityId);
    // An unknown id leaves the title and rows untouched, though facilityId() already returns it.
    if (!config) {
        engine::Log::error("Popup_Info: no facility " + std::to_string(facilityId));
        return;
    }
    screens::setText(TitleText, sceneObject(), config->name);

    const std::size_t stages = config->children.size();
    // Trimming from the back keeps the remaining indices valid; a row already destroyed elsewhere
    // is merely dropped from the list.
    while (_containerList.size() > stages) {
        if (engine::SceneObject* row = _containerList.back().get()) engine::destroy(row);
        _containerList.pop_back();
    }
    engine::SceneObject* container = screens::objectOf(Container, sceneObject());
    engine::SceneObject* original = screens::objectOf(Info_item_template, sceneObject());
    while (_containerList.size() < stages) {
        if (!container || !original) {
            engine::Log::error("Popup_Info: no row template or no list to put the rows in");
            // Without this break the list would never grow and the loop would not end.
            break;
        }
        engine::SceneObject& copy = engine::instantiate(*original, container);
        copy.setName("stage_" + std::to_string(_containerList.size()));
        copy.setActive(true);
        _containerList.emplace_back(&copy);
    }

    const std::string pictures = "Sprites/FacilityChildren/child_" + std::to_string(facilityId) + "/";
    // Bounded by the rows, which may be fewer than the stages after the break above but never
    // more, so children[i] stays in range.
    for (std::size_t i = 0; i < _containerList.size(); ++i) {
        engine::SceneObject* row = _containerList[i].get();
        if (!row) continue;
        const FacilityChild& stage = config->children[i];
        if (auto* t = partOf<ui::Text>(*row, "title")) t->setText(std::to_string(stage.minLv));
        // Pictures count from 0: the second stage of facility 3 uses
        // "Sprites/FacilityChildren/child_3/1".
        if (auto* icon = partOf<ui::Image>(*row, "Icon_bg/Icon")) icon->picture = pictures + std::to_string(i);
        if (auto* t = partOf<ui::Text>(*row, "add/add_text")) t->setText(bonusText(stage.add));
    }
}

}  // namespace PassengerOrvellan
