// StationView: the camera over what the player owns. Sits beside the camera
// rig. What the player owns is the floor the built station stands on: the
// footprints of the unlocked facilities, the halls and the office. The rig's
// map is that floor with a border of `margin` metres, so panning never runs
// into empty floor. The furthest
// zoom reaches out as far as it takes to frame all of it (in a narrow window
// too), but never past `furthestLimit`, and the wheel crosses the whole range
// in `wheelNotchesAcrossZoom` notches. Framed means on screen, `coveredTop`
// of the window's height clear of its top (where the top bar stands),
// `coveredBottom` clear of its bottom (the bottom bar and the task hint) and
// a little clear of the sides. All of it follows the station: the moment
// a facility is unlocked, and when the window changes its shape.
//
// On its first frame it frames what the player owns.
#pragma once

#include <string_view>

#include "camera/CameraRig.h"
#include "camera/FloorRect.h"
#include "engine/Component.h"
#include "ui/Signal.h"

namespace PassengerOrvellan {

class StationView : public engine::Component {
public:
    float margin = 6.0f;
    float coveredTop = 0.0f;     // of the window's height
    float coveredBottom = 0.0f;  // of the window's height
    float furthestLimit = 0.0f;  // 0: the rig's own furthest zoom stays
    float wheelNotchesAcrossZoom = 6.0f;

    // The floor under the built station; false when no built object has a footprint.
    bool BuiltArea(FloorRect& area) const;
    // The rig's map, furthest zoom and the wheel's step from the built area now.
    void UpdateMap();

    std::string_view typeName() const override { return "StationView"; }
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    float sceneFurthest_ = 0.0f;  // the rig's own range, as the scene gave it
    float sceneOvershoot_ = 0.0f;
    int screenWidth_ = 0, screenHeight_ = 0;
    CameraRig::Framing framing_;
    ui::Connection facilityToken_ = 0;
};

}  // namespace PassengerOrvellan
