/*
 * Scales pan speed linearly with the rig's zoom ratio: at half zoom, 0.2 becomes 0.6.
 */
#include "camera/CameraInputScheme.h"

#include <glm/common.hpp>

namespace PassengerOrvellan {

float CameraInputScheme::GetPanSpeedForZoomLevel() const {
    const CameraRig* rig = cameraRig.get();
    return rig ? glm::mix(nearZoomPanSpeedModifier, 1.0f, rig->CalculateZoomRatio()) : 1.0f;
}

}  // namespace PassengerOrvellan
