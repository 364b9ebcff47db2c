// The keyboard and mouse camera scheme's shared part: the default scheme, the
// arrow-key (and WASD) pan and the zoom spring-back that the station scheme
// runs every frame.
#pragma once

#include "camera/CameraInputScheme.h"

namespace PassengerOrvellan {

class KeyboardMouseInput : public CameraInputScheme {
public:
    float screenPanThreshold = 40.0f;
    float mouseEdgePanSpeed = 30.0f;
    float mouseRmbPanSpeed = 15.0f;

    bool isDefault() const override { return true; }

protected:
    // Left or A, right or D, down or S, up or W: each held one moves the look
    // point by mouseEdgePanSpeed x the pan speed for the zoom per second, and
    // stops the rig tracking. Without a rig nothing moves.
    void DoKeyboardPan();
    void DecayZoom();
    // True when an input controller exists; logs once per enable otherwise.
    bool RequireController() const;
};

}  // namespace PassengerOrvellan
