// The station's tap bonuses as a player takes them: a courier van waiting at
// its stop and a vending machine showing its coin are tapped where they stand
// on screen, through the input controller's tap like a finger's, so the tap
// goes the way a player's does (the ray cast, the name of the van). Nothing is
// tapped while a popup covers the station. And what the bonuses paid this run.
#pragma once

#include <vector>

#include "economy/BigInteger.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

class CourierCar;
class VendingMachine;

class StationBonusTaps {
public:
    struct Tally {
        int taps = 0;
        BigInteger credited;
    };

    // Taps every bonus ready now; the number of taps made.
    int TapReady();

    // What the couriers and the vending machines of the scene paid, the interstitials' second credit included.
    static Tally Couriers();
    static Tally Vending();

private:
    void Find();
    std::vector<engine::ComponentRef<CourierCar>> couriers_;
    std::vector<engine::ComponentRef<VendingMachine>> machines_;
    bool found_ = false;
};

}  // namespace PassengerOrvellan
