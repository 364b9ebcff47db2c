/*
 * Connects the camera's components to the engine's registry, so that each can be set up from named
 * fields in data. registerCameraComponents gives a kind its name and, for four of the five, a
 * reader function. A reader takes the component and a FieldReader, reads values straight into the
 * component's members, and then reports values out of range through fail, under the field's name.
 * The readers share no state and don't call one another.
 */
#include "camera/CameraComponents.h"

#include "camera/CameraInitialState.h"
#include "camera/CameraRig.h"
#include "camera/InputController.h"
#include "camera/PassengerOrvellanInputSchemeSwitcher.h"
#include "camera/PassengerOrvellanKeyboardMouseInput.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"

namespace PassengerOrvellan {

namespace {
// The checks come after the reads because some compare two fields: they judge the values the rig
// ends up with, in whatever order the reads stand.
void readRig(CameraRig& rig, engine::FieldReader& in) {
    in.read("lookDampFactor", rig.lookDampFactor);
    in.read("movementDampFactor", rig.movementDampFactor);
    in.read("nearestZoom", rig.nearestZoom);
    in.read("furthestZoom", rig.furthestZoom);
    in.read("maxZoom", rig.maxZoom);
    in.read("zoomLogFactor", rig.zoomLogFactor);
    in.read("zoomRecoverSpeed", rig.zoomRecoverSpeed);
    in.read("floorY", rig.floorY);
    in.read("springyZoom", rig.springyZoom);
    // The rectangle travels as four numbers in the order x, y, width, height. It is written back
    // only when the read reports true; otherwise the rig keeps the mapSize it had.
    glm::vec4 map(rig.mapSize.x, rig.mapSize.y, rig.mapSize.width, rig.mapSize.height);
    if (in.read("mapSize", map)) rig.mapSize = FloorRect{map.x, map.y, map.z, map.w};
    in.reference("zoomedCamAngle", &CameraRig::zoomedCamAngle);
    in.reference("UICamera", &CameraRig::UICamera);

    // Written as a negated comparison so that NaN fails too: NaN compares false with everything,
    // so a plain "< 0" would let it through.
    if (!(rig.lookDampFactor >= 0.0f)) in.fail("lookDampFactor", "a smoothing time is never negative");
    if (!(rig.movementDampFactor >= 0.0f)) in.fail("movementDampFactor", "a smoothing time is never negative");
    // Both bounds are strict: 5 and 40 pass, while 0 and 40, or 40 and 40, are refused.
    if (!(rig.nearestZoom > 0.0f && rig.nearestZoom < rig.furthestZoom))
        in.fail("furthestZoom", "the zoom range needs 0 < nearestZoom < furthestZoom");
    // Equality is allowed here: with furthestZoom at 40, a maxZoom of 40 passes and 39 fails.
    if (!(rig.maxZoom >= rig.furthestZoom)) in.fail("maxZoom", "the overshoot limit lies at or beyond furthestZoom");
    // Base 1 has a logarithm of zero, which can't be divided by, and a base below 1 would reverse
    // the order of the values.
    if (!(rig.zoomLogFactor > 1.0f)) in.fail("zoomLogFactor", "a logarithm base above 1 is needed");
    if (!(rig.zoomRecoverSpeed >= 0.0f)) in.fail("zoomRecoverSpeed", "the spring-back rate is never negative");
    if (!(rig.mapSize.width >= 0.0f && rig.mapSize.height >= 0.0f))
        in.fail("mapSize", "the map's width and height are never negative");
}

void readInitialState(CameraInitialState& first, engine::FieldReader& in) {
    in.readEnum("startZoomMode", first.startZoomMode,
                {{"NoChange", StartZoomMode::NoChange},
                 {"FurthestZoom", StartZoomMode::FurthestZoom},
                 {"NearestZoom", StartZoomMode::NearestZoom}});
    in.reference("initialLookAt", &CameraInitialState::initialLookAt);
}

void readController(InputController& input, engine::FieldReader& in) {
    in.read("dragThresholdMouse", input.dragThresholdMouse);
    in.read("tapTime", input.tapTime);
    in.read("holdTime", input.holdTime);
    in.read("mouseWheelSensitivity", input.mouseWheelSensitivity);
    in.read("trackMouseButtons", input.trackMouseButtons);
    in.read("flickThreshold", input.flickThreshold);
    // One check covers both times, so a bad holdTime is also reported under tapTime.
    if (!(input.tapTime > 0.0f && input.holdTime > 0.0f)) in.fail("tapTime", "tap and hold times are positive");
    if (input.trackMouseButtons < 0) in.fail("trackMouseButtons", "a count of buttons is never negative");
}

void readStationScheme(PassengerOrvellanKeyboardMouseInput& scheme, engine::FieldReader& in) {
    in.reference("cameraRig", &PassengerOrvellanKeyboardMouseInput::cameraRig);
    in.read("nearZoomPanSpeedModifier", scheme.nearZoomPanSpeedModifier);
    in.read("screenPanThreshold", scheme.screenPanThreshold);
    in.read("mouseEdgePanSpeed", scheme.mouseEdgePanSpeed);
    in.read("mouseRmbPanSpeed", scheme.mouseRmbPanSpeed);
    in.read("keyZoomStep", scheme.keyZoomStep);
    in.read("keyZoomSeconds", scheme.keyZoomSeconds);
    // Both ends are included: 0 and 1 pass, 1.2 fails.
    if (!(scheme.keyZoomStep >= 0.0f && scheme.keyZoomStep <= 1.0f))
        in.fail("keyZoomStep", "a press zooms between none and the whole range (0 to 1)");
    if (!(scheme.keyZoomSeconds > 0.0f)) in.fail("keyZoomSeconds", "a held key needs a positive time to cross");
}
}  // namespace

void registerCameraComponents(engine::ComponentRegistry& kinds) {
    kinds.add<CameraRig>("CameraRig", readRig);
    kinds.add<CameraInitialState>("CameraInitialState", readInitialState);
    kinds.add<InputController>("InputController", readController);
    kinds.add<PassengerOrvellanKeyboardMouseInput>("PassengerOrvellanKeyboardMouseInput", readStationScheme);
    // Registered without a reader, so no field of it is read here.
    kinds.add<PassengerOrvellanInputSchemeSwitcher>("PassengerOrvellanInputSchemeSwitcher");
}

}  // namespace PassengerOrvellan
