// Weighted choice, shuffle and cyclic stepping over lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "util/IListExtensions.h"

using Core::Extensions::IListExtensions;

namespace {

struct Option {
    std::string name;
    int weight;
};

// Two readings of the same weight. With an int sum and int weights the selection draws whole
// numbers; with floats it draws a fraction of the sum.
int weightOfInt(const Option& o) { return o.weight; }
float weightOfFloat(const Option& o) { return static_cast<float>(o.weight); }

// The weights add up to 4. The zero stands in the middle, so the walk has to step over it: a draw
// below 1 belongs to index 0 and the rest to index 2.
const std::vector<Option> kOneZeroThree = {{"a", 1}, {"b", 0}, {"c", 3}};

class ListExtensions : public ::testing::Test {
protected:
    // A fixed seed gives the same draws on every run, so the bounds on hit counts below cannot
    // fail now and then by bad luck.
    void SetUp() override { IListExtensions::SeedSharedRandom(12345); }
};

}  // namespace

TEST_F(ListExtensions, WeightedSelectionNeverAnswersAZeroWeightAndFollowsTheWeights) {
    struct Case {
        const char* kind;
        std::function<int()> draw;
    };
    const std::vector<Case> cases = {
        {"integer", [] { return IListExtensions::WeightedSelectionIndex(kOneZeroThree, 4, weightOfInt); }},
        {"float", [] { return IListExtensions::WeightedSelectionIndex(kOneZeroThree, 4.0f, weightOfFloat); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::array<int, 3> hits{};
        // The bounds-checked at turns an index outside 0 to 2 into an exception. A negative answer
        // becomes a huge unsigned number in the cast and is caught the same way.
        for (int i = 0; i < 4000; ++i) ++hits.at(static_cast<std::size_t>(c.draw()));
        EXPECT_EQ(hits[1], 0);
        // About 1000 and 3000.
        EXPECT_GT(hits[0], 850);
        // The expected count is 4000 * 1/4 = 1000 with a standard deviation of about 27, so a
        // margin of 150 leaves room for chance but not for a wrong weight.
        EXPECT_LT(hits[0], 1150);
        EXPECT_EQ(hits[0] + hits[2], 4000);
    }
    // This form answers the element itself instead of its index.
    EXPECT_NE(IListExtensions::WeightedSelection(kOneZeroThree, 4, weightOfInt).name, "b");
}

TEST_F(ListExtensions, IntegerWeightsReachEveryUnitOfTheSum) {
    // With unit weights every index is reached, the last one included.
    const std::list<int> ones = {1, 1, 1, 1, 1};  // any range, not only vectors
    // The map gets a key only for an index that was drawn. Five keys with 0 as the lowest and 4 as
    // the highest are therefore exactly the five indices.
    std::map<int, int> hits;
    for (int i = 0; i < 500; ++i) ++hits[IListExtensions::WeightedSelectionIndex(ones, 5, [](int w) { return w; })];
    EXPECT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits.begin()->first, 0);
    EXPECT_EQ(hits.rbegin()->first, 4);
}

TEST_F(ListExtensions, FractionalWeightsWithAnIntegerSumAreAFloatSelection) {
    // Weights 0.5 and 0.5 with weightSum 1: an integer draw (r = 0 always) or
    // truncated weights would never pick the second one.
    const std::vector<float> halves = {0.5f, 0.5f};
    std::array<int, 2> hits{};
    for (int i = 0; i < 400; ++i)
        ++hits.at(
            static_cast<std::size_t>(IListExtensions::WeightedSelectionIndex(halves, 1, [](float w) { return w; })));
    // About 200 hits each are expected. If the second weight were never reached, hits[1] would be
    // 0.
    EXPECT_GT(hits[0], 150);
    EXPECT_GT(hits[1], 150);
}

TEST_F(ListExtensions, FloatWalkWithTheTrueSumNeverRunsPastTheEnd) {
    // Many small float weights whose float sum differs from the exact sum in its last bits.
    std::vector<float> weights(1000, 0.1f);
    // The sum is built in float, in list order, and so carries the rounding error of a thousand
    // additions. Writing 100.0f instead would test a different sum.
    float sum = 0.0f;
    for (float w : weights) sum += w;
    // Only draws very close to the sum could walk off the end, so it takes many of them to come
    // near that case.
    for (int i = 0; i < 5000; ++i)
        EXPECT_NO_THROW(IListExtensions::WeightedSelectionIndex(weights, sum, [](float w) { return w; }));
}

TEST_F(ListExtensions, ImpossibleSelectionsFailWithTheirMessages) {
    const std::vector<Option> none;
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* message;
    };
    const char* kRange = "Weighted selection exceeded indexable range. Is your weightSum correct?";
    const std::vector<Case> cases = {
        {"zero sum", [] { IListExtensions::WeightedSelectionIndex(kOneZeroThree, 0, weightOfInt); },
         "WeightSum should be a positive value"},
        {"negative float sum", [] { IListExtensions::WeightedSelection(kOneZeroThree, -1.0f, weightOfFloat); },
         "WeightSum should be a positive value"},
        {"empty list", [&] { IListExtensions::WeightedSelectionIndex(none, 3, weightOfInt); },
         "Cannot perform selection on an empty collection"},
        {"all weights zero",
         [] {
             // The sum of 1 is positive and the list is not empty, so both early checks pass and
             // only the walk can find that no weight covers the draw.
             const std::vector<Option> zeros = {{"x", 0}, {"y", 0}};
             IListExtensions::WeightedSelectionIndex(zeros, 1, weightOfInt);
         },
         kRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Catching the common base lets one loop compare the messages of different exception
        // types; some of the types are checked after the loop.
        try {
            c.act();
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(IListExtensions::WeightedSelectionIndex(kOneZeroThree, 0, weightOfInt), std::invalid_argument);
    // std::logic_error is also the base of std::invalid_argument, so it is the message in the
    // table above that pins down this failure.
    EXPECT_THROW(IListExtensions::WeightedSelectionIndex(none, 3, weightOfInt), std::logic_error);

    // A sum above the true total runs past the end on some draws.
    int exceeded = 0;
    // The true total is 4 and the stated sum 8, so half of the draws land beyond the last weight.
    // That is about 100 of 200, well inside the bounds of 50 and 150.
    for (int i = 0; i < 200; ++i) {
        try {
            IListExtensions::WeightedSelectionIndex(kOneZeroThree, 8, weightOfInt);
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), kRange);
            ++exceeded;
        }
    }
    EXPECT_GT(exceeded, 50);
    EXPECT_LT(exceeded, 150);
}

TEST_F(ListExtensions, SeedingRepeatsTheDraws) {
    // Each call moves the shared source on by 20 selections, so it has to be seeded again right
    // before the second call for the two lists to match.
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i)
            out.push_back(IListExtensions::WeightedSelectionIndex(kOneZeroThree, 4, weightOfInt));
        return out;
    };
    IListExtensions::SeedSharedRandom(99);
    const auto first = draws();
    IListExtensions::SeedSharedRandom(99);
    EXPECT_EQ(draws(), first);
}

// One random source for the whole game: the list operations draw from the
// engine's, so the seed a front end gives the engine decides them too.
TEST_F(ListExtensions, DrawsComeFromTheEnginesSource) {
    // Comparing addresses proves that there is one source, not two that happen to be seeded alike.
    EXPECT_EQ(&IListExtensions::SharedRandom(), &engine::Random::shared());
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        engine::Random::shared().seed(seed);
        // A separate generator with the same seed foretells the next value without using up a draw
        // of the shared one.
        engine::Random twin(seed);
        // One value between 0 and 1 is stretched over the sum: 0.2 gives 0.8 and index 0, 0.5
        // gives 2.0 and index 2. Index 1 has no width and is never expected. A selection that took
        // more than one value, or scaled it differently, would fail here.
        const double r = static_cast<double>(twin.value01()) * 4.0;  // weights 1, 0, 3 over a sum of 4
        const int expected = r < 1.0 ? 0 : 2;
        EXPECT_EQ(IListExtensions::WeightedSelectionIndex(kOneZeroThree, 4.0f, weightOfFloat), expected) << seed;
    }
}

TEST_F(ListExtensions, ShuffleBuildsANewPermutationAndReachesEveryOrder) {
    const std::vector<int> input = {1, 2, 3};
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> out = IListExtensions::Shuffle(input);
        std::vector<int> sorted = out;
        std::sort(sorted.begin(), sorted.end());
        // Equal after sorting means that no element was lost or doubled. The assertion stops the
        // test, since counting orders makes no sense otherwise.
        ASSERT_EQ(sorted, input);
        ++orders[out];
    }
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3}));  // the list itself is untouched
    EXPECT_EQ(orders.size(), 6u);
    // Six orders share 600 shuffles, so each should come up about 100 times; 60 is more than four
    // standard deviations below that.
    for (const auto& [order, count] : orders) EXPECT_GT(count, 60) << "an order is rare: uneven shuffle";

    // Lists with nothing to swap have to pass through unharmed.
    EXPECT_TRUE(IListExtensions::Shuffle(std::vector<std::string>{}).empty());
    EXPECT_EQ(IListExtensions::Shuffle(std::vector<std::string>{"only"}), std::vector<std::string>{"only"});
}

// No fixture is needed, because stepping draws no random numbers.
TEST(ListStepping, NextAndPrevWrapOrStop) {
    const std::vector<int> three = {10, 20, 30};
    const std::vector<int> empty;
    struct Case {
        const char* name;
        bool next;
        const std::vector<int>* list;
        int from;
        bool wrap;
        int to;
        bool answer;
    };
    // The answer tells whether a step was made, and a refused step leaves the index as it was,
    // even one that is no valid position, such as 5 in an empty list. An index outside a filled
    // list comes back to the nearest end without wrapping: next from -7 gives 0, prev from 9 gives
    // 2.
    const Case cases[] = {
        {"next inside", true, &three, 0, true, 1, true},
        {"next past end, wrapping", true, &three, 2, true, 0, true},
        {"next past end, not wrapping", true, &three, 2, false, 2, false},
        {"next on empty", true, &empty, 5, true, 5, false},
        {"next from before the start", true, &three, -7, false, 0, true},
        {"prev inside", false, &three, 2, true, 1, true},
        {"prev below start, wrapping", false, &three, 0, true, 2, true},
        {"prev below start, not wrapping", false, &three, 0, false, 0, false},
        {"prev on empty", false, &empty, -1, false, -1, false},
        {"prev from past the end", false, &three, 9, true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because stepping writes the new position into its argument.
        int index = c.from;
        const bool answer =
            c.next ? IListExtensions::Next(*c.list, index, c.wrap) : IListExtensions::Prev(*c.list, index, c.wrap);
        EXPECT_EQ(index, c.to);
        EXPECT_EQ(answer, c.answer);
    }
}
