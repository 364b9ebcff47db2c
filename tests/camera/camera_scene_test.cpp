// The camera's kinds in scene files: a station camera with its rig, first
// view, input controller and scheme read from a file and answering a drag;
// and the settings a file may not give.
#include <gtest/gtest.h>

#include <string>

#include "InputFixture.h"
#include "camera/CameraComponents.h"
#include "camera/CameraInitialState.h"
#include "camera/CameraRig.h"
#include "camera/PassengerOrvellanInputSchemeSwitcher.h"
#include "camera/PassengerOrvellanKeyboardMouseInput.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneError.h"
#include "engine/SceneLoader.h"

namespace {

using engine::InputState;

// The fixture's own controller stays out of the way: the file brings one.
class CameraScene : public cameratest::InputTest {
protected:
    // The step after the destroy lets the old controller go before a file brings its own. The
    // camera kinds are registered here because the loader finds components by their kind names.
    void SetUp() override {
        InputTest::SetUp();
        engine::destroy(controllerObject);
        step();
        PassengerOrvellan::registerCameraComponents(engine().components());
    }
    // Returns the file's top-level objects in file order; the drag test picks them out by index,
    // so reordering its objects means changing those indices.
    std::vector<engine::SceneObject*> load(std::string_view text) {
        return engine().scenes().loadText(text, "camera_test.json");
    }
};

// References come in two forms: "#zoomed" and "#start" point to ids of objects that stand later in
// the file, and "Main Camera" names an object whose rig is wanted. They can be filled in only once
// the objects they point to exist.
TEST_F(CameraScene, AStationCameraReadFromAFileAnswersADrag) {
    const auto roots = load(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -20], "rotation": [45, 0, 0],
       "components": [
         {"kind": "Camera", "fieldOfView": 50},
         {"kind": "CameraRig", "nearestZoom": 12, "furthestZoom": 36, "maxZoom": 50, "mapSize": [-150, -100, 300, 260],
          "zoomedCamAngle": "#zoomed", "lookDampFactor": 0.1},
         {"kind": "CameraInitialState", "startZoomMode": "FurthestZoom", "initialLookAt": "#start"}],
       "children": [{"name": "AudioListener"}]},
      {"name": "ZoomedAngle", "id": "zoomed", "rotation": [70, 0, 0]},
      {"name": "Start", "id": "start", "position": [10, 0, 30]},
      {"name": "Input", "components": [{"kind": "InputController", "tapTime": 0.25, "mouseWheelSensitivity": 2}]},
      {"name": "InputSchemes", "components": [{"kind": "PassengerOrvellanInputSchemeSwitcher"}],
       "children": [{"name": "KeyboardMouse", "components": [
         {"kind": "PassengerOrvellanKeyboardMouseInput", "cameraRig": "Main Camera", "mouseEdgePanSpeed": 40}]}]}
    ]})");
    ASSERT_EQ(roots.size(), 5u);
    auto* rig = roots[0]->getComponent<PassengerOrvellan::CameraRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->mapSize, (PassengerOrvellan::FloorRect{-150, -100, 300, 260}));
    EXPECT_EQ(rig->zoomedCamAngle.get(), roots[1]);
    auto* controller = roots[3]->getComponent<PassengerOrvellan::InputController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->tapTime, 0.25f);
    EXPECT_FLOAT_EQ(controller->dragThresholdTouch, 38) << "from the screen, whatever a file says";
    auto* scheme = roots[4]->children()[0]->getComponent<PassengerOrvellan::PassengerOrvellanKeyboardMouseInput>();
    ASSERT_NE(scheme, nullptr);
    // The file names just the object; the loader hands the field the CameraRig component on it.
    EXPECT_EQ(scheme->cameraRig.get(), rig);
    EXPECT_FLOAT_EQ(scheme->mouseEdgePanSpeed, 40);

    // The zoom is the file's furthest, 36, rather than the rig's usual 40. The file's easing of
    // 0.1 does not blur these checks, because zoomDist and lookPosition give the goal and not the
    // eased view.
    step();  // the first frame: the rig sets itself up, the first view zooms out to the marker
    EXPECT_FLOAT_EQ(rig->zoomDist(), 36);
    EXPECT_EQ(rig->lookPosition(), glm::vec3(10, 0, 30));
    EXPECT_TRUE(scheme->enabled());

    const glm::vec3 before = rig->lookPosition();
    // The finger moves 200 pixels down the screen, well past the 38 pixel threshold, so it counts
    // as a drag and not a tap. The floor follows the finger, which sends the look point towards
    // larger z.
    step([](InputState& in) { in.touchBegan(0, {540, 900}); });
    step([](InputState& in) { in.touchMoved(0, {540, 700}); });
    EXPECT_GT(rig->lookPosition().z, before.z) << "dragging the floor towards the player looks further north";
}

// Settings are checked as the file loads, against the defaults where the file is silent: maxZoom
// 30 is refused because the furthest zoom is 40 unless given. For a pair that disagrees, the place
// may name the partner: holdTime 0 is reported at tapTime.
TEST_F(CameraScene, SettingsTheCameraCannotUseAreRefusedNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    for (const Case c : {
             Case{R"({"kind": "CameraRig", "nearestZoom": 40, "furthestZoom": 15})",
                  "/objects/0/components/0/furthestZoom"},
             Case{R"({"kind": "CameraRig", "maxZoom": 30})", "/objects/0/components/0/maxZoom"},
             Case{R"({"kind": "CameraRig", "zoomLogFactor": 1})", "/objects/0/components/0/zoomLogFactor"},
             Case{R"({"kind": "CameraRig", "lookDampFactor": -1})", "/objects/0/components/0/lookDampFactor"},
             Case{R"({"kind": "CameraRig", "mapSize": [0, 0, -5, 10]})", "/objects/0/components/0/mapSize"},
             Case{R"({"kind": "CameraInitialState", "startZoomMode": "Closest"})",
                  "/objects/0/components/0/startZoomMode"},
             Case{R"({"kind": "InputController", "holdTime": 0})", "/objects/0/components/0/tapTime"},
             Case{R"({"kind": "InputController", "trackMouseButtons": -1})",
                  "/objects/0/components/0/trackMouseButtons"},
             Case{R"({"kind": "PassengerOrvellanKeyboardMouseInput", "keyZoomStep": 2})",
                  "/objects/0/components/0/keyZoomStep"},
             Case{R"({"kind": "PassengerOrvellanKeyboardMouseInput", "keyZoomSeconds": 0})",
                  "/objects/0/components/0/keyZoomSeconds"},
         }) {
        SCOPED_TRACE(c.component);
        try {
            // The wrapper holds one object with one component, which is why the expected places
            // start with /objects/0/components/0.
            load(std::string(R"({"objects": [{"name": "Bad", "components": [)") + c.component + "]}]}");
            // Reached only when nothing was thrown; without it, a setting that loaded without
            // complaint would skip the checks in the handler.
            ADD_FAILURE() << "loaded";
        } catch (const engine::SceneError& e) {
            EXPECT_EQ(e.objectPath(), "Bad");
            EXPECT_EQ(e.place(), c.field);
        }
        // A refused file must be undone as a whole, including the object that carried the bad
        // component. The cases share the name "Bad", so a leftover from one would also upset the
        // next.
        EXPECT_EQ(engine::findObject("Bad"), nullptr) << "nothing of the file is left";
    }
}

}  // namespace
