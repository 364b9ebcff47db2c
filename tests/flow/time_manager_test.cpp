// The time manager: requests stack and run out in real time; pause through the game manager.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "flow/TimeManager.h"
#include "flow/TimeScaleEvents.h"

using namespace PassengerOrvellan;

namespace {

// Builds a bare engine with an in-memory store and one TimeManager. Tests post static trigger
// events, step the frames by hand, and read the result from engine::Time and the manager's request
// count; nothing advances between runReal or frame calls.
class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineSettings s;
        s.storePath = ":memory:";
        s.fixedStep = 0.02f;
        engine_ = std::make_unique<engine::Engine>(s);
        auto& object = engine::createObject("TimeManager");
        manager = &object.addComponent<TimeManager>();
        manager->LerpSpeed = 10.0f;
        engine_->frame(kStep);  // first frame: the manager remembers the engine's steps
    }
    void TearDown() override { engine_.reset(); }

    // Runs frames until `realSeconds` of real time have passed.
    void runReal(float realSeconds) {
        // The margin absorbs the rounding that builds up in t, so 1.0 s stays at 50 steps of 0.02
        // s. A length between steps rounds up: 2.05 s takes 103 frames, or 2.06 s.
        for (float t = 0; t < realSeconds - 1e-4f; t += kStep) engine_->frame(kStep);
    }

    static constexpr float kStep = 1.0f / 50.0f;
    std::unique_ptr<engine::Engine> engine_;
    TimeManager* manager = nullptr;
};

// The three runs make 203 frames, 4.06 s of real time. The slow-down costs about half of its 3 s,
// so demanding a loss of only 0.5 s leaves ample room for the gradual change of scale.
TEST_F(TimeManagerTest, TimedSlowDownIsRestoredAfterItsRealDuration) {
    const double gameAtStart = engine::Time::time();
    TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.5f, 3.0f, true, 10.0f, false);
    runReal(1.0f);
    EXPECT_NEAR(engine::Time::timeScale(), 0.5f, 0.01f);
    // The normal step of 0.02 s times the scale of 0.5 gives 0.01 s.
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.01f, 0.001f);  // the physics step follows the scale
    runReal(2.05f);
    EXPECT_EQ(manager->pendingRequests(), 0u) << "the request runs out after 3 s of real time";
    runReal(1.0f);
    EXPECT_NEAR(engine::Time::timeScale(), 1.0f, 0.01f);
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.02f, 0.001f);
    // Game time ran slower than real time while the request held.
    EXPECT_LT(engine::Time::time() - gameAtStart, 4.05 - 0.5);
}

TEST_F(TimeManagerTest, RequestsStackAndUnfreezeRevealsTheOneBeneath) {
    TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.5f, 100.0f, false, 0.0f, false);
    TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.0f, 0.0f, false, 0.0f, true);  // infinite pause
    runReal(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    runReal(1.0f);
    EXPECT_EQ(manager->pendingRequests(), 2u) << "an infinite request never runs out";
    TimeScaleEvent::Trigger(TimeScaleMethods::Unfreeze, 1.0f, 0.0f, false, 0.0f, false);
    engine_->frame(kStep);
    // Unfreeze takes off only the topmost request, so the 0.5 beneath it rules again after one
    // frame.
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    TimeScaleEvent::Trigger(TimeScaleMethods::Reset, 0.0f, 0.0f, false, 0.0f, false);
    // Reset drops the remaining request at once, with no frame in between.
    EXPECT_EQ(manager->pendingRequests(), 0u);
}

TEST_F(TimeManagerTest, SetChangesTheNormalScale) {
    TimeScaleEvent::Trigger(TimeScaleMethods::Set, 2.0f, 0.0f, false, 0.0f, false);
    // Without the gradual change a single frame must land on exactly 2.0.
    manager->LerpTimescale = false;
    engine_->frame(kStep);
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    EXPECT_EQ(manager->NormalTimescale, 2.0f);
}

TEST_F(TimeManagerTest, FreezeFrameStopsTimeForItsDuration) {
    FreezeFrameEvent::Trigger(0.2f);
    EXPECT_EQ(manager->frozenTimeLeft(), 0.2f);
    engine_->frame(kStep);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // With the frame above this makes 0.32 s, past the freeze of 0.2 s.
    runReal(0.3f);
    EXPECT_EQ(manager->pendingRequests(), 0u);
}

TEST_F(TimeManagerTest, DisabledManagerHearsNoRequests) {
    manager->setEnabled(false);
    // Disabling takes the manager off the subscriber list, so the trigger below reaches nobody.
    // The count of one at the end shows that enabling subscribes it once, not twice.
    EXPECT_EQ(TimeScaleEvent::SubscriberCount(), 0u);
    TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.0f, 5.0f, false, 0.0f, false);
    EXPECT_EQ(manager->pendingRequests(), 0u);
    manager->setEnabled(true);
    EXPECT_EQ(TimeScaleEvent::SubscriberCount(), 1u);
}

}  // namespace
