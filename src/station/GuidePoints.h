// The station's side of the tutorial: the guide manager of the station scene
// and the objects it points at. Each guide step that looks at the station
// gets a marker (a gold pin over the building) that is also its camera
// target; the steps that open a screen get the building itself as the
// object the guide's tap opens from; every facility and hall is a camera
// target for the flights outside the tutorial; the office has the marker lit
// while the next facility is affordable.
#pragma once

namespace PassengerOrvellan {

class GuideManager;

// Adds the guide manager to the loaded station scene and wires its markers and targets.
GuideManager& AddGuideToStation();

}  // namespace PassengerOrvellan
