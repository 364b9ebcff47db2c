// The input fixture plus the station camera: a perspective main camera 20
// units up and 20 back from the origin, looking at it (45 degrees down), with
// a rig whose zoomed-in angle looks 70 degrees down, over a 400 x 400 map.
// No easing, so the camera stands where the rig aims after every frame.
#pragma once

#include "InputFixture.h"
#include "camera/CameraRig.h"
#include "engine/Camera.h"
#include "engine/Transform.h"

namespace cameratest {

class RigTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        zoomedAngle = &engine::createObject("ZoomedAngle");
        zoomedAngle->transform().localRotation = engine::rotationFromEuler({70, 0, 0});

        cameraObject = &engine::createObject("Main Camera");
        cameraObject->setTag(std::string(engine::Camera::kMainCameraTag));
        cameraObject->transform().setPosition({0, 20, -20});
        cameraObject->transform().lookAt({0, 0, 0});
        camera = &cameraObject->addComponent<engine::Camera>();
        rig = &cameraObject->addComponent<PassengerOrvellan::CameraRig>();
        rig->zoomedCamAngle = zoomedAngle;
        rig->mapSize = {-200, -200, 400, 400};
    }

    // The floor point seen at a screen point now.
    glm::vec3 floorAt(glm::vec2 screen) const {
        glm::vec3 p(0.0f);
        EXPECT_TRUE(rig->FloorPointUnder(screen, p)) << "the ray through the screen point misses the floor";
        return p;
    }
    glm::vec2 screenCentre() { return {input().screenWidth() * 0.5f, input().screenHeight() * 0.5f}; }

    engine::SceneObject* zoomedAngle = nullptr;
    engine::SceneObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    PassengerOrvellan::CameraRig* rig = nullptr;
};

}  // namespace cameratest
