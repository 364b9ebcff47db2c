// Draws the coins of the station's tap bonuses over the station: a gold coin
// over each courier van waiting at its stop and over each vending machine
// that is ready, bobbing gently and facing the player, so what pays on a tap
// shows it. The couriers and machines are the authored scene's; they are
// looked up again when the scene changed.
#pragma once

#include <vector>

#include "engine/SceneObject.h"

struct ImDrawList;

namespace PassengerOrvellan {
class CourierCar;
class VendingMachine;
}  // namespace PassengerOrvellan

namespace desktop {

class BonusCoinsPainter {
public:
    // The coins of this frame, for a picture of that size; game time makes them bob.
    void draw(ImDrawList& list, float width, float height, double seconds);
    int drawn() const { return drawn_; }

private:
    void find();
    std::vector<engine::ComponentRef<PassengerOrvellan::CourierCar>> couriers_;
    std::vector<engine::ComponentRef<PassengerOrvellan::VendingMachine>> machines_;
    bool found_ = false;
    int drawn_ = 0;
};

}  // namespace desktop
