// The raw input of a frame: edges of buttons and keys, the life of a finger,
// and the quick press that starts and ends between two frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineFixture.h"
#include "engine/Input.h"

namespace {

using engine::InputState;
using engine::KeyCode;
using engine::MouseButton;
using engine::TouchPhase;

// Bundles the three answers so that one comparison checks them together. The equality operator is
// needed by EXPECT_EQ.
struct Edges {
    bool held, pressed, released;
    bool operator==(const Edges&) const = default;
};
// Reads by plain index while reports use MouseButton: 0 is Left and 1 is Right.
Edges buttonEdges(const InputState& in, int b) {
    return {in.mouseButton(b), in.mouseButtonPressed(b), in.mouseButtonReleased(b)};
}
Edges keyEdges(const InputState& in, KeyCode k) { return {in.key(k), in.keyPressed(k), in.keyReleased(k)}; }

TEST(InputState, ButtonsAndKeysShowTheirEdgesForOneFrame) {
    InputState in;
    // Opens the frame that the following reports belong to. Reports have to come after it, since
    // the next call wipes the edges and keeps only what is held.
    in.beginFrame();
    in.setMouseButton(MouseButton::Right, true);
    in.setKey(KeyCode::LeftArrow, true);
    EXPECT_EQ(buttonEdges(in, 1), (Edges{true, true, false}));
    EXPECT_EQ(keyEdges(in, KeyCode::LeftArrow), (Edges{true, true, false}));
    EXPECT_EQ(buttonEdges(in, 0), (Edges{false, false, false})) << "only the reported button";

    // The key is not reported again in this frame and still reads as held: state lasts until a
    // release is reported, and only the pressed edge is dropped.
    in.beginFrame();
    in.setMouseButton(MouseButton::Right, true);  // repeated reports change nothing
    EXPECT_EQ(buttonEdges(in, 1), (Edges{true, false, false}));
    EXPECT_EQ(keyEdges(in, KeyCode::LeftArrow), (Edges{true, false, false}));

    in.beginFrame();
    in.setMouseButton(MouseButton::Right, false);
    in.setKey(KeyCode::LeftArrow, false);
    EXPECT_EQ(buttonEdges(in, 1), (Edges{false, false, true}));
    EXPECT_EQ(keyEdges(in, KeyCode::LeftArrow), (Edges{false, false, true}));

    in.beginFrame();
    EXPECT_EQ(buttonEdges(in, 1), (Edges{false, false, false}));
    EXPECT_EQ(keyEdges(in, KeyCode::LeftArrow), (Edges{false, false, false}));
}

TEST(InputState, APressAndReleaseBetweenTwoFramesIsSeenOnBoth) {
    // A touchpad's tap-to-click sends both at once; the game must still see the button down once.
    InputState in;
    in.beginFrame();
    in.setMouseButton(MouseButton::Left, true);
    in.setMouseButton(MouseButton::Left, false);
    in.setKey(KeyCode::Space, true);
    in.setKey(KeyCode::Space, false);
    // The release is already reported, yet the button reads as held with no released edge. It is
    // kept back so that a game looking once per frame does not miss the press.
    EXPECT_EQ(buttonEdges(in, 0), (Edges{true, true, false}));
    EXPECT_EQ(keyEdges(in, KeyCode::Space), (Edges{true, true, false}));
    // Delivers the release kept back from the last frame; nothing new is reported here.
    in.beginFrame();
    EXPECT_EQ(buttonEdges(in, 0), (Edges{false, false, true}));
    EXPECT_EQ(keyEdges(in, KeyCode::Space), (Edges{false, false, true}));

    // Down, up and down again within a frame: it stays down.
    in.beginFrame();
    in.setMouseButton(MouseButton::Left, true);
    in.setMouseButton(MouseButton::Left, false);
    // The second press takes back the release that was waiting, so the next frame shows the button
    // held with no edge at all.
    in.setMouseButton(MouseButton::Left, true);
    in.beginFrame();
    EXPECT_EQ(buttonEdges(in, 0), (Edges{true, false, false}));
}

TEST(InputState, OutOfRangeButtonsAndKeysReadAsUp) {
    InputState in;
    // None and Count are not real keys, and 17 is past the last button. Such reports are dropped.
    in.setKey(KeyCode::None, true);
    in.setKey(KeyCode::Count, true);
    in.setMouseButton(static_cast<MouseButton>(17), true);
    EXPECT_FALSE(in.key(KeyCode::None));
    EXPECT_FALSE(in.key(KeyCode::Count));
    // The reader takes a plain int, so it has to check its range by itself: one below the first
    // button, one past the last and one far out all read as up.
    for (int b : {-1, engine::kMouseButtonCount, 17}) EXPECT_FALSE(in.mouseButton(b)) << b;
}

TEST(InputState, AFingerBeginsMovesRestsAndEnds) {
    InputState in;
    in.beginFrame();
    in.touchBegan(0, {100, 200});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(0, 0));

    in.beginFrame();  // two moves in one frame add up
    // The delta is counted from where the finger was when the frame began, not from the previous
    // report: 115 - 100 = 15 and 190 - 200 = -10.
    in.touchMoved(0, {110, 200});
    in.touchMoved(0, {115, 190});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(115, 190));
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(15, -10));

    in.beginFrame();  // not reported: resting where it was
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(0, 0));

    in.beginFrame();
    // The end brings a last position of its own, so the finger can still move in its final frame:
    // 120 - 115 = 5. It stays in the list for this frame, so that the game can see it end.
    in.touchEnded(0, {120, 190});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(5, 0));

    // An ended finger is removed when the next frame begins.
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputState, FingersKeepTheOrderTheyFirstTouchedIn) {
    InputState in;
    in.beginFrame();
    in.touchBegan(3, {0, 0});
    in.touchMoved(1, {5, 5});  // an unknown finger that moves starts there
    in.touchBegan(3, {2, 0});  // a second begin of a known finger is not a new finger
    // The list is in order of arrival, not of id, so finger 3 stands before finger 1. The repeated
    // begin added no third entry.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].fingerId, 3);
    EXPECT_EQ(in.touches()[1].fingerId, 1);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);

    in.beginFrame();
    in.touchEnded(3, {2, 0});
    // Removing finger 3 moves finger 1 from index 1 to index 0. An index is therefore good for one
    // frame only; follow a finger by its fingerId.
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 1);
}

TEST(InputState, AQuickTapBetweenTwoFramesBeginsThenEnds) {
    struct Case {
        const char* name;
        bool canceled;
        TouchPhase endPhase;
    };
    // Both ways to end a touch take the same path and differ only in the phase shown in the second
    // frame.
    for (const Case& c : {Case{"lifted", false, TouchPhase::Ended}, Case{"cancelled", true, TouchPhase::Canceled}}) {
        SCOPED_TRACE(c.name);
        InputState in;
        in.beginFrame();
        in.touchBegan(0, {50, 60});
        // Comes in the same frame as the begin, so it has to wait: a finger shows one phase per
        // frame, and Began comes first.
        in.touchEnded(0, {52, 60}, c.canceled);
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
        in.beginFrame();
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.touches()[0].phase, c.endPhase);
        // The position of the early end is not lost; it shows together with the end phase.
        EXPECT_EQ(in.touches()[0].position, glm::vec2(52, 60));
        in.beginFrame();
        EXPECT_EQ(in.touchCount(), 0);
    }
}

TEST(InputState, ReleaseAllLetsGoOfEverythingHeld) {
    InputState in;
    in.beginFrame();
    in.setMouseButton(MouseButton::Left, true);
    in.setKey(KeyCode::W, true);
    in.touchBegan(0, {1, 1});
    // Makes the button, the key and finger 0 older than the current frame. Letting go treats those
    // differently from finger 1, which begins in this one.
    in.beginFrame();
    in.touchBegan(1, {9, 9});  // new this frame: cancelled on the next
    in.releaseAll();
    EXPECT_EQ(buttonEdges(in, 0), (Edges{false, false, true}));
    EXPECT_EQ(keyEdges(in, KeyCode::W), (Edges{false, false, true}));
    // Both fingers are still listed: the older one is cancelled at once, while the new one shows
    // its Began first.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);
    in.beginFrame();
    // Finger 0 is gone now, so index 0 holds finger 1, whose cancel was put off by a frame.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);
}

TEST(InputState, WheelSumsWithinAFrameAndIgnoresNonsense) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    InputState in;
    in.beginFrame();
    in.addWheel({0, 1});
    in.addWheel({0.5f, 2});
    // One bad component drops the whole report: its valid 1 is not added either, so the vertical
    // sum stays 1 + 2 = 3.
    in.addWheel({nan, 1});
    in.setMousePosition({nan, 4});
    in.touchBegan(0, {std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(in.wheelNotches(), glm::vec2(0.5f, 3));
    // A tenth of the vertical notches: 3 * 0.1 = 0.3. The horizontal 0.5 has no part in it.
    EXPECT_FLOAT_EQ(in.scrollAxis(), 0.3f);
    // The position is refused as a whole too, so y stays 0 and does not become 4. The infinite
    // touch likewise adds no finger.
    EXPECT_EQ(in.mousePosition(), glm::vec2(0, 0));
    EXPECT_EQ(in.touchCount(), 0);
    in.beginFrame();
    EXPECT_EQ(in.wheelNotches(), glm::vec2(0, 0));
}

TEST(InputState, ScreenSizeNeverFallsBelowOnePixel) {
    InputState in;
    // Sizes below one are raised to 1, and a scale that is not a number becomes 1, so code that
    // divides by them keeps working.
    in.setScreen(0, -5, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(in.screenWidth(), 1);
    EXPECT_EQ(in.screenHeight(), 1);
    EXPECT_EQ(in.dpiScale(), 1.0f);
    in.setScreen(2560, 1440, 2.0f);
    EXPECT_EQ(in.screenHeight(), 1440);
    EXPECT_EQ(in.dpiScale(), 2.0f);
}

TEST(InputState, KeyNamesReadBack) {
    // Goes through every value below Count. A key without a name, or with the name of another,
    // would not read back as itself.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(engine::parseKeyCode(engine::toString(key)), key) << engine::toString(key);
    }
    EXPECT_EQ(engine::parseKeyCode("leftarrow"), KeyCode::None) << "names are exact";
    EXPECT_EQ(engine::toString(KeyCode::F1), "F1");
}

// The other tests use an InputState of their own; this one needs a running engine to have a
// current state.
class InputStateInEngine : public enginetest::EngineTest {};

TEST_F(InputStateInEngine, TheEngineStartsWithTheDeviceScreen) {
    // Compares addresses: current() must hand out the engine's own object and not a copy, or
    // reports made through one would not show in the other.
    EXPECT_EQ(&InputState::current(), &engine().input());
    EXPECT_EQ(InputState::current().screenWidth(), settings.device.screenWidth);
    EXPECT_EQ(InputState::current().screenHeight(), settings.device.screenHeight);
}

}  // namespace
