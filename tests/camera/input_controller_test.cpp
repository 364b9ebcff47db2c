// The input controller's gestures: when a press is a tap, a hold or a drag,
// the touch drag threshold of the screen, pinches, flicks, the wheel, and
// presses over the interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"

namespace {

using cameratest::InputTest;
using engine::InputState;
using engine::MouseButton;
using PassengerOrvellan::InputController;
using PassengerOrvellan::PointerActionInfo;
using Lines = std::vector<std::string>;

enum class Pointer { Finger, Mouse };

class Gestures : public InputTest {
protected:
    // Presses the pointer at `from`, holds it `frames` frames while moving it
    // by `perFrame` each frame, and lifts it on the frame after.
    void press(Pointer kind, glm::vec2 from, int frames, glm::vec2 perFrame = {0, 0}) {
        // The press takes one frame, the hold `frames` frames and the lift one more, so a call
        // runs frames + 2 frames. The lift happens at the last position reached and adds no
        // movement of its own.
        glm::vec2 at = from;
        step([&](InputState& in) {
            in.setMousePosition(at);
            if (kind == Pointer::Finger)
                in.touchBegan(0, at);
            else
                in.setMouseButton(MouseButton::Left, true);
        });
        // The mouse button is not reported again while it is held: it stays down until the last
        // step lifts it. A finger gets a touchMoved each frame, even when perFrame is zero.
        for (int i = 0; i < frames; ++i) {
            at += perFrame;
            step([&](InputState& in) {
                in.setMousePosition(at);
                if (kind == Pointer::Finger) in.touchMoved(0, at);
            });
        }
        step([&](InputState& in) {
            if (kind == Pointer::Finger)
                in.touchEnded(0, at);
            else
                in.setMouseButton(MouseButton::Left, false);
        });
    }
};

TEST_F(Gestures, TapNeedsAQuickReleaseAndLessMovementThanADrag) {
    // Frames are 0.05 s; held for n frames, the release comes (n + 1) x 0.05 s after the press.
    // A finger's drag threshold on this 1920-pixel-high screen is 38 pixels; the mouse drags at any movement.
    struct Case {
        const char* why;
        Pointer kind;
        int frames;
        glm::vec2 perFrame;
        Lines gestures;
    };
    // Two frames of 19 pixels make exactly 38, so reaching the threshold is enough for a drag,
    // while two of 18 make 36 and still allow a tap. The tap time lies between the two releases
    // tried here, at 0.15 s and 0.25 s.
    const std::vector<Case> cases{
        {"finger lifted after 0.15 s", Pointer::Finger, 2, {0, 0}, {"pressed t0", "tapped t0", "released t0"}},
        {"finger lifted after 0.25 s: too slow, and no hold yet",
         Pointer::Finger,
         4,
         {0, 0},
         {"pressed t0", "released t0"}},
        {"finger moved 36 pixels: still a tap",
         Pointer::Finger,
         2,
         {18, 0},
         {"pressed t0", "tapped t0", "released t0"}},
        {"finger moved 38 pixels: a drag, no tap",
         Pointer::Finger,
         2,
         {19, 0},
         {"pressed t0", "startedDrag t0", "released t0"}},
        {"mouse released after 0.15 s", Pointer::Mouse, 2, {0, 0}, {"pressed m0", "tapped m0", "released m0"}},
        {"mouse released after 0.25 s", Pointer::Mouse, 4, {0, 0}, {"pressed m0", "released m0"}},
        {"mouse moved one pixel: a drag", Pointer::Mouse, 1, {1, 0}, {"pressed m0", "startedDrag m0", "released m0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one controller, so the journal is emptied and the listeners are
        // connected afresh for each of them.
        journal.clear();
        journalGestures();
        press(c.kind, {500, 500}, c.frames, c.perFrame);
        EXPECT_EQ(journal, c.gestures);
        // Without dropping the listeners, the next journalGestures() would add a second set and
        // each gesture would be written down twice.
        controller->pressed.clear();
        controller->released.clear();
        controller->tapped.clear();
        controller->startedDrag.clear();
        controller->startedHold.clear();
        controller->pinched.clear();
        // A frame without a press keeps this case's release apart from the next case's press.
        idle(1);
    }
}

TEST(InputControllerThreshold, TouchDragThresholdIsTheScreenHeightOverFifty) {
    struct Case {
        int screenHeight;
        float threshold;
    };
    // The division drops the remainder: 1080 / 50 is 21.6 and gives 21, where rounding would give
    // 22. A screen lower than 50 pixels gives 0.
    for (const Case& c : {Case{1920, 38}, Case{1919, 38}, Case{1080, 21}, Case{720, 14}, Case{49, 0}}) {
        engine::Log::setEcho(false);
        engine::EngineSettings settings;
        settings.storePath = ":memory:";
        // The height has to be in the settings before the engine is built from them. This is why
        // the test does without the fixture and builds its own engine for each height.
        settings.device.screenHeight = c.screenHeight;
        engine::Engine running(settings);
        auto& controller = engine::createObject("Input").addComponent<InputController>();
        // No frame has run yet, so the threshold must be ready as soon as the component has been
        // added.
        EXPECT_EQ(controller.dragThresholdTouch, c.threshold) << c.screenHeight;
    }
}

TEST_F(Gestures, AFingerHeldStillBecomesAHoldOnceAndADragWhenItMoves) {
    journalGestures();
    bool holdWasMarked = false;
    // When a hold turns into a drag, the drag's info must show the hold as past: wasHold set and
    // isHold already cleared.
    controller->startedDrag.add([&](const PointerActionInfo& p) { holdWasMarked = p.wasHold && !p.isHold; });

    step([](InputState& in) { in.touchBegan(0, {300, 300}); });
    idle(15);  // 0.75 s after the press
    EXPECT_EQ(journal, (Lines{"pressed t0"}));
    idle(11);  // 0.8 s passed on the second of these
    EXPECT_EQ(journal, (Lines{"pressed t0", "startedHold t0"})) << "once only";

    // 40 pixels in one frame, past the threshold of 38, so the drag starts on this very frame.
    step([](InputState& in) { in.touchMoved(0, {300, 340}); });
    EXPECT_EQ(journal, (Lines{"pressed t0", "startedHold t0", "startedDrag t0"}));
    EXPECT_TRUE(holdWasMarked);
    step([](InputState& in) { in.touchEnded(0, {300, 340}); });
    EXPECT_EQ(journal.back(), "released t0") << "a long press is no tap";
}

TEST_F(Gestures, AMouseButtonHeldStillBecomesAHold) {
    journalGestures();
    step([](InputState& in) { in.setMouseButton(MouseButton::Right, true); });
    // Sixteen frames of 0.05 s are 0.8 s, and the release comes on the frame after. The hold has
    // to be raised by then at the latest, and ahead of the release.
    idle(16);
    step([](InputState& in) { in.setMouseButton(MouseButton::Right, false); });
    EXPECT_EQ(journal, (Lines{"pressed m1", "startedHold m1", "released m1"}));
}

TEST_F(Gestures, APressAndReleaseWithinOneFrameIsATap) {
    journalGestures();
    // When the frame is processed, the button is up and the finger lifted again, so the controller
    // cannot rely on what is down at that moment; it has to notice that a press took place.
    step([](InputState& in) {
        in.setMouseButton(MouseButton::Left, true);
        in.setMouseButton(MouseButton::Left, false);
        in.touchBegan(2, {10, 10});
        in.touchEnded(2, {10, 10});
    });
    step();
    // Both presses are reported before either release, and the mouse comes before the finger. For
    // each pointer the tap comes ahead of the release.
    EXPECT_EQ(journal, (Lines{"pressed m0", "pressed t2", "tapped m0", "released m0", "tapped t2", "released t2"}));
}

TEST_F(Gestures, TwoFingersPinchOnceOneOfThemDrags) {
    journalGestures();
    int pinches = 0;
    float d1 = 0, d2 = 0;
    controller->pinched.add([&](const PassengerOrvellan::PinchInfo& p) {
        ++pinches;
        // The distance in the previous frame and in this one, which is what a pinch is measured
        // by. On the first pinch finger 0 goes from x = 520 to 540 with finger 5 resting at x =
        // 100: 420, then 440.
        d1 = glm::distance(p.touch1.previousPosition, p.touch2.previousPosition);
        d2 = glm::distance(p.touch1.currentPosition, p.touch2.currentPosition);
    });
    step([](InputState& in) {
        in.touchBegan(5, {100, 100});
        in.touchBegan(0, {500, 100});
    });
    step([](InputState& in) { in.touchMoved(0, {520, 100}); });  // 20 pixels: not yet a drag
    EXPECT_EQ(pinches, 0);
    step([](InputState& in) { in.touchMoved(0, {540, 100}); });  // 40 pixels: finger 0 drags
    EXPECT_EQ(pinches, 1);
    EXPECT_FLOAT_EQ(d1, 420);
    EXPECT_FLOAT_EQ(d2, 440);
    // Finger 5 is listed first although its id is higher, and it takes part in the pinch without
    // having moved at all.
    EXPECT_EQ(journal.back(), "pinched t5 t0") << "in the order the fingers came down";

    idle(3);  // nobody moves: still a pinch every frame, with equal distances
    EXPECT_EQ(pinches, 4);
    EXPECT_FLOAT_EQ(d1, d2);

    step([](InputState& in) { in.touchEnded(5, {100, 100}); });
    EXPECT_EQ(pinches, 4) << "a lifted finger ends the pinch at once";
}

TEST_F(Gestures, FlickVelocityFollowsOnlyFastMovement) {
    // The flick threshold is 2 pixels a frame; at it or below the velocity drops to zero.
    struct Case {
        const char* why;
        Pointer kind;
        float lastMove;
        glm::vec2 velocity;
    };
    // Three frames of 20 pixels, then one of lastMove. Each fast frame: v = v x 0.2 + delta x 0.8.
    // The mouse drags from the first pixel: 16, 19.2, 19.84, then the last frame.
    // A finger's first 20 pixels are below its 38-pixel threshold: 16, 19.2, then the last frame.
    const std::vector<Case> cases{
        {"finger slowing to the threshold", Pointer::Finger, 2, {0, 0}},
        {"finger still fast", Pointer::Finger, 10, {0, 19.2f * 0.2f + 8}},
        {"mouse slowing below the threshold", Pointer::Mouse, 1, {0, 0}},
        {"mouse still fast", Pointer::Mouse, 3, {0, 19.84f * 0.2f + 2.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts at a value that no case expects, so a release that is not reported fails the
        // checks below.
        glm::vec2 velocity{-1};
        // The listener writes to a variable of this round of the loop, so it has to be removed by
        // its token before the round ends.
        const auto token = controller->released.add([&](const PointerActionInfo& p) { velocity = p.flickVelocity; });
        glm::vec2 at{500, 500};
        // Reads `at` by reference, so the same function reports the new position after each change
        // in the loop below.
        auto move = [&](InputState& in) {
            in.setMousePosition(at);
            if (c.kind == Pointer::Finger) in.touchMoved(0, at);
        };
        step([&](InputState& in) {
            in.setMousePosition(at);
            if (c.kind == Pointer::Finger)
                in.touchBegan(0, at);
            else
                in.setMouseButton(MouseButton::Left, true);
        });
        for (float d : {20.0f, 20.0f, 20.0f, c.lastMove}) {
            at.y += d;
            step(move);
        }
        // The lifting frame brings no movement, yet the velocity must still be what lastMove left.
        // For the fast finger that is 19.2 x 0.2 + 10 x 0.8 = 11.84 pixels a frame.
        step([&](InputState& in) {
            if (c.kind == Pointer::Finger)
                in.touchEnded(0, at);
            else
                in.setMouseButton(MouseButton::Left, false);
        });
        EXPECT_NEAR(velocity.x, c.velocity.x, 1e-4);
        EXPECT_NEAR(velocity.y, c.velocity.y, 1e-4);
        controller->released.remove(token);
    }
}

TEST_F(Gestures, TheWheelSpinsByItsNotchesTimesTheSensitivity) {
    std::vector<float> spins;
    controller->spunWheel.add([&](const PassengerOrvellan::WheelInfo& w) { spins.push_back(w.zoomAmount); });
    controller->mouseWheelSensitivity = 2;
    step([](InputState& in) { in.addWheel({0, 3}); });
    step([](InputState& in) { in.addWheel({4, 0}); });  // sideways scrolling is not a zoom
    step([](InputState& in) { in.addWheel({0, -1}); });
    // Two spins from three frames, since the sideways one raises nothing. A notch counts as 0.1,
    // so 3 notches at sensitivity 2 give 0.6 and one notch back gives -0.2.
    ASSERT_EQ(spins.size(), 2u);
    EXPECT_FLOAT_EQ(spins[0], 0.6f);
    EXPECT_FLOAT_EQ(spins[1], -0.2f);
}

TEST_F(Gestures, PressesOverTheInterfaceAreMarked) {
    std::vector<std::pair<int, glm::vec2>> asked;
    // Screen y grows upwards, so a y above 1800 is near the top of the 1920-pixel screen. The ids
    // asked for are kept along with the answer.
    controller->isPointerOverUI = [&](int id, glm::vec2 at) {
        asked.emplace_back(id, at);
        return at.y > 1800;  // a top bar
    };
    std::vector<bool> marks;
    controller->pressed.add([&](const PointerActionInfo& p) { marks.push_back(p.startedOverUI); });
    step([](InputState& in) {
        in.setMousePosition({40, 1850});
        in.setMouseButton(MouseButton::Right, true);
        in.touchBegan(3, {40, 900});
    });
    // The mouse is handled before the finger: its press at y = 1850 is marked, the finger's at 900
    // is not.
    ASSERT_EQ(marks, (std::vector<bool>{true, false}));
    ASSERT_EQ(asked.size(), 2u);
    // The right button is button 1, hence -2. Negative ids keep the buttons apart from the
    // fingers, whose ids here start at 0.
    EXPECT_EQ(asked[0].first, -2) << "mouse button i asks for pointer -(i + 1)";
    EXPECT_EQ(asked[1].first, 3) << "a finger asks for its own id";
}

TEST_F(Gestures, ADisabledControllerRaisesNothing) {
    journalGestures();
    controller->setEnabled(false);
    // Both presses are lifted before the controller is enabled again, so no pointer is still down
    // at that point and the journal starts with the new press.
    press(Pointer::Finger, {100, 100}, 1, {0, 0});
    press(Pointer::Mouse, {100, 100}, 1, {0, 0});
    EXPECT_TRUE(journal.empty());
    controller->setEnabled(true);
    press(Pointer::Mouse, {100, 100}, 1, {0, 0});
    EXPECT_EQ(journal, (Lines{"pressed m0", "tapped m0", "released m0"}));
}

TEST_F(Gestures, WithoutAMouseAtStartOnlyFingersCount) {
    engine::destroy(controllerObject);
    step();
    // The mouse is taken away before the new controller is created, because the test is about what
    // the controller finds when it starts.
    input().setMousePresent(false);
    // The fixture's pointer is moved to the new controller so that journalGestures() listens to
    // this one.
    controller = &engine::createObject("Touch only").addComponent<InputController>();
    journalGestures();
    press(Pointer::Mouse, {100, 100}, 1, {0, 0});
    press(Pointer::Finger, {100, 100}, 1, {0, 0});
    EXPECT_EQ(journal, (Lines{"pressed t0", "tapped t0", "released t0"}));
}

TEST_F(Gestures, TheCursorReportsItsMovement) {
    std::vector<glm::vec2> deltas;
    controller->mouseMoved.add([&](const PassengerOrvellan::PointerInfo& p) { deltas.push_back(p.delta); });
    step([](InputState& in) { in.setMousePosition({10, 20}); });
    step([](InputState& in) { in.setMousePosition({10, 20}); });
    step([](InputState& in) { in.setMousePosition({13, 16}); });
    // Three frames but two reports: the second frame leaves the cursor where it was. The first
    // delta is measured from (0, 0).
    EXPECT_EQ(deltas, (std::vector<glm::vec2>{{10, 20}, {3, -4}}));
    // This asks about the latest frame, in which the cursor moved by (3, -4).
    EXPECT_TRUE(controller->mouseMovedOnThisFrame());
}

}  // namespace
