// The advertising bus: sits beside a spawn point of full coaches (kind 104)
// that is authored with no spawn left, and registers it with the ad manager
// as its bus. Each AddAdBus() lets that spawn point send one more coach, whose
// load follows the full coaches' rule (InitialSpawnPoint::FullVehicleLoad).
#pragma once

#include "engine/Component.h"
#include "services/AdManager.h"

namespace PassengerOrvellan {

class AdBusSpawner : public engine::Cloneable<AdBusSpawner>, public AdBusSpawnPoint {
public:
    // Buses asked for and not yet sent: a second grant before the first bus
    // left adds one more rather than being lost.
    int Pending() const;
    void SpawnOneBus() override;

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "AdBusSpawner"; }
};

}  // namespace PassengerOrvellan
