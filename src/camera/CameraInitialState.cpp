#include "camera/CameraInitialState.h"

#include "camera/CameraRig.h"
#include "engine/Log.h"

namespace PassengerOrvellan {

void CameraInitialState::start() {
    CameraRig* rig = sceneObject().getComponent<CameraRig>();
    if (!rig) {
        engine::Log::error("CameraInitialState on \"" + sceneObject().name() + "\" has no CameraRig beside it");
        return;
    }
    // The rig may not have had its own first frame yet: its bounds are needed now.
    rig->Prepare();
    switch (startZoomMode) {
        case StartZoomMode::NearestZoom:
            rig->SetZoom(rig->nearestZoom);
            break;
        case StartZoomMode::FurthestZoom:
            rig->SetZoom(rig->furthestZoom);
            break;
        case StartZoomMode::NoChange:
            break;
    }
    if (const engine::SceneObject* target = initialLookAt.get()) rig->PanTo(target->transform().position());
}

}  // namespace PassengerOrvellan
