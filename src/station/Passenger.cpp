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
            _modelDic[i] = child;
        }
    }
}

void Passenger::Activate() {
    if (auto it = _modelDic.find(_curId); it != _modelDic.end() && it->second) it->second->setActive(false);
    _curId = engine::Random::shared().range(0, Config::Passenger_Skin_Total);
    if (auto it = _modelDic.find(_curId); it != _modelDic.end() && it->second) {
        engine::SceneObject& skin = *it->second.get();
        skin.setActive(true);
        SkinPalette::Paint(skin, SkinPalette::shared().passengers, _curId);
    }
    const bool tall = _curId == 10;
    controller = tall ? passengerProp.controller2 : passengerProp.controller1;
    avatar = tall ? passengerProp.avatar2 : passengerProp.avatar1;
}

void Passenger::OnRemoved() {
    if (auto* gm = GameManager::instance()) --gm->personCount;
}

}  // namespace PassengerOrvellan
