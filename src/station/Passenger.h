// Passenger: how a walking passenger looks. Its scene object has one child per
// skin, named "0" to "11"; construction hides them all, and each activation
// (the object handed out by its pool again) shows one skin at random and gives
// the animation the second set of controller and avatar for skin 10. The
// passenger counts in the game manager's personCount from its registration
// until its entry is dropped.
#pragma once

#include <array>
#include <string>

#include "economy/Config.h"
#include "engine/SceneObject.h"
#include "simulation/Entities.h"

namespace PassengerOrvellan {

// The two animation sets a passenger may wear (names of controllers and avatars).
struct PassengerProp {
    std::string controller1 = "Passenger";
    std::string controller2 = "PassengerTall";
    std::string avatar1 = "Humanoid";
    std::string avatar2 = "HumanoidTall";
};

class Passenger final : public Entities::PassengerRole {
public:
    Passenger(engine::SceneObject& sceneObject, const PassengerProp& passengerProp);

    engine::ObjectRef sceneObject;
    // Skin index to its child object (missing children read as missing).
    std::array<engine::ObjectRef, Config::Passenger_Skin_Total> _modelDic;
    int _curId = 0;
    PassengerProp passengerProp;
    // The animation set worn now.
    std::string controller;
    std::string avatar;

    // A fresh look: one skin drawn from the shared random source.
    void Activate();
    // The entry is dropped: one passenger fewer in the station.
    void OnRemoved() override;
};

}  // namespace PassengerOrvellan
