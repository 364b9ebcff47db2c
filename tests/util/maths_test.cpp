/*
 * Checks numeric helpers for rounding, ranges, angles and chance against results worked out by
 * hand. Each call stands alone, except that the chance test seeds the engine's shared random
 * source first. Inputs that would divide by zero, such as an empty range or a zero step, are
 * included with their defined answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Random.h"
#include "util/Maths.h"

using Core::Utilities::Maths;

TEST(Maths, RoundToDecimalUsesStepsOfOneOverTenN) {
    struct Case {
        float value;
        int n;
        float expected;
    };
    // With n = 2 the step is 1/20: 1.234 * 20 = 24.68 rounds to 25, which is 1.25. The halfway
    // values are exact in binary, so they really are ties.
    const Case cases[] = {
        {1.234f, 2, 1.25f},                         // nearest multiple of 0.05
        {-1.234f, 2, -1.25f},                       // symmetric
        {1.26f, 2, 1.25f},    {0.0625f, 4, 0.05f},  // 2.5 / 40: half goes to the even 2
        {0.1875f, 4, 0.2f},                         // 7.5 / 40: half goes to the even 8
        {0.25f, 1, 0.2f},                           // 2.5 / 10
        {0.75f, 1, 0.8f},                           // 7.5 / 10
        {3.7f, 0, 4.0f},                            // no divide by zero: the nearest integer
        {2.5f, 0, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " n=" << c.n);
        EXPECT_FLOAT_EQ(Maths::RoundToDecimal(c.value, c.n), c.expected);
    }
}

TEST(Maths, SmallHelpers) {
    EXPECT_FLOAT_EQ(Maths::Approach(1.0f, 2.0f, 0.25f), 1.25f);
    EXPECT_FLOAT_EQ(Maths::Approach(1.0f, 2.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(Maths::Approach(2.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(Maths::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    // An empty source range answers the start of the target range.
    EXPECT_FLOAT_EQ(Maths::Remap(5.0f, 3.0f, 3.0f, 100.0f, 200.0f), 100.0f);
    EXPECT_FLOAT_EQ(Maths::ClampAngle(400.0f, -30.0f, 30.0f), 30.0f);
    EXPECT_FLOAT_EQ(Maths::ClampAngle(-20.0f, -30.0f, 30.0f), -20.0f);
    EXPECT_FLOAT_EQ(Maths::RoundToClosest(7.4f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(Maths::RoundToClosest(7.6f, 5.0f), 10.0f);
    EXPECT_FLOAT_EQ(Maths::RoundToClosest(7.6f, 0.0f), 7.6f);

    const glm::vec2 up = Maths::DirectionFromAngle(90.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    // Angles come back as 0 to 360 here, so straight down is 270 and not -90.
    EXPECT_NEAR(Maths::AngleFromDirection({0.0f, -1.0f}), 270.0f, 1e-4f);
    // The offset from the pivot (1, 0, 0) turns into (0, 1, 0); adding the pivot gives (1, 1, 0).
    const glm::vec3 turned = Maths::RotateAroundPivot({2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
                                                      glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-5f);
}

TEST(Maths, ChanceBounds) {
    engine::Random::shared().seed(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(Maths::Chance(99));  // 99 >= any of 0..99
        EXPECT_FALSE(Maths::Chance(-1));
    }
}
