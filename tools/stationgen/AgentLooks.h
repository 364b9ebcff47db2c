// What the travellers and the vehicles look like: the prefabs of a passenger
// (a body and a head in twelve skins), a car (ten paints, one of them a taxi)
// and the vehicle of every transport facility (one skin per stage), each
// kind with its own silhouette: buses and coaches with window bands, trains
// of coupled cars, planes with wings and a tail, ships with a bow and decks,
// a rocket and a shuttle. A skin's body takes the skin's colour when shown
// (station/SkinPalette.h); windows, wheels and heads keep their own.
#pragma once

#include "stationgen/SceneJson.h"

namespace station::tools {

struct VehicleKind {
    const char* prefab;
    V size;  // the agent's box: width, height, length
    float speed;
};
// The vehicle of a transport facility.
VehicleKind vehicleOf(int facility);
// A vehicle's door lets one passenger off this often.
constexpr float kDoorInterval = 0.4f;
// The colour of the lane a facility's vehicles come in on: road, rails, runway, water or launch pad.
const char* laneColourOf(int facility);

json passengerPrefab();
json carPrefab();
// The VIP car: a long black car with gold trim and its yellow ring
// ("BasicZoneYellow", lit while it waits to be tapped).
json vipCarPrefab();
// The rich visitor: a traveller in a gold suit and a top hat.
json tuHaoPrefab();
// The courier's van: one skin, and the coin ("jinbi") it shows at its stop.
json deliveryVanPrefab();
// A facility's vehicle with one skin per stage, in the facility's colour where
// the palette has none. "ArrivalCoach" is the coach of the full loads (104),
// which keeps one skin: it shows every skin it has.
json vehiclePrefab(const VehicleKind& kind, int stages, const char* colour);

}  // namespace station::tools
