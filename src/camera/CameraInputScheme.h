// An input scheme that moves the camera rig: pans are slower when zoomed in.
#pragma once

#include "camera/CameraRig.h"
#include "camera/InputScheme.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

class CameraInputScheme : public InputScheme {
public:
    engine::ComponentRef<CameraRig> cameraRig;
    float nearZoomPanSpeedModifier = 0.2f;

    // nearZoomPanSpeedModifier at the nearest zoom up to 1 at the furthest; 1 without a rig.
    float GetPanSpeedForZoomLevel() const;
};

}  // namespace PassengerOrvellan
