// The clock: scaled and unscaled frame time, the maximum step, time scale 0,
// fixed steps, and refused settings.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/Clock.h"

namespace enginetest {
namespace {

using TimeTest = EngineTest;

// Runs two equal frames per row, so the deltas are those of one frame and the totals are twice
// that. In the last capped row 2.0 is cut to 0.25 and then doubled to 0.5, while the unscaled
// delta stays 2.0.
TEST_F(TimeTest, FrameTimesFollowScaleAndMaximumStep) {
    struct Case {
        const char* name;
        float timeScale, maximumStep, real;
        float expectedDelta;
    };
    const Case cases[] = {
        {"plain frame", 1.0f, 0.25f, 0.1f, 0.1f},
        {"scaled up", 3.0f, 0.25f, 0.1f, 0.3f},
        {"paused", 0.0f, 0.25f, 0.1f, 0.0f},
        {"long frame capped", 1.0f, 0.25f, 2.0f, 0.25f},
        {"capped, then scaled", 2.0f, 0.25f, 2.0f, 0.5f},
        {"zero frame", 1.0f, 0.25f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is already set up when the body starts, so it is taken down first and then
        // rebuilt. Each row thus begins with time and frame count at 0, and the framework's own
        // TearDown still has a partner.
        TearDown();
        SetUp();
        engine::Time::setTimeScale(c.timeScale);
        engine::Time::setMaximumDeltaTime(c.maximumStep);
        engine().frame(c.real);
        engine().frame(c.real);
        EXPECT_FLOAT_EQ(engine::Time::deltaTime(), c.expectedDelta);
        EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), c.real);
        EXPECT_NEAR(engine::Time::time(), 2.0 * c.expectedDelta, 1e-6);
        EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 2.0 * c.real, 1e-6);
        EXPECT_EQ(engine::Time::frameCount(), 2);
    }
}

// Counts its fixed steps and keeps the delta seen in the latest one.
struct FixedCounter : engine::Component {
    int steps = 0;
    float seenDelta = 0.0f;
    void fixedUpdate() override {
        ++steps;
        seenDelta = engine::Time::deltaTime();
    }
};

TEST_F(TimeTest, FixedStepsAccumulateScaledTime) {
    auto& counter = engine::createObject("f").addComponent<FixedCounter>();
    engine().frame(0.0f);   // starts the component
    engine().frame(0.05f);  // 0.05: two steps, 0.01 carried
    EXPECT_EQ(counter.steps, 2);
    EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);  // deltaTime reads the fixed step inside fixedUpdate
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
    engine().frame(0.05f);  // 0.06: three more
    EXPECT_EQ(counter.steps, 5);
    engine::Time::setTimeScale(0.0f);
    // Half a second of real time passes, but scaled by 0 it adds nothing to the carried remainder.
    for (int i = 0; i < 10; ++i) engine().frame(0.05f);
    EXPECT_EQ(counter.steps, 5);
    engine::Time::setTimeScale(1.0f);
    engine().frame(10.0f);  // capped at the maximum step: no storm of steps
    // The small addition guards the floor: a maximum that is a whole multiple of 0.02 may divide
    // to just under a whole number and lose a step.
    EXPECT_EQ(counter.steps, 5 + static_cast<int>(std::floor(engine::Time::maximumDeltaTime() / 0.02f + 1e-4)));
    // 100 frames of one fixed step each give exactly 100 steps.
    const long before = engine().clock().fixedStepCount;
    for (int i = 0; i < 100; ++i) engine().frame(0.02f);
    // The tolerance of one step allows for rounding and for the remainder carried in from the
    // capped frame.
    EXPECT_NEAR(static_cast<double>(engine().clock().fixedStepCount - before), 100.0, 1.0);
}

// Six calls are refused, each with one line in the log, and each setting keeps its earlier value.
// NAN needs care because every ordered comparison with it is false, so a plain test for below zero
// lets it through.
TEST_F(TimeTest, NonsenseSettingsAreRefusedWithAnErrorLine) {
    engine::Log::Capture log;
    engine::Time::setTimeScale(-1.0f);
    engine::Time::setTimeScale(NAN);
    engine::Time::setFixedDeltaTime(0.0f);
    engine::Time::setMaximumDeltaTime(-2.0f);
    engine().frame(-1.0f);
    engine().frame(INFINITY);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::maximumDeltaTime(), settings.maximumStep);
    // Neither the negative nor the infinite frame may move the clock.
    EXPECT_EQ(engine::Time::time(), 0.0);
    EXPECT_EQ(log.lines().size(), 6u);
    engine::Time::setTargetFrameRate(30);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
}

}  // namespace
}  // namespace enginetest
