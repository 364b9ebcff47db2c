// The camera: projections both ways, rays through screen points, the main
// camera, the in-view rule and its seam.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Plane.h"
#include "engine/Screen.h"
#include "engine/ViewCheck.h"

namespace enginetest {
namespace {

constexpr float kTol = 1e-4f;

// Compares each axis on its own, so a failure shows which coordinate is off and by how much.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class CameraTest : public EngineTest {
protected:
    // A 200 x 100 screen (aspect 2); the camera at the origin looking along +z.
    void SetUp() override {
        // Set before the base set-up runs, as the camera's aspect of 2 comes from this screen
        // size.
        settings.device.screenWidth = 200;
        settings.device.screenHeight = 100;
        EngineTest::SetUp();
        object = &engine::createObject("Main Camera");
        object->setTag("MainCamera");
        camera = &object->addComponent<engine::Camera>();
        camera->fieldOfView = 90.0f;  // half height = depth
        // Half the height of the orthographic view: 10 high and, at aspect 2, 20 wide.
        camera->orthographicSize = 5.0f;
    }
    engine::SceneObject* object = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(CameraTest, ProjectsWorldPointsToTheViewportAndScreen) {
    struct Case {
        const char* why;
        bool orthographic;
        glm::vec3 position;  // of the camera
        glm::vec3 euler;     // of the camera, degrees
        glm::vec3 world;
        glm::vec3 viewport;
    };
    // In perspective the half height equals the depth and the half width is twice that: at depth 2
    // the view reaches 4 to the side and 2 down, so (-4, -2) is the bottom left corner. In the
    // orthographic quarter row x is 0.5 - 5 / 20 = 0.25 and y is 0.5 + 2.5 / 10 = 0.75, whatever
    // the depth.
    const Case cases[] = {
        {"straight ahead is the centre, z the depth", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
        // At depth 10 the view is 20 high and 40 wide.
        {"top right corner of the frustum", false, {0, 0, 0}, {0, 0, 0}, {20, 10, 10}, {1, 1, 10}},
        {"bottom left, nearer", false, {0, 0, 0}, {0, 0, 0}, {-4, -2, 2}, {0, 0, 2}},
        {"the camera's position counts", false, {5, 1, -10}, {0, 0, 0}, {5, 1, 0}, {0.5f, 0.5f, 10}},
        {"turned right: forward is +x", false, {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {0.5f, 0.5f, 10}},
        {"tipped down: forward is -y", false, {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 10}},
        // Orthographic: 10 high, 20 wide at every depth.
        {"orthographic edge, any depth", true, {0, 0, 0}, {0, 0, 0}, {10, -5, 3}, {1, 0, 3}},
        {"orthographic quarter", true, {0, 0, 0}, {0, 0, 0}, {-5, 2.5f, 100}, {0.25f, 0.75f, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // One camera serves every row, so mode, position and rotation are all written each time
        // and nothing carries over.
        camera->orthographic = c.orthographic;
        object->transform().localPosition = c.position;
        object->transform().localRotation = engine::rotationFromEuler(c.euler);
        expectNear(camera->worldToViewportPoint(c.world), c.viewport);
        // Pixels run up to 200 where viewport values run to 1, hence the wider tolerance.
        expectNear(camera->worldToScreenPoint(c.world), {c.viewport.x * 200, c.viewport.y * 100, c.viewport.z}, 1e-2f);
        // And back.
        expectNear(camera->viewportToWorldPoint(c.viewport), c.world, 1e-3f);
        // The z of a screen point is its depth; without it the way back would give a ray and not a
        // single point.
        expectNear(camera->screenToWorldPoint(camera->worldToScreenPoint(c.world)), c.world, 1e-3f);
    }
}

TEST_F(CameraTest, ProjectsThroughAParentWithoutItsScale) {
    auto& rig = engine::createObject("rig");
    rig.transform().localPosition = {0, 0, -10};
    rig.transform().localScale = {3, 3, 3};
    // The false keeps the camera's local values, so it takes up the rig's position instead of
    // holding its place in the world.
    object->setParent(&rig, false);
    // The camera sits at the rig's position (its local position is 0); the scale does not stretch the view.
    expectNear(camera->worldToViewportPoint({20, 10, 0}), {1, 1, 10});
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    camera->nearClipPlane = 1.0f;
    object->transform().localPosition = {0, 2, 0};

    // The origin is the camera's position moved one unit forward to the near plane, not the camera
    // itself.
    engine::Ray centre = camera->screenPointToRay({100, 50});
    expectNear(centre.origin, {0, 2, 1});
    expectNear(centre.direction, {0, 0, 1});

    // Perspective: the ray through the top right corner meets the frustum edge at every depth.
    engine::Ray corner = camera->screenPointToRay({200, 100});
    // At depth 1 the corner is 2 to the right and 1 up; added to the camera at height 2 this gives
    // (2, 3, 1).
    expectNear(corner.origin, {2, 3, 1});
    // From the near plane (depth 1) to depth 10 is nine tenths of the way from the camera.
    expectNear(corner.point(0.9f * glm::length(glm::vec3(20, 10, 10))), {20, 12, 10}, 1e-3f);

    // Orthographic: parallel rays, offset across the view.
    camera->orthographic = true;
    // Viewport x 0 is the left edge, 10 units from the middle, and y 0.5 is the camera's own
    // height. The direction is straight ahead, as at the centre.
    engine::Ray side = camera->viewportPointToRay({0.0f, 0.5f});
    expectNear(side.origin, {-10, 2, 1});
    expectNear(side.direction, {0, 0, 1});
}

TEST_F(CameraTest, FollowsTheScreenSize) {
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // The camera must see the new size without a frame in between. At aspect 1 the view is as wide
    // as it is high, so (10, 10, 10) becomes its corner.
    engine::Screen::setSize(100, 100);
    EXPECT_EQ(camera->pixelWidth(), 100);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    expectNear(camera->worldToViewportPoint({10, 10, 10}), {1, 1, 10});

    engine::Log::Capture log;
    engine::Screen::setSize(0, 50);
    EXPECT_TRUE(log.containsError("Screen: ignored size 0 x 50"));
    // A size with a zero side is refused, and the earlier width stays.
    EXPECT_EQ(engine::Screen::width(), 100);
}

TEST_F(CameraTest, LookAtPointsTheForwardAxisWithTheUpAxisAbove) {
    object->transform().localPosition = {0, 10, -10};
    object->transform().lookAt({0, 0, 0});
    expectNear(object->transform().forward(), glm::normalize(glm::vec3(0, -1, 1)));
    EXPECT_GT(object->transform().up().y, 0.0f);
    EXPECT_NEAR(object->transform().right().y, 0.0f, kTol);
    // The target lies 10 below and 10 ahead, so its depth is the square root of 10² + 10², about
    // 14.14.
    expectNear(camera->worldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, std::sqrt(200.0f)}, 1e-3f);
    // A point further along +x lies to the right on screen.
    EXPECT_GT(camera->worldToViewportPoint({1, 0, 0}).x, 0.5f);

    // Straight down: still a valid rotation with a level right axis.
    object->transform().localPosition = {3, 10, 3};
    // Here the view direction is parallel to the world's up axis, so the two no longer determine a
    // right axis, and the rotation needs another way to settle it.
    object->transform().lookAt({3, 0, 3});
    expectNear(object->transform().forward(), {0, -1, 0});
    EXPECT_NEAR(object->transform().right().y, 0.0f, kTol);
    // A target at the camera's own position changes nothing.
    const glm::quat before = object->transform().localRotation;
    // The direction to the target has zero length and cannot be normalised; the rotation must stay
    // exactly as it was, hence the comparison without tolerance.
    object->transform().lookAt({3, 10, 3});
    EXPECT_EQ(object->transform().localRotation, before);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(engine::Camera::main(), camera);

    auto& ui = engine::createObject("UICamera");
    auto& uiCamera = ui.addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), camera) << "an untagged camera is never the main one";
    EXPECT_EQ(engine::Camera::allCameras().size(), 2u);

    auto& second = engine::createObject("second");
    second.setTag("MainCamera");
    auto& secondCamera = second.addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), camera);

    // Disabling the component and, below, deactivating the object each take a camera out of the
    // choice. With both tagged cameras out the result is null, and the UI camera does not step in.
    camera->setEnabled(false);
    EXPECT_EQ(engine::Camera::main(), &secondCamera);
    second.setActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // The first camera wins its place back on being enabled; the choice follows the order of the
    // cameras and not who was enabled last.
    camera->setEnabled(true);
    EXPECT_EQ(engine::Camera::main(), camera);

    engine::destroy(object);
    // Destruction is given a frame to complete before the camera list is read.
    frames(1);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // The second camera still exists, but its object is inactive, so it is not listed either.
    EXPECT_EQ(engine::Camera::allCameras().size(), 1u);
    EXPECT_EQ(engine::Camera::allCameras().front(), &uiCamera);
}

TEST_F(CameraTest, InViewNeedsThePointInFrontAndInsideTheMargin) {
    struct Case {
        const char* why;
        bool orthographic;
        glm::vec3 world;
        float margin;
        bool inView;
    };
    // At depth 10 the perspective view spans x -20..20 (viewport 0..1), y -10..10.
    const Case cases[] = {
        {"centre", false, {0, 0, 10}, 0.0f, true},
        {"viewport x -0.05 within a 0.1 margin", false, {-22, 0, 10}, 0.1f, true},
        {"viewport x 1.15 beyond a 0.1 margin", false, {26, 0, 10}, 0.1f, false},
        {"viewport x -0.05 without a margin", false, {-22, 0, 10}, 0.0f, false},
        {"the margin applies to y as well", false, {0, 11.9f, 10}, 0.1f, true},
        {"viewport y 1.2 beyond 0.1", false, {0, 14, 10}, 0.1f, false},
        {"exactly on the margin", false, {-30, 0, 10}, 0.25f, true},
        {"behind, though it projects onto the centre", false, {0, 0, -10}, 0.1f, false},
        {"in the camera's own plane", false, {1, 0, 0}, 1.0f, false},
        {"orthographic: behind is out too", true, {0, 0, -1}, 0.1f, false},
        {"orthographic: the edge", true, {10, 5, 1}, 0.0f, true},
    };
    // The margin is a share of the view: with 0.1 the range is -0.1 to 1.1, and y 11.9 gives 0.5 +
    // 11.9 / 20 = 1.095, still inside. The limits count as inside: x -30 gives exactly -0.25
    // against a margin of 0.25. A point at depth 0 is out however wide the margin.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        camera->orthographic = c.orthographic;
        EXPECT_EQ(camera->isInView(c.world, c.margin), c.inView);
        EXPECT_EQ(engine::isInView(c.world, c.margin), c.inView) << "the engine's seam asks the main camera";
        engine::ViewFrame frame;
        // The frame is filled by the call and used only if that succeeds. It has to agree with the
        // two direct checks on every row, in both projections.
        ASSERT_TRUE(engine().viewCheck().frame(frame));
        EXPECT_EQ(frame.contains(c.world, c.margin), c.inView) << "the seam's frame, taken once for many points";
    }
}

TEST_F(CameraTest, TheSeamCanBeReplacedAndWorksWithoutACamera) {
    // The point is behind the camera, so it tells the replacement, which accepts it, from the
    // camera's rule, which does not.
    engine().setViewCheck(std::make_unique<engine::EverythingInView>());
    EXPECT_TRUE(engine::isInView({0, 0, -10}, 0.0f));
    // Passing null brings back the default check and does not leave the engine without one.
    engine().setViewCheck(nullptr);
    EXPECT_FALSE(engine::isInView({0, 0, -10}, 0.0f));

    // This disables the only camera in the scene, so there is no main camera from here on.
    camera->setEnabled(false);
    engine::Log::Capture log;
    EXPECT_TRUE(engine::isInView({0, 0, -10}, 0.0f));
    EXPECT_TRUE(engine::isInView({0, 0, -20}, 0.0f));
    engine::ViewFrame frame;
    ASSERT_TRUE(engine().viewCheck().frame(frame));
    EXPECT_TRUE(frame.contains({0, 0, -10}, 0.0f)) << "the frame of no camera holds everything";
    // Two direct checks and one frame went through without a camera, yet only the first of them
    // may write to the log.
    ASSERT_EQ(log.lines().size(), 1u) << "said once";
    EXPECT_TRUE(log.containsError("there is no main camera"));
}

TEST_F(CameraTest, CastsFromAScreenPointAgainstColliders) {
    object->transform().localPosition = {0, 10, -10};
    object->transform().lookAt({0, 0, 0});
    auto& hall = engine::createObject("hall");
    // Centre and size: the box spans x and y from -1 to 1 and z from -2 to 2.
    hall.addComponent<engine::BoxCollider>(glm::vec3(0), glm::vec3(2, 2, 4));
    auto& shop = engine::createObject("shop");
    shop.transform().localPosition = {0, 0, 5};
    shop.addComponent<engine::BoxCollider>();

    // The centre ray drops as fast as it advances. At the front face, z -2, it is still at height
    // 2, above the box; it comes down to the roof at z -1. On reaching the shop's z of 5 it would
    // be at height -5.
    auto hit = camera->raycastFromScreen({100, 50});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->sceneObject(), &hall);
    // The centre ray enters the hall through its roof at (0, 1, -1).
    expectNear(hit->point, {0, 1, -1}, 1e-3f);
    expectNear(hit->normal, {0, 1, 0});
    // The bottom left corner of the screen looks far to the side of both boxes.
    EXPECT_TRUE(camera->raycastAllFromScreen({0, 0}).empty());

    // Beyond the far plane nothing is hit.
    camera->farClipPlane = 5.0f;
    // The roof is 9 units down and 9 ahead, about 12.7 away and well past the far plane at 5.
    EXPECT_FALSE(camera->raycastFromScreen({100, 50}).has_value());
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST(PlaneTest, RaysMeetThePlaneOnlyAheadOfThem) {
    // The arguments are the normal and a point on the plane. The normal is given with length 2 to
    // show that it is normalised.
    const engine::Plane floor({0, 2, 0}, {0, 1.5f, 0});  // y = 1.5, normal up (normalised)
    struct Case {
        const char* why;
        glm::vec3 origin, direction;
        bool hit;
        float enter;
    };
    // Distances are measured along the ray: at 45 degrees it falls 4, from 5.5 to 1.5, and so
    // travels 4 times the square root of 2. The plane is met from either side, as the row from
    // below shows.
    const Case cases[] = {
        {"straight down", {3, 11.5f, 4}, {0, -1, 0}, true, 10.0f},
        {"at 45 degrees", {0, 5.5f, 0}, {0, -1, 1}, true, 4.0f * std::sqrt(2.0f)},
        {"from below, looking up", {0, 0.5f, 0}, {0, 1, 0}, true, 1.0f},
        {"parallel", {0, 5, 0}, {1, 0, 0}, false, 0.0f},
        {"above the horizon", {0, 5, 0}, {0, 1, 1}, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts at a value no row expects, so a miss has to write 0 and cannot pass by leaving
        // the variable alone.
        float enter = -1.0f;
        EXPECT_EQ(floor.raycast(engine::Ray(c.origin, c.direction), enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
    // Height 4 less 1.5 is 2.5; with the normal left at length 2 it would come out as 5.
    EXPECT_FLOAT_EQ(floor.distanceTo({7, 4, -2}), 2.5f);
}

}  // namespace
}  // namespace enginetest
