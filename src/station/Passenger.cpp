/*
 * Shows one of a passenger's numbered skin models. The constructor hides and records the children
 * named "0", "1" and so on; Activate draws one, paints it and picks the controller and avatar to
 * match.
 */
#include "station/Passenger.h"

#include "economy/Config.h"
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "station/SkinPalette.h"

namespace PassengerOrvellan {

Passenger::Passenger(engine::SceneObject& object, const PassengerProp& prop)
    : sceneObject(&object), passengerProp(prop) {
    for (int i = 0; i < Config::Passenger_Skin_Total; ++i) {
        if (auto* child = object.findChild(std::to_string(i))) {
            child->setActive(false);
            _modelDic[static_cast<std::size_t>(i)] = child;
        }
    }
}

void Passenger::Activate() {
    // Hides the previous model first, so a second Activate cannot leave two showing.
    if (engine::SceneObject* shown = _modelDic[static_cast<std::size_t>(_curId)].get()) shown->setActive(false);
    _curId = engine::Random::shared().range(0, Config::Passenger_Skin_Total);
    if (engine::SceneObject* model = _modelDic[static_cast<std::size_t>(_curId)].get()) {
        engine::SceneObject& skin = *model;
        skin.setActive(true);
        SkinPalette::Paint(skin, SkinPalette::instance().colours().passengers, _curId);
    }
    const bool tall = _curId == 10;
    controller = tall ? passengerProp.controller2 : passengerProp.controller1;
    avatar = tall ? passengerProp.avatar2 : passengerProp.avatar1;
}

// Gives back the place that CreatePassagerEntity counted, which lets walk-ins resume once below
// MAX_PERSON.
void Passenger::OnRemoved() {
    if (auto* gm = GameManager::instance()) --gm->personCount;
}

}  // namespace PassengerOrvellan
