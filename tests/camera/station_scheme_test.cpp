// The station's input scheme moving the rig: drag pans that keep the floor
// under the finger, flicks, pinches, the wheel, the keys, presses over the
// interface, the scheme switcher, and a tap that reaches a station object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RigFixture.h"
#include "camera/PassengerOrvellanInputSchemeSwitcher.h"
#include "camera/PassengerOrvellanKeyboardMouseInput.h"
#include "engine/BoxCollider.h"
#include "engine/Log.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UserInterface.h"

namespace {

using engine::InputState;
using engine::KeyCode;
using engine::MouseButton;
using PassengerOrvellan::InputController;
using PassengerOrvellan::PassengerOrvellanKeyboardMouseInput;
using PassengerOrvellan::PointerActionInfo;

// Adds the scheme, as a child of a switcher, to the rig that RigTest builds. The tests reach it in
// two ways: input fed through step() arrives by way of the controller, while direct calls to
// OnDrag, OnRelease, OnPinch and OnWheel hand it a ready-made pointer and so fix the exact speeds
// and distances.
class SchemeTest : public cameratest::RigTest {
protected:
    // The base runs first because the scheme is given its rig below. The closing step gives the
    // switcher a frame to collect its child and switch it on, which the tests rely on from their
    // first line.
    void SetUp() override {
        RigTest::SetUp();
        schemes = &engine::createObject("InputSchemes");
        schemes->addComponent<PassengerOrvellan::PassengerOrvellanInputSchemeSwitcher>();
        scheme = &engine::createObject("KeyboardMouse", schemes).addComponent<PassengerOrvellanKeyboardMouseInput>();
        scheme->cameraRig = rig;
        step();
    }

    engine::SceneObject* schemes = nullptr;
    PassengerOrvellanKeyboardMouseInput* scheme = nullptr;
};

// Which pointer a case of the drag test reports. Finger3 stands for a lone finger whose id is not
// 0, and Finger0BesideFinger1 for two fingers down together.
enum class Kind { LeftMouse, RightMouse, Finger0, Finger3, Finger0BesideFinger1 };

TEST_F(SchemeTest, OnlyTheLeftButtonOrALoneFirstFingerDragsTheFloor) {
    struct Case {
        const char* why;
        Kind kind;
        bool overUI;
        bool pans;
    };
    const std::vector<Case> cases{
        {"left mouse button", Kind::LeftMouse, false, true},
        {"right mouse button", Kind::RightMouse, false, false},
        {"the first finger alone", Kind::Finger0, false, true},
        {"another finger", Kind::Finger3, false, false},
        {"the first finger beside a second, both moving alike", Kind::Finger0BesideFinger1, false, false},
        {"left mouse button pressed on the interface", Kind::LeftMouse, true, false},
        {"the first finger pressed on the interface", Kind::Finger0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Replaces the controller's own interface check, so a case decides by a flag whether its
        // press counts as being on the interface, with no canvas in the scene.
        controller->isPointerOverUI = [&](int, glm::vec2) { return c.overUI; };
        rig->PanTo({0, 0, 0});
        step();
        const glm::vec2 from{540, 900};
        // The floor point under the pointer before the press. A correct pan moves the rig so that
        // this same world point lies under the pointer's later positions.
        const glm::vec3 grabbed = floorAt(from);
        const glm::vec3 lookBefore = rig->lookPosition();
        const int finger = c.kind == Kind::Finger3 ? 3 : 0;
        // Reports one frame of the case's pointer. A finger goes through began, moved and ended,
        // chosen from the two flags, while a mouse button has just its down state and the shared
        // mouse position.
        auto report = [&](InputState& in, glm::vec2 at, bool down, bool moved) {
            in.setMousePosition(at);
            switch (c.kind) {
                case Kind::LeftMouse:
                    in.setMouseButton(MouseButton::Left, down);
                    break;
                case Kind::RightMouse:
                    in.setMouseButton(MouseButton::Right, down);
                    break;
                // The second finger stays 200 pixels to the left of the first in each frame, so
                // their distance, and with it the zoom, does not change. Any movement of the look
                // position would therefore have to come from a pan.
                case Kind::Finger0BesideFinger1:
                    if (!down)
                        in.touchEnded(1, at + glm::vec2(-200, 0));
                    else if (moved)
                        in.touchMoved(1, at + glm::vec2(-200, 0));
                    else
                        in.touchBegan(1, at + glm::vec2(-200, 0));
                    // Finger 0 still has to be reported beside finger 1, so this case runs on into
                    // the one that handles the single fingers.
                    [[fallthrough]];
                default:
                    if (!down)
                        in.touchEnded(finger, at);
                    else if (moved)
                        in.touchMoved(finger, at);
                    else
                        in.touchBegan(finger, at);
            }
        };
        // The press comes in a frame of its own, then two moves. The second move also goes 30
        // pixels sideways, so the check below covers both screen directions.
        step([&](InputState& in) { report(in, from, true, false); });
        step([&](InputState& in) { report(in, from + glm::vec2(0, 60), true, true); });
        step([&](InputState& in) { report(in, from + glm::vec2(30, 150), true, true); });
        if (c.pans) {
            const glm::vec3 under = floorAt(from + glm::vec2(30, 150));
            EXPECT_NEAR(glm::distance(under, grabbed), 0, 1e-2) << "the grabbed floor point stays under the pointer";
        } else {
            // The look position is compared instead of the floor point: the cases that must not
            // pan have to leave the rig where it stood before the press.
            EXPECT_NEAR(glm::distance(rig->lookPosition(), lookBefore), 0, 1e-4);
        }
        step([&](InputState& in) { report(in, from + glm::vec2(30, 150), false, true); });
        // Speed falls to 0.8 of itself each frame and a flick ends at 0.1 or less, so 40 frames
        // outlast a start of up to about 750 pixels a frame. Without the wait, a leftover flick
        // would move the rig in the next case.
        idle(40);  // any flick runs out
    }
}

TEST_F(SchemeTest, AFlickAtTenPixelsAFrameLastsTwentyOneFrames) {
    // 10 x 0.8^n <= 0.1 first at n = 21.
    PassengerOrvellan::MouseButtonInfo pointer;
    // Equal positions make the drag itself move nothing, so the movement measured below comes from
    // the flick velocity alone.
    pointer.currentPosition = pointer.previousPosition = {540, 900};
    pointer.flickVelocity = {10, 0};
    scheme->OnDrag(pointer);
    scheme->OnRelease(pointer);
    const glm::vec3 start = rig->lookPosition();
    int frames = 0;
    std::vector<float> steps;
    float lastX = start.x;
    // Counts the frames by the scheme's own report. The bound of 100 makes a flick that never ends
    // fail the count below instead of hanging the run.
    while (scheme->isFlicking() && frames < 100) {
        step();
        ++frames;
        steps.push_back(std::abs(rig->lookPosition().x - lastX));
        lastX = rig->lookPosition().x;
    }
    EXPECT_EQ(frames, 21);
    // An assertion that stops the test, because steps.back() below must not be called on an empty
    // list.
    ASSERT_EQ(steps.size(), 21u);
    // At 0.8 a frame the speed runs 10, 8, 6.4 and so on. After 20 frames it is 0.115, still above
    // 0.1, and after 21 it is 0.092, which ends the flick.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]) << "slowing down, frame " << i;
    EXPECT_GT(steps.back(), 0) << "the last frame still moves";
}

// Goes through the controller, so the flick speed is the one measured from real moves. Two moves
// of 30 pixels come first in each case; a last move of 2 must be enough to cancel the flick they
// would have given.
TEST_F(SchemeTest, ReleasingADragFlicksOnlyWhenItWasStillFast) {
    struct Case {
        const char* why;
        bool finger;
        float lastMove;  // pixels in the last frame before the release, after two of 30
        bool flicks;
    };
    const std::vector<Case> cases{
        {"mouse still fast", false, 30, true},
        {"mouse slowed to the flick threshold", false, 2, false},
        {"finger still fast", true, 30, true},
        {"finger slowed to the flick threshold", true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        rig->PanTo({0, 0, 0});
        glm::vec2 at{540, 700};
        // Builds the input for one frame. The flags are copied into the inner lambda because they
        // are parameters that end when this call returns, while the position is held by reference
        // and read when step() runs the lambda.
        auto report = [&](bool down, bool first = false) {
            return [&, down, first](InputState& in) {
                in.setMousePosition(at);
                if (!c.finger)
                    in.setMouseButton(MouseButton::Left, down);
                else if (first)
                    in.touchBegan(0, at);
                else if (down)
                    in.touchMoved(0, at);
                else
                    in.touchEnded(0, at);
            };
        };
        step(report(true, true));
        for (float d : {30.0f, 30.0f, c.lastMove}) {
            at.y += d;
            step(report(true));
        }
        step(report(false));
        // Taken after the release frame, so the distance checked below leaves out the drag and
        // holds just what the flick adds.
        const glm::vec3 released = rig->lookPosition();
        idle(40);
        EXPECT_EQ(glm::distance(rig->lookPosition(), released) > 0.01f, c.flicks);
        EXPECT_FALSE(scheme->isFlicking());
    }
}

// Taking the 60 degrees as the vertical view, the horizon lies at y = 960 + 960 / tan 30, about
// 2623. The target at 3920 is well above it, about 16 degrees over the horizon.
TEST_F(SchemeTest, ADragAboveTheHorizonMovesNothingAndLeavesNoFlick) {
    // 45 degrees down with a 60-degree view: a point 2000 pixels above the top of the
    // 1920-pixel screen looks above the horizon, and its ray never meets the floor.
    PassengerOrvellan::MouseButtonInfo pointer;
    pointer.previousPosition = {540, 900};
    pointer.currentPosition = {540, 3920};
    // Fast enough to flick by itself: a drag that finds no floor point has to drop this speed, or
    // the release would send the rig off.
    pointer.flickVelocity = {0, 50};
    const glm::vec3 before = rig->lookPosition();
    scheme->OnDrag(pointer);
    scheme->OnRelease(pointer);
    EXPECT_EQ(rig->lookPosition(), before);
    EXPECT_FALSE(scheme->isFlicking());
}

TEST_F(SchemeTest, ANewDragStopsAFlick) {
    PassengerOrvellan::MouseButtonInfo pointer;
    pointer.currentPosition = pointer.previousPosition = {540, 900};
    pointer.flickVelocity = {10, 0};
    scheme->OnDrag(pointer);
    scheme->OnRelease(pointer);
    step();
    // Proves that the flick is running one frame after the release. Without this, the last check
    // would also pass if no flick had ever started.
    ASSERT_TRUE(scheme->isFlicking());
    PassengerOrvellan::MouseButtonInfo right;
    right.mouseButtonId = 1;  // it does not pan, but it still stops the flick
    scheme->OnDrag(right);
    EXPECT_FALSE(scheme->isFlicking());
}

// Finger 1 rests at x = 300 while finger 0 moves from 700 to 800. The distance grows from 400 to
// 500, so the zoom distance is multiplied by 400 / 500 = 0.8.
TEST_F(SchemeTest, APinchWithOneFingerStillZoomsByTheRatioOfTheirDistances) {
    const float z0 = rig->rawZoomDist();
    step([](InputState& in) {
        in.touchBegan(1, {300, 900});
        in.touchBegan(0, {700, 900});
    });
    const glm::vec3 lookBefore = rig->lookPosition();
    step([](InputState& in) { in.touchMoved(0, {800, 900}); });  // 100 pixels: past the 38-pixel threshold
    EXPECT_NEAR(rig->rawZoomDist(), z0 * 400 / 500, 1e-3) << "fingers 400 apart, now 500: zoomed in";
    EXPECT_NE(rig->lookPosition(), lookBefore) << "pulled towards the point between the fingers";

    const float z1 = rig->rawZoomDist();
    const glm::vec3 look1 = rig->lookPosition();
    idle(3);  // still a pinch every frame, but the fingers rest: d1 = d2
    EXPECT_NEAR(rig->rawZoomDist(), z1, 1e-5);
    EXPECT_NEAR(glm::distance(rig->lookPosition(), look1), 0, 1e-4);
}

// Calls OnPinch directly so that one finger can be marked as having started on the interface. The
// distance shrinks from 400 to 300 pixels, which zooms out by 4 / 3 when the pinch is accepted.
// One marked finger is enough to refuse both the zoom and the release of the tracked object.
TEST_F(SchemeTest, APinchStopsTrackingButOnlyWhenNoFingerStartedOnTheInterface) {
    engine::SceneObject& bus = engine::createObject("Bus");
    for (bool overUI : {true, false}) {
        SCOPED_TRACE(overUI);
        // Tracking is set again in each round, because an accepted pinch clears it and the check
        // at the end needs a known start.
        rig->TrackObject(&bus);
        PassengerOrvellan::PinchInfo pinch;
        pinch.touch1.previousPosition = pinch.touch1.currentPosition = {300, 900};
        pinch.touch2.previousPosition = {700, 900};
        pinch.touch2.currentPosition = {600, 900};
        pinch.touch2.startedOverUI = overUI;
        const float z0 = rig->rawZoomDist();
        scheme->OnPinch(pinch);
        EXPECT_NEAR(rig->rawZoomDist(), overUI ? z0 : z0 * 400 / 300, 1e-3);
        EXPECT_EQ(rig->trackingObject() == nullptr, !overUI);
    }
}

// An orthographic camera zooms by its size: a pinch multiplies it by the old distance over the
// new, the wheel subtracts ten times its value, and the result is held between 20 and 80. A
// running guide blocks both.
TEST_F(SchemeTest, OrthographicPinchAndWheelChangeTheSizeWithinItsLimits) {
    camera->orthographic = true;
    engine::SceneObject& uiObject = engine::createObject("UICamera");
    auto& uiCamera = uiObject.addComponent<engine::Camera>();
    uiCamera.orthographic = true;
    rig->UICamera = &uiCamera;
    bool guide = false;
    // Reads the flag by reference, so each case can switch the guide on or off without setting the
    // callback again.
    scheme->isGuideRunning = [&] { return guide; };

    struct Case {
        const char* why;
        float size;
        // The finger distances before and after the pinch. A first distance of 0 marks a wheel
        // case and keeps the second from being used.
        float d1, d2;  // a pinch, when d1 > 0
        float wheel;   // otherwise the wheel
        bool guideRuns;
        float expected;
    };
    const std::vector<Case> cases{
        {"fingers apart: 40 x 200 / 400", 40, 200, 400, 0, false, 20},
        {"fingers apart further: would be 10, stops at 20", 40, 100, 400, 0, false, 20},
        {"fingers together: would be 160, stops at 80", 40, 400, 100, 0, false, 80},
        {"fingers at rest", 40, 300, 300, 0, false, 40},
        {"the tutorial holds the zoom", 40, 200, 400, 0, true, 40},
        {"wheel towards the user: 40 - 10 x (-0.3)", 40, 0, 0, -0.3f, false, 43},
        {"wheel past the furthest", 75, 0, 0, -1, false, 80},
        {"wheel while the tutorial runs", 40, 0, 0, 1, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both cameras start from the case's size, so no result carries over and a camera that
        // fails to follow shows up as a difference.
        camera->orthographicSize = uiCamera.orthographicSize = c.size;
        guide = c.guideRuns;
        if (c.d1 > 0) {
            PassengerOrvellan::PinchInfo pinch;
            // The first finger stays at x = 100 and the second lies d1, then d2, to its right, so
            // the distances are exactly those of the case.
            pinch.touch1.previousPosition = pinch.touch1.currentPosition = {100, 900};
            pinch.touch2.previousPosition = {100 + c.d1, 900};
            pinch.touch2.currentPosition = {100 + c.d2, 900};
            scheme->OnPinch(pinch);
        } else {
            scheme->OnWheel({c.wheel});
        }
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected);
        EXPECT_FLOAT_EQ(uiCamera.orthographicSize, c.expected) << "the interface camera follows";
    }

    // Dragging still pans while the tutorial runs.
    guide = true;
    const glm::vec3 before = rig->lookPosition();
    step([](InputState& in) {
        in.setMousePosition({540, 900});
        in.setMouseButton(MouseButton::Left, true);
    });
    step([](InputState& in) {
        in.setMousePosition({540, 1000});
        in.setMouseButton(MouseButton::Left, true);
    });
    EXPECT_NE(rig->lookPosition(), before);
}

// A zoom moves the look position towards the floor point by the share of the distance it removes.
// From 40 to 37, for example, that is 1 - 37 / 40 = 0.075 of the way, which keeps the point under
// the mouse.
TEST_F(SchemeTest, TheWheelZoomsTowardsThePointUnderTheMouse) {
    const glm::vec2 mouse{900, 1500};
    // Places the mouse a frame before the wheel turns, so the floor point and the look position
    // are read while nothing else is changing.
    step([&](InputState& in) { in.setMousePosition(mouse); });
    const glm::vec3 under = floorAt(mouse);
    const glm::vec3 look = rig->lookPosition();
    const float z0 = rig->zoomDist();
    step([&](InputState& in) {
        in.setMousePosition(mouse);
        in.addWheel({0, 30});  // 30 notches: the scroll axis reads 3
    });
    EXPECT_NEAR(rig->rawZoomDist(), z0 - 3, 1e-3);
    const glm::vec3 expected = look + (under - look) * (1 - rig->zoomDist() / z0);
    EXPECT_NEAR(glm::distance(rig->lookPosition(), expected), 0, 1e-3);
}

// At zoom 40 a frame moves 0.05 x 30 x 1 = 1.5, and at zoom 15 it moves 0.05 x 30 x 0.2 = 0.3. Two
// directions add up without being scaled back, so Up with D moves 1.5 along each axis.
TEST_F(SchemeTest, KeysPanFasterWhenZoomedOut) {
    struct Case {
        std::vector<KeyCode> keys;
        float zoom;
        glm::vec3 moved;
    };
    // One 0.05 s frame x 30 per second x the pan speed: 1 at the furthest zoom, 0.2 at the nearest.
    const std::vector<Case> cases{
        {{KeyCode::RightArrow}, 40, {1.5f, 0, 0}},
        {{KeyCode::A}, 40, {-1.5f, 0, 0}},
        {{KeyCode::LeftArrow}, 15, {-0.3f, 0, 0}},
        {{KeyCode::S}, 40, {0, 0, -1.5f}},
        {{KeyCode::UpArrow, KeyCode::D}, 40, {1.5f, 0, 1.5f}},
        {{KeyCode::LeftArrow, KeyCode::RightArrow}, 40, {0, 0, 0}},
        {{KeyCode::Space}, 40, {0, 0, 0}},
    };
    engine::SceneObject& bus = engine::createObject("Bus");
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::toString(c.keys.front()));
        rig->SetZoom(c.zoom);
        rig->PanTo({0, 0, 0});
        rig->TrackObject(&bus);
        step([&](InputState& in) {
            for (KeyCode k : c.keys) in.setKey(k, true);
        });
        const glm::vec3 moved = rig->lookPosition() - glm::vec3(0, 0, 0);
        EXPECT_NEAR(glm::distance(moved, c.moved), 0, 1e-4);
        // Left and Right together also count as a pan: they cancel out and move nothing, yet the
        // tracked object is let go. Space is the one case here that keeps it.
        const bool anyPan = c.keys.front() != KeyCode::Space;
        EXPECT_EQ(rig->trackingObject() == nullptr, anyPan) << "a key pan lets go of the tracked object";
        rig->StopTracking();
        // Lets the keys go again, so the next case runs with its own keys and no others.
        step([&](InputState& in) {
            for (KeyCode k : c.keys) in.setKey(k, false);
        });
    }
}

// A press from 16 would reach 16 - 3.75 = 12.25 and must stop at 15 instead. The press frame takes
// the step alone: a held key's share, 25 / 1.2 x 0.05 = about 1.04, would show up in the 36.25.
TEST_F(SchemeTest, ZoomKeysStepAtAPressAndCrossTheRangeWhenHeldButNeverOvershoot) {
    // The fixture's range is 15 to 40: a press steps 0.15 of it (3.75), a held key crosses it in 1.2 s.
    struct Case {
        KeyCode key;
        float from, afterPress, afterHolding;
    };
    const std::vector<Case> cases{
        {KeyCode::Plus, 40, 36.25f, 15},     {KeyCode::Equals, 40, 36.25f, 15}, {KeyCode::KeypadPlus, 40, 36.25f, 15},
        {KeyCode::PageUp, 40, 36.25f, 15},   {KeyCode::Minus, 15, 18.75f, 40},  {KeyCode::KeypadMinus, 15, 18.75f, 40},
        {KeyCode::PageDown, 15, 18.75f, 40}, {KeyCode::PageUp, 16, 15, 15},     {KeyCode::Plus, 15, 15, 15},
        {KeyCode::Minus, 40, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::toString(c.key)) + " from " + std::to_string(c.from));
        rig->SetZoom(c.from);
        step([&](InputState& in) { in.setKey(c.key, true); });
        EXPECT_NEAR(rig->rawZoomDist(), c.afterPress, 1e-3) << "a key never zooms into the spring-back";
        // After the first press 21.25 of the range is left, about 1.02 s at the held speed. The 2
        // s here therefore run well past the limit and show that the zoom stops on it.
        for (int i = 0; i < 40; ++i) step();  // 2 s held
        EXPECT_NEAR(rig->rawZoomDist(), c.afterHolding, 1e-3);
        step([&](InputState& in) { in.setKey(c.key, false); });
    }
}

// Sets no isPointerOverUI callback, unlike the drag test, so the canvas built here has to be what
// marks the press.
TEST_F(SchemeTest, APressOnTheInterfaceNeverMovesTheCamera) {
    // A top bar 150 pixels high across the 1080 x 1920 screen (a 720-wide design, scaled).
    ui::UserInterface& interface = ui::UserInterface::get();
    interface.setScreenSize({1080.0f, 1920.0f});
    auto& canvas = engine::createObject("MasterCanvas").addComponent<ui::Canvas>();
    auto& bar = engine::createObject("TopBar", &canvas.sceneObject());
    auto& rect = bar.addComponent<ui::RectTransform>();
    rect.setAnchor({0, 0});
    rect.pivot = {0, 0};
    rect.anchoredPosition = {0, 0};
    // The screen is 1080 / 720 = 1.5 times the design, so 100 units become 150 pixels and the bar
    // covers pointer heights from 1770 to 1920. A press at 1850 is on it and one at 1500 is not.
    rect.sizeDelta = {720, 100};
    bar.addComponent<ui::Image>();
    step();

    struct Case {
        const char* why;
        glm::vec2 press;
        bool moves;
    };
    const std::vector<Case> cases{
        {"pressed on the bar, dragged over the station", {540, 1850}, false},
        {"pressed on the station, dragged under the bar", {540, 1500}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const glm::vec3 before = rig->lookPosition();
        glm::vec2 at = c.press;
        auto finger = [&](int phase) {
            return [&, phase](InputState& in) {
                if (phase == 0)
                    in.touchBegan(0, at);
                else if (phase == 1)
                    in.touchMoved(0, at);
                else
                    in.touchEnded(0, at);
            };
        };
        step(finger(0));
        // The moves add up to +100 pixels, so a drag that pans cannot end back where it began. The
        // first move takes the pointer from 1850 to 1650, off the bar, and even there the drag
        // must stay without effect.
        for (float dy : {-200.0f, -200.0f, +500.0f}) {
            at.y += dy;
            step(finger(1));
        }
        step(finger(2));
        idle(40);
        EXPECT_EQ(glm::distance(rig->lookPosition(), before) > 0.01f, c.moves);
        rig->PanTo({0, 0, 0});
        step();
    }
}

// A stand-in for a station object that answers taps: it ignores presses over
// the interface and casts a ray from the main camera through the tap.
struct TapTarget : engine::Component {
    std::vector<std::string> tapped;
    ui::Connection token = 0;
    // Subscribes while enabled and keeps the token, which is needed to take this one listener off
    // again.
    void onEnable() override {
        if (InputController::instanceExists())
            token = InputController::instance()->tapped.add([this](const PointerActionInfo& p) { OnTapped(p); });
    }
    // The listener holds a pointer to this component, so it has to be removed before the component
    // goes away. The controller may already be gone by then, hence the check.
    void onDisable() override {
        if (InputController::instanceExists()) InputController::instance()->tapped.remove(token);
    }
    void OnTapped(const PointerActionInfo& pointer) {
        if (pointer.startedOverUI) return;
        // Takes each hit along the ray, not just the nearest, so an unexpected second collider
        // would appear in the list and fail the comparison.
        for (const engine::RaycastHit& hit : engine::Camera::main()->raycastAllFromScreen(pointer.currentPosition))
            tapped.push_back(hit.collider->sceneObject().name());
    }
};

TEST_F(SchemeTest, ATapReachesTheObjectUnderIt) {
    engine::SceneObject& hall = engine::createObject("TicketHall");
    hall.transform().setPosition({6, 1, 4});
    hall.addComponent<engine::BoxCollider>(glm::vec3(0), glm::vec3(4, 2, 4));
    auto& target = engine::createObject("Taps").addComponent<TapTarget>();
    // Leaves the lower 1800 pixels to the station. The taps below have to land there, since
    // TapTarget drops presses that started on the interface.
    controller->isPointerOverUI = [](int, glm::vec2 at) { return at.y > 1800; };

    struct Case {
        const char* why;
        bool onTheHall;
        bool finger;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases{
        {"a finger on the hall", true, true, {"TicketHall"}},
        {"a click on the hall", true, false, {"TicketHall"}},
        {"a finger on the open floor", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        target.tapped.clear();
        // Projects the hall through the camera, so the tap keeps hitting it if the fixture's view
        // changes. The other point lies near a corner of the screen, away from the hall.
        const glm::vec2 at =
            c.onTheHall ? glm::vec2(camera->worldToScreenPoint(hall.transform().position())) : glm::vec2(60, 60);
        // A tap is a press and a release in successive frames at the same place. The mouse
        // position is set for fingers too, but no button goes down with them, so each case must be
        // heard exactly once.
        step([&](InputState& in) {
            in.setMousePosition(at);
            if (c.finger)
                in.touchBegan(0, at);
            else
                in.setMouseButton(MouseButton::Left, true);
        });
        step([&](InputState& in) {
            if (c.finger)
                in.touchEnded(0, at);
            else
                in.setMouseButton(MouseButton::Left, false);
        });
        EXPECT_EQ(target.tapped, c.heard);
    }
}

// A scheme that wants to take over while `wanted` is set.
struct ModalScheme : PassengerOrvellan::InputScheme {
    bool wanted = false;
    // Borrowed from the test and used by Activate without a check, so it must be set before the
    // switcher can turn this scheme on.
    std::vector<std::string>* journal = nullptr;
    bool shouldActivate() const override { return wanted; }
    // Never the fallback: without another scheme as the default, a switcher has nothing to turn on
    // while wanted is false.
    bool isDefault() const override { return false; }
    // Writes the entry first and then leaves the switch itself to the base. Whatever scheme came
    // before is written as "station", which fits because the tests pair this one with no other.
    void Activate(InputScheme* previous) override {
        journal->push_back(std::string("modal on after ") + (previous ? "station" : "none"));
        InputScheme::Activate(previous);
    }
};

TEST_F(SchemeTest, TheSwitcherKeepsOneSchemeOn) {
    auto* switcher = schemes->getComponent<PassengerOrvellan::InputSchemeSwitcher>();
    EXPECT_EQ(switcher->currentScheme(), scheme) << "the default scheme";
    EXPECT_TRUE(scheme->enabled());
    // Switched off before the second one exists, so that two switchers do not both turn the same
    // scheme on and off.
    switcher->setEnabled(false);  // a second switcher takes the station scheme over

    engine::SceneObject& modalObject = engine::createObject("Modal");
    auto& modal = modalObject.addComponent<ModalScheme>();
    modal.journal = &journal;
    engine::SceneObject& holder = engine::createObject("Switcher2");
    // Both schemes must hang under the holder before the step below, where its switcher looks for
    // them.
    modalObject.setParent(&holder);
    scheme->sceneObject().setParent(&holder);
    auto& second = holder.addComponent<PassengerOrvellan::InputSchemeSwitcher>();
    step();  // the new switcher collects both, and the station scheme is the default
    EXPECT_EQ(second.currentScheme(), scheme);
    EXPECT_FALSE(modal.enabled());

    modal.wanted = true;
    step();
    EXPECT_EQ(second.currentScheme(), &modal);
    EXPECT_FALSE(scheme->enabled());
    EXPECT_EQ(journal, (std::vector<std::string>{"modal on after station"}));
    modal.wanted = false;
    step();  // the station scheme always wants to be on: it takes over again
    EXPECT_EQ(second.currentScheme(), scheme);
    EXPECT_FALSE(modal.enabled());
}

// The only scheme under the holder is neither a default nor asking to be on, so the switcher must
// report the lack, keep no current scheme and leave the modal one off.
TEST_F(SchemeTest, ASwitcherWithoutADefaultSaysSo) {
    engine::Log::Capture log;
    engine::SceneObject& holder = engine::createObject("Empty");
    auto& modal = engine::createObject("Modal", &holder).addComponent<ModalScheme>();
    modal.journal = &journal;
    auto& switcher = holder.addComponent<PassengerOrvellan::InputSchemeSwitcher>();
    step();
    EXPECT_TRUE(log.containsError("[InputSchemeSwitcher] Default scheme not set."));
    EXPECT_EQ(switcher.currentScheme(), nullptr);
    EXPECT_FALSE(modal.enabled());
}

TEST_F(SchemeTest, WithoutAControllerTheSchemeHearsNothing) {
    engine::destroy(controllerObject);
    step();
    // Starts after the controller has been destroyed, so the error found below comes from the new
    // scheme and not from the teardown.
    engine::Log::Capture log;
    auto& lone = engine::createObject("Lone").addComponent<PassengerOrvellanKeyboardMouseInput>();
    lone.cameraRig = rig;
    // Checked before any further step: the scheme has to complain while it is being added, not at
    // its first frame.
    EXPECT_TRUE(log.containsError("[UI] Keyboard and Mouse UI requires InputController"));
    const glm::vec3 before = rig->lookPosition();
    // The fixture's own scheme is still in the scene with the same rig, so this also shows that it
    // no longer hears the wheel once the controller is gone.
    step([](InputState& in) { in.addWheel({0, 10}); });
    EXPECT_EQ(rig->lookPosition(), before);
}

}  // namespace
