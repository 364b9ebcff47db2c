// The seeded random source: repeatable, the same numbers on every machine,
// integer ranges without their upper bound, float ranges within both bounds.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace enginetest {
namespace {

// Tests engine::Random for repeatable sequences and for the bounds of its ranges. This helper
// takes n raw 32-bit values and moves the generator on by n, so the sequence tests can compare
// whole runs between generators, after a reseed and between engines. The range tests draw many
// values from a fixed seed, so a failure comes back on every run.
std::vector<std::uint32_t> draws(engine::Random& r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.nextU32());
    return out;
}

TEST(RandomTest, ASeedGivesTheSameSequenceEverywhere) {
    engine::Random a(1234), b(1234), c(1235);
    const auto first = draws(a, 8);
    EXPECT_EQ(first, draws(b, 8));
    EXPECT_NE(first, draws(c, 8));
    // The generator is eight draws in by now, so seeding must reset its whole state.
    a.seed(1234);
    EXPECT_EQ(draws(a, 8), first);
    // Pinned values: a change of generator or seeding would break seeded runs.
    engine::Random pinned(0x5EED);
    EXPECT_EQ(draws(pinned, 3), (std::vector<std::uint32_t>{4013158768u, 3790967057u, 3635086692u}));
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
    engine::Random r(7);
    struct Case {
        int min, max;
    };
    // The width is max minus min: {-3, 2} allows the five values -3 to 1, and {10, 11} only 10.
    for (const Case c : {Case{0, 6}, Case{-3, 2}, Case{10, 11}, Case{-1000, 1000}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = r.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // 20000 draws are plenty to hit each value of a narrow range. The range of 2000 values is
        // checked for its bounds only.
        if (c.max - c.min <= 10) {
            EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
        }
    }
    EXPECT_EQ(r.range(5, 5), 5);  // empty range gives min
    EXPECT_EQ(r.range(5, 1), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit in an int, so computing it in
        // signed arithmetic would overflow.
        const int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangesStayWithinBothBounds) {
    engine::Random r(99);
    // Each starts beyond the opposite bound, so the first draw replaces both.
    float lowest = 2.0f, highest = -2.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float u = r.value01();
        ASSERT_GE(u, 0.0f);
        // Unlike the float range above, value01 excludes its upper bound.
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_LT(lowest, -0.999f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(r.range(3.5f, 3.5f), 3.5f);
    // Reversed float bounds still give a value between the two, whereas the reversed integer range
    // above returns its first argument.
    const float swapped = r.range(2.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 2.0f);
}

TEST(RandomTest, TheEngineReseedsTheSharedSource) {
    engine::Log::setEcho(false);
    engine::EngineSettings s;
    s.storePath = ":memory:";
    s.seed = 42;
    std::vector<std::uint32_t> first;
    {
        engine::Engine e(s);
        first = draws(engine::Random::shared(), 4);
    }
    // The shared source has already given four values, so equal draws show that building an engine
    // with the same seed starts it again.
    engine::Engine e(s);
    EXPECT_EQ(draws(engine::Random::shared(), 4), first);
}

}  // namespace
}  // namespace enginetest
