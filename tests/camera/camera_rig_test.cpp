// The camera rig: springy zoom, the zoom ratio and the viewing angle, the
// bounds that keep the view over the map at every zoom, panning, gliding,
// tracking, easing, and the first view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RigFixture.h"
#include "camera/CameraInitialState.h"
#include "engine/Log.h"

namespace {

using cameratest::RigTest;
using PassengerOrvellan::CameraInitialState;
using PassengerOrvellan::CameraRig;
using PassengerOrvellan::StartZoomMode;

// Degrees below the horizon of a direction.
float pitchOf(const glm::vec3& forward) { return glm::degrees(std::asin(-glm::normalize(forward).y)); }

// The rig takes its first look point and zoom from where the fixture put the camera: 20 up and 20
// back from the origin is sqrt(400 + 400) = 28.28 away. That lies between the limits of 15 and 40,
// so the raw and the shown zoom agree.
TEST_F(RigTest, StartsLookingWhereTheCameraLooks) {
    step();
    EXPECT_NEAR(glm::distance(rig->lookPosition(), glm::vec3(0, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(rig->zoomDist(), std::sqrt(800.0f), 1e-4);
    EXPECT_EQ(rig->rawZoomDist(), rig->zoomDist());
    EXPECT_EQ(rig->cachedCamera(), camera);
}

// Two distances are kept: the raw one, which holds what was asked for, and the shown one, which
// squeezes whatever lies past a limit through a logarithm. Asking for 50 keeps 50 raw but shows 40
// + log10(1 + 10) = 41.04. With springy zoom off, both are cut to the limit.
TEST_F(RigTest, SpringyZoomOvershootsOnALogarithmicScale) {
    struct Case {
        bool springy;
        float requested, zoomDist, rawZoomDist;
        const char* why;
    };
    // The second case asks for 60 past the limit, but only 20 of that counts, so the view stands
    // at 41.32 while the raw value stays 100.
    const std::vector<Case> cases{
        {true, 50, 40 + std::log10(11.0f), 50, "10 past the furthest: 40 + log10(11)"},
        {true, 100, 40 + std::log10(21.0f), 100, "the overshoot counts only up to 60: 40 + log10(21)"},
        {true, 5, 15 - std::log10(11.0f), 5, "10 short of the nearest: 15 - log10(11)"},
        {true, 27.5f, 27.5f, 27.5f, "inside the range: as asked"},
        {false, 100, 40, 40, "hard limits: the furthest exactly"},
        {false, 5, 15, 15, "hard limits: the nearest exactly"},
    };
    step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        rig->springyZoom = c.springy;
        rig->SetZoom(c.requested);
        // Both distances change within SetZoom itself; only the camera's own position waits for
        // the next step.
        EXPECT_NEAR(rig->zoomDist(), c.zoomDist, 1e-4);
        EXPECT_NEAR(rig->rawZoomDist(), c.rawZoomDist, 1e-4);
        step();
        EXPECT_NEAR(glm::distance(cameraObject->transform().position(), rig->currentLookPosition()), c.zoomDist, 1e-3)
            << "the camera stands zoomDist from the look point";
    }
}

// ZoomDecay works on the raw distance and the shown one follows. At 0.01 s a frame the overshoot
// shrinks to 0.8 of itself, so from 50 the raw zoom goes to 48, then 46.4, and after 200 frames
// what remains is far below the tolerance.
TEST_F(RigTest, ZoomDecaySpringsBackWithoutPassingTheLimit) {
    struct Case {
        float requested, limit;
    };
    step();
    for (const Case& c : {Case{50, 40}, Case{100, 40}, Case{5, 15}, Case{-20, 15}}) {
        SCOPED_TRACE(c.requested);
        rig->SetZoom(c.requested);
        float before = rig->rawZoomDist();
        for (int i = 0; i < 200; ++i) {
            step({}, 0.01f);  // 20 per second x 0.01 s: a fifth of the overshoot each frame
            rig->ZoomDecay();
            const float now = rig->rawZoomDist();
            // Equality is allowed because the steps become too small for a float to show once the
            // zoom has all but reached the limit.
            ASSERT_LE(std::abs(now - c.limit), std::abs(before - c.limit)) << "frame " << i;
            // The product is negative only if the zoom has crossed to the other side of the limit
            // from where it started, so one check serves overshoots at both ends.
            ASSERT_GE((now - c.limit) * (c.requested - c.limit), 0) << "passed the limit on frame " << i;
            before = now;
        }
        EXPECT_NEAR(rig->rawZoomDist(), c.limit, 1e-3);
        EXPECT_NEAR(rig->zoomDist(), c.limit, 1e-3);
    }
    // A long frame would spring past the limit: it stops at it.
    rig->SetZoom(50);
    // 20 per second x 0.2 s is 4 times the overshoot. Unless that share is held to the whole of
    // it, the zoom would land at 40 - 30 = 10, hence the exact comparison with 40.
    step({}, 0.2f);
    rig->ZoomDecay();
    EXPECT_EQ(rig->rawZoomDist(), 40);
}

// The ratio is the zoom's place between the limits, (27.5 - 15) / (40 - 15) = 0.5, and is held to
// 0..1, so overshooting to 60 or 5 turns the camera no further than the limits do.
TEST_F(RigTest, ZoomRatioAndViewingAngleFollowTheZoom) {
    // The angle turns from 70 degrees down (nearest) to the initial 45 (furthest) by
    // s = 1 - (1 - ratio)^2: at ratio 0.5, s = 0.75 and the pitch is 70 - 25 x 0.75.
    struct Case {
        float zoom, ratio, pitch;
    };
    step();
    for (const Case& c :
         {Case{15, 0, 70}, Case{27.5f, 0.5f, 51.25f}, Case{40, 1, 45}, Case{60, 1, 45}, Case{5, 0, 70}}) {
        SCOPED_TRACE(c.zoom);
        rig->SetZoom(c.zoom);
        EXPECT_NEAR(rig->CalculateZoomRatio(), c.ratio, 1e-5);
        // The ratio is ready straight after SetZoom, but the camera is turned during the frame, so
        // the pitch is read after a step.
        step();
        EXPECT_NEAR(pitchOf(cameraObject->transform().forward()), c.pitch, 1e-2);
        EXPECT_NEAR(cameraObject->transform().forward().x, 0, 1e-5) << "still facing north";
    }
}

// The rig keeps the look point inside bounds worked out from what the screen sees at the current
// zoom and angle. The test asks for points far off the map, lets the rig stop them, then casts
// rays through the screen to find which floor the camera really shows.
TEST_F(RigTest, AtEveryZoomTheViewReachesTheMapEdgesButNotPast) {
    // Pushed into the south-west corner, the bottom-left of the screen sees the map's
    // corner; pushed into the north-east, the bottom-right sees the east edge and the top
    // of the screen the north edge.
    step();
    const auto& map = rig->mapSize;
    const float w = static_cast<float>(input().screenWidth()), h = static_cast<float>(input().screenHeight());
    float widthAtNearest = 0;
    for (float zoom : {15.0f, 40.0f}) {
        SCOPED_TRACE(zoom);
        rig->SetZoom(zoom);
        // The zoom is set before the pan because the bounds that stop the pan belong to that zoom.
        rig->PanTo({-1000, 0, -1000});
        step();
        const glm::vec3 bottomLeft = floorAt({0, 0});
        EXPECT_NEAR(bottomLeft.x, map.xMin(), 1e-2);
        EXPECT_NEAR(bottomLeft.z, map.yMin(), 1e-2);

        rig->PanTo({1000, 0, 1000});
        step();
        // A tilted perspective view is narrower at its near edge than at its far one, so the east
        // limit is met at the bottom corner of the screen, while the north limit is met at the
        // top.
        EXPECT_NEAR(floorAt({w, 0}).x, map.xMax(), 1e-2);
        EXPECT_NEAR(floorAt({w * 0.5f, h}).z, map.yMax(), 1e-2);
        if (zoom == 15.0f) widthAtNearest = rig->lookBounds().width;
    }
    // The loop ends at zoom 40, so the bounds read here are the furthest ones, set against the
    // width saved at 15.
    EXPECT_GT(widthAtNearest, rig->lookBounds().width) << "zoomed out, the view covers more, the look point less";
}

// With a 4 x 4 map the contacts swap sides: the map's south-west corner meets the bottom-left of
// the screen when pushed north-east, where a large map does so when pushed south-west. The look
// point may roam between those two contacts, so the lower and upper limits must be put in order
// before clamping.
TEST_F(RigTest, AMapSmallerThanTheViewStaysWhollyInView) {
    // Pushed to the north-east the map's south-west corner meets the view's near left corner; pushed to the
    // south-west its east edge meets the near right corner and its north edge the top of the screen.
    rig->mapSize = {-2, -2, 4, 4};
    step();
    rig->PanCamera({0, 0, 0});  // at the rig's angle for this zoom
    step();
    const auto& map = rig->mapSize;
    const float w = static_cast<float>(input().screenWidth()), h = static_cast<float>(input().screenHeight());
    rig->PanTo({1000, 0, 1000});
    step();
    EXPECT_NEAR(floorAt({0, 0}).x, map.xMin(), 1e-2);
    EXPECT_NEAR(floorAt({0, 0}).z, map.yMin(), 1e-2);
    rig->PanTo({-1000, 0, -1000});
    step();
    EXPECT_NEAR(floorAt({w, 0}).x, map.xMax(), 1e-2);
    EXPECT_NEAR(floorAt({w * 0.5f, h}).z, map.yMax(), 1e-2);
    // The view already rests against its limit, so a further pan the same way must leave the look
    // point where it is.
    const glm::vec3 held = rig->lookPosition();
    rig->PanCamera({-80, 0, -80});
    EXPECT_NEAR(glm::distance(rig->lookPosition(), held), 0, 1e-3) << "no further";
}

// For an orthographic camera the bounds are the map itself, with no allowance for what the screen
// covers. A pan to (500, 3, -500) therefore stops at x = -200 + 400 = 200 and z = -200, and its
// height is dropped.
TEST_F(RigTest, AnOrthographicCameraKeepsTheLookPointOnTheMap) {
    camera->orthographic = true;
    auto& uiCamera = engine::createObject("UICamera").addComponent<engine::Camera>();
    rig->UICamera = &uiCamera;
    step();
    EXPECT_EQ(rig->lookBounds(), rig->mapSize);
    rig->PanTo({500, 3, -500});
    EXPECT_EQ(rig->lookPosition(), glm::vec3(200, 0, -200));
    camera->orthographicSize = 33;
    step();
    EXPECT_EQ(uiCamera.orthographicSize, 33) << "the interface camera keeps the same size";
}

// PanTo takes a place and PanCamera an offset, and both clamp x and z separately: an offset of
// (-5000, 0, 3) stops at the west bound yet still moves 3 north. SmoothTo skips the bounds, so the
// tutorial can show things beyond them.
TEST_F(RigTest, PansStopAtTheBoundsAndGlidesDoNot) {
    step();
    const auto bounds = rig->lookBounds();
    rig->PanTo({5000, 7, 5000});
    EXPECT_EQ(rig->lookPosition(), glm::vec3(bounds.xMax(), 0, bounds.yMax())) << "on the floor, at the corner";
    rig->PanTo({0, 0, 0});
    rig->PanCamera({-5000, 0, 3});
    EXPECT_EQ(rig->lookPosition(), glm::vec3(bounds.xMin(), 0, 3));

    // The tutorial's glide: speed = clamp(distance / 15, 0.5, 3), one step per frame.
    const glm::vec3 target{bounds.xMax() + 100, 4, 0};
    rig->PanTo({0, 0, 0});
    // The target is more than 45 units off, so the first speed is 3. Within 7.5 units the speed
    // stays at 0.5, covering 0.025 of what is left in a 0.05 s frame, so the glide closes in
    // gradually and needs the many frames below.
    auto glide = [&] {
        const float speed = std::clamp(glm::distance(rig->lookPosition(), target) / 15.0f, 0.5f, 3.0f);
        step();
        rig->SmoothTo(target, speed);
    };
    glide();
    EXPECT_NEAR(rig->lookPosition().x, target.x * 3 * kFrame, 1e-3) << "3 x 0.05 of the way in the first frame";
    for (int i = 0; i < 600; ++i) glide();
    EXPECT_NEAR(rig->lookPosition().x, target.x, 1e-2) << "arrives beyond the bounds";
    EXPECT_EQ(rig->lookPosition().y, 0) << "on the floor";
}

// TrackObject moves the look point at once, and later steps copy the object's x and z while its
// height is ignored. However the tracking ends, the rig must have dropped its pointer after one
// step, or it would go on using an object that may be gone.
TEST_F(RigTest, TrackingFollowsAnObjectUntilItGoesAway) {
    step();
    struct Case {
        const char* why;
        std::function<void(engine::SceneObject&)> end;
    };
    const std::vector<Case> cases{
        {"deactivated", [](engine::SceneObject& o) { o.setActive(false); }},
        {"destroyed", [](engine::SceneObject& o) { engine::destroy(&o); }},
        {"let go", [this](engine::SceneObject&) { rig->StopTracking(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::SceneObject& bus = engine::createObject("Bus");
        bus.transform().setPosition({10, 0, 10});
        rig->TrackObject(&bus);
        EXPECT_EQ(rig->lookPosition(), glm::vec3(10, 0, 10));
        bus.transform().setPosition({30, 2, -5});
        step();
        EXPECT_EQ(rig->lookPosition(), glm::vec3(30, 0, -5));
        EXPECT_EQ(rig->trackingObject(), &bus);

        c.end(bus);
        step();
        EXPECT_EQ(rig->trackingObject(), nullptr);
        // Two of the three endings leave the bus or its last place at (30, 2, -5); a rig still
        // following would pull the look point back there on the next step.
        rig->PanTo({0, 0, 0});
        step();
        EXPECT_EQ(rig->lookPosition(), glm::vec3(0, 0, 0)) << "no longer follows";
    }
}

// The change starts as 0 - 10 = -10 and u = (v + omega x change) x dt = -2. The new velocity is (v
// - omega x u) x k = 4k = 3.276, and the result 10 + (-10 - 2)k = 0.173.
TEST(SmoothDamp, EasesLikeACriticallyDampedSpring) {
    struct Case {
        const char* why;
        float smoothTime, dt, velocity;
        // The 0.849 fits a smoothing time held to at least 0.0001: omega is then 20000, x is 1000
        // and k about 4.25e-9, which leaves 2e8 x k as velocity though the target is reached.
        float result, velocityAfter;
    };
    // Towards 10 from 0. With T = 1, dt = 0.1: omega = 2, x = 0.2,
    // k = 1 / (1 + 0.2 + 0.0192 + 0.00188) = 0.818947.
    const std::vector<Case> cases{
        {"from rest: u = -2, v = 4k, result = 10 - 12k", 1, 0.1f, 0, 10 - 12 * 0.818947f, 4 * 0.818947f},
        {"moving fast: would pass 10, so stops on it", 1, 0.1f, 1000, 10, 0},
        {"no smoothing time: there at once", 0, 0.05f, 0, 10, 0.849f},
        {"no time passes: nothing moves", 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The velocity goes in and comes back through this one vector, so a caller has to keep it
        // from frame to frame for the motion to stay smooth.
        glm::vec3 v(c.velocity, 0, 0);
        const glm::vec3 r = PassengerOrvellan::SmoothDamp({0, 0, 0}, {10, 0, 0}, v, c.smoothTime, c.dt);
        EXPECT_NEAR(r.x, c.result, 1e-3);
        EXPECT_NEAR(v.x, c.velocityAfter, 1e-3);
    }
}

// lookPosition is the goal and jumps with the pan; currentLookPosition is the eased point that
// trails it. Sixty frames of 0.05 s make 3 s, ten times the 0.3 smoothing time, which is ample for
// both the look point and the camera to settle.
TEST_F(RigTest, TheCameraEasesTowardsTheRigWithoutOvershooting) {
    rig->lookDampFactor = 0.3f;
    rig->movementDampFactor = 0.3f;
    engine::SceneObject& listener = engine::createObject(std::string(CameraRig::kAudioListenerName), cameraObject);
    step();
    rig->PanTo({40, 0, 0});
    float last = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        const float x = rig->currentLookPosition().x;
        ASSERT_GE(x, last) << "frame " << i;
        ASSERT_LE(x, 40) << "frame " << i;
        last = x;
        EXPECT_NEAR(glm::distance(listener.transform().position(), rig->currentLookPosition()), 0, 1e-4)
            << "the listener hears from the looked-at point";
    }
    EXPECT_NEAR(last, 40, 1e-2);
    EXPECT_NEAR(glm::distance(cameraObject->transform().position(), rig->cameraPosition()), 0, 1e-2);
}

// The first view can change the zoom, the look point, both or neither, and must come out the same
// whichever of the two components joins the camera first. A marker's height is dropped: (50, 3,
// 60) gives (50, 0, 60).
TEST_F(RigTest, TheFirstViewZoomsAndLooksAtItsMarker) {
    struct Case {
        StartZoomMode mode;
        bool marker;
        // True when CameraInitialState is added ahead of the rig it has to set, so it cannot count
        // on finding the rig at the moment it is added.
        bool beforeTheRig;
        float zoomDist;
        glm::vec3 look;
    };
    const float authored = std::sqrt(800.0f);
    const std::vector<Case> cases{
        {StartZoomMode::NoChange, false, false, authored, {0, 0, 0}},
        {StartZoomMode::NearestZoom, false, false, 15, {0, 0, 0}},
        {StartZoomMode::FurthestZoom, true, false, 40, {50, 0, 60}},
        {StartZoomMode::NearestZoom, true, true, 15, {50, 0, 60}},
    };
    engine::SceneObject& marker = engine::createObject("Start");
    marker.transform().setPosition({50, 3, 60});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.beforeTheRig);
        engine::SceneObject& cam = engine::createObject("Camera");
        cam.transform().setPosition({0, 20, -20});
        cam.transform().lookAt({0, 0, 0});
        cam.addComponent<engine::Camera>();
        auto addRig = [&] {
            auto& r = cam.addComponent<CameraRig>();
            r.mapSize = {-200, -200, 400, 400};
            return &r;
        };
        CameraRig* r = c.beforeTheRig ? nullptr : addRig();
        auto& first = cam.addComponent<CameraInitialState>();
        first.startZoomMode = c.mode;
        if (c.marker) first.initialLookAt = &marker;
        if (!r) r = addRig();
        step();
        EXPECT_NEAR(r->zoomDist(), c.zoomDist, 1e-3);
        EXPECT_NEAR(glm::distance(r->lookPosition(), c.look), 0, 1e-3);
        engine::destroy(&cam);
    }
}

// The capture opens before the first step so that it catches the rig's complaint. The second step
// shows that later frames also pass with no camera to move.
TEST_F(RigTest, ARigWithoutACameraSaysSoAndStaysStill) {
    engine::Log::Capture log;
    engine::SceneObject& lonely = engine::createObject("NoCamera");
    auto& r = lonely.addComponent<CameraRig>();
    step();
    step();
    EXPECT_TRUE(log.containsError("CameraRig on \"NoCamera\" has no Camera"));
    EXPECT_EQ(r.cachedCamera(), nullptr);
    // Not-a-number slips through ordinary range clamping, since its comparisons are false, so
    // SetZoom has to refuse it outright or it would spread into the camera's position.
    r.SetZoom(std::nanf(""));
    EXPECT_TRUE(log.containsError("ignored zoom"));
}

}  // namespace
