// Pool<T> on plain objects: the stack order, the reset actions, and every
// kind of misuse with its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/Pool.h"

using Core::Utilities::Pool;

namespace {

// What the pool under test hands out: made tells which call of the factory built it, and resets
// and tag let a test see which action, if any, ran on it.
struct Thing {
    int made = 0;  // order of making, from 1
    int resets = 0;
    std::string tag;
};
using ThingPtr = std::shared_ptr<Thing>;

// A pool of Things that remembers what it made, in order.
struct ThingPool {
    std::vector<ThingPtr> made;
    // The returned function keeps a pointer to this ThingPool, so each test declares it before the
    // pool that calls the function and leaves it in place.
    std::function<ThingPtr()> factory() {
        return [this] {
            auto t = std::make_shared<Thing>();
            t->made = static_cast<int>(made.size()) + 1;
            made.push_back(t);
            return t;
        };
    }
};

// Runs fn and turns its failure into text that can be compared. If nothing is thrown, the fixed
// text in brackets comes back, so a comparison with the expected message fails instead of passing
// unnoticed.
template <class Fn>
std::string messageOf(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

}  // namespace

TEST(Pool, InitialCapacityIsMadeAtOnceAndTheLastMadeGoesOutFirst) {
    ThingPool things;
    Pool<ThingPtr> pool(things.factory(), 3);
    ASSERT_EQ(things.made.size(), 3u);
    EXPECT_EQ(pool.CountAll(), 3u);
    EXPECT_EQ(pool.CountAvailable(), 3u);

    EXPECT_EQ(pool.Get()->made, 3);
    EXPECT_EQ(pool.Get()->made, 2);
    EXPECT_EQ(pool.Get()->made, 1);
    EXPECT_EQ(pool.CountAvailable(), 0u);
    // Empty: grows by one.
    EXPECT_EQ(pool.Get()->made, 4);
    EXPECT_EQ(pool.CountAll(), 4u);
}

TEST(Pool, ReturnedElementsComeBackMostRecentFirstAndStayMembers) {
    ThingPool things;
    Pool<ThingPtr> pool(things.factory());
    EXPECT_EQ(pool.CountAll(), 0u);
    ThingPtr a = pool.Get();
    ThingPtr b = pool.Get();
    EXPECT_TRUE(pool.Contains(a));
    EXPECT_TRUE(pool.Contains(b));
    EXPECT_FALSE(pool.Contains(std::make_shared<Thing>()));

    pool.Return(a);
    pool.Return(b);
    EXPECT_TRUE(pool.Contains(a));  // available elements are still the pool's
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(things.made.size(), 2u);
}

TEST(Pool, ResetActionRunsOnEveryHandOutUnlessOverridden) {
    ThingPool things;
    Pool<ThingPtr> pool(
        things.factory(), [](ThingPtr& t) { ++t->resets; }, 1);
    EXPECT_EQ(things.made[0]->resets, 0);  // making is not handing out

    ThingPtr t = pool.Get();
    EXPECT_EQ(t->resets, 1);
    pool.Return(t);

    t = pool.Get([](ThingPtr& x) { x->tag = "override"; });
    // Still 1: an action passed to Get replaces the pool's own for that call instead of running
    // after it.
    EXPECT_EQ(t->resets, 1);
    EXPECT_EQ(t->tag, "override");
    pool.Return(t);

    t = pool.Get(Pool<ThingPtr>::Action{});  // an empty override resets nothing
    EXPECT_EQ(t->resets, 1);
}

TEST(Pool, ReturnAllGivesBackOnlyWhatIsOutThroughPreReturn) {
    ThingPool things;
    Pool<ThingPtr> pool(things.factory(), 4);
    ThingPtr a = pool.Get();
    ThingPtr b = pool.Get();
    std::vector<int> seen;
    pool.ReturnAll([&](ThingPtr& t) { seen.push_back(t->made); });
    // In the order they were made; a (made 4th) and b (3rd) went out, 1 and 2 did not.
    EXPECT_EQ(a->made, 4);
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
    EXPECT_EQ(pool.CountAvailable(), 4u);

    // The result is dropped, yet the pool still counts the element as out, and ReturnAll without
    // an action brings it back.
    pool.Get();
    pool.ReturnAll();
    EXPECT_EQ(pool.CountAvailable(), 4u);
}

TEST(Pool, GrowSkipsWhatTheFactoryFailsToMake) {
    int calls = 0;
    Pool<int*> pool([&]() -> int* {
        static int slots[8];
        // The condition is evaluated, increment included, before the branch is chosen: calls 0 and
        // 2 give &slots[1] and &slots[3], calls 1 and 3 give null. Four attempts therefore yield
        // two distinct elements.
        return (calls++ % 2 == 0) ? &slots[calls % 8] : nullptr;
    });
    pool.Grow(4);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(pool.CountAll(), 2u);
    EXPECT_EQ(pool.CountAvailable(), 2u);
}

TEST(Pool, MisuseFailsWithItsMessage) {
    ThingPool things;
    Pool<ThingPtr> pool(things.factory(), 2);
    // The second Thing goes out, so things.made[0] never leaves the pool and can serve as the case
    // that was never handed out.
    ThingPtr out = pool.Get();
    ThingPtr stranger = std::make_shared<Thing>();
    const std::string prefix = "Trying to return an item to a pool that does not contain it: ";

    pool.Return(out);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"returned twice", [&] { pool.Return(out); }},
        {"never handed out", [&] { pool.Return(things.made[0]); }},
        {"foreign", [&] { pool.Return(stranger); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.act(), std::invalid_argument);
        // Runs the act a second time, which works because a refused return leaves the pool as it
        // was.
        const std::string message = messageOf(c.act);
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with the prefix.
        EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
        EXPECT_NE(message.find(", Pool (2 made, 2 available)"), std::string::npos) << message;
    }
    EXPECT_EQ(pool.CountAvailable(), 2u);  // nothing was added by the failed returns
}

TEST(Pool, ReturnMessageNamesTheItemByAddress) {
    ThingPool things;
    Pool<ThingPtr> pool(things.factory());
    ThingPtr stranger = std::make_shared<Thing>();
    const std::string message = messageOf([&] { pool.Return(stranger); });
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(stranger.get()));
    EXPECT_NE(message.find(std::string(address) + ", "), std::string::npos) << message;
}

TEST(Pool, ConstructionAndGrowthFailures) {
    EXPECT_THROW(Pool<ThingPtr>(nullptr), std::invalid_argument);
    EXPECT_EQ(messageOf([] { Pool<ThingPtr> p(nullptr, 3); }), "factory");

    // A factory that gives only empty pointers does not make the constructor fail; the error comes
    // when Get has nothing to hand out and growing adds nothing.
    Pool<ThingPtr> barren([] { return ThingPtr{}; }, 3);
    EXPECT_EQ(barren.CountAll(), 0u);
    EXPECT_THROW(barren.Get(), std::logic_error);
    EXPECT_EQ(messageOf([&] { barren.Get(); }), "Failed to grow pool");
}
