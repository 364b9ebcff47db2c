// The first view of the station: on its first frame, the rig beside it is
// zoomed to its nearest or furthest distance (or left as authored) and turned
// to look at a marker object.
//
// Depends on the camera rig and the engine.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

enum class StartZoomMode { NoChange = 0, FurthestZoom = 1, NearestZoom = 2 };

class CameraInitialState : public engine::Component {
public:
    StartZoomMode startZoomMode = StartZoomMode::NoChange;
    engine::ObjectRef initialLookAt;

    std::string_view typeName() const override { return "CameraInitialState"; }
    void start() override;
};

}  // namespace PassengerOrvellan
