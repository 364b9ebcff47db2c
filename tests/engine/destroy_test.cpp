// Deferred destroy: references read missing once the frame ends, slots come
// back with a new generation, timed destroys wait for game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "engine/Scene.h"

namespace enginetest {
namespace {

using DestroyTest = EngineTest;

// Destroying works in two steps: the mark is set at once on the object and its children, and the
// refs turn missing when the frame ends.
TEST_F(DestroyTest, RefsReadMissingAfterTheFrameForTheObjectAndItsChildren) {
    auto& parent = engine::createObject("parent");
    auto& child = engine::createObject("child", &parent);
    auto& sibling = engine::createObject("sibling");
    auto& comp = record(child, "c");
    // Taken while the objects are alive. After the frame the checks go through these refs and no
    // longer through parent, child or comp, whose objects are gone by then.
    engine::ObjectRef parentRef = parent.ref();
    engine::ObjectRef childRef = child.ref();
    engine::ComponentRef<Recorder> compRef(&comp);

    engine::destroy(&parent);
    // Still there until the frame ends, but already marked.
    EXPECT_EQ(parentRef.get(), &parent);
    EXPECT_TRUE(parent.destroyed());
    EXPECT_TRUE(child.destroyed());
    EXPECT_TRUE(compRef);
    engine::destroy(&parent);  // twice is harmless
    engine::destroy(nullptr);

    frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.get(), nullptr);
    // Three objects were made; the parent took its child along, so only the sibling is left, and
    // it is also the only root.
    EXPECT_EQ(engine().scene().objectCount(), 1u);
    EXPECT_EQ(engine().scene().roots().size(), 1u);
    EXPECT_EQ(engine().scene().roots()[0], &sibling);
    EXPECT_FALSE(engine::ObjectRef());
}

TEST_F(DestroyTest, ReusedSlotsDoNotRevivePreviousRefs) {
    auto& first = engine::createObject("first");
    engine::ObjectRef old = first.ref();
    engine::destroy(&first);
    // The slot comes free only when the frame ends, so without this frame the second object could
    // not take it.
    frames(1);
    auto& second = engine::createObject("second");  // takes the freed slot
    EXPECT_FALSE(old);
    // The slot alone would make the two refs equal; the generation tells them apart.
    EXPECT_NE(old, second.ref());
    EXPECT_EQ(second.ref().get(), &second);
}

TEST_F(DestroyTest, RefsFromAnEarlierEngineReadMissing) {
    engine::ObjectRef stale = engine::createObject("old").ref();
    // Swaps the engine in the middle of a test by calling the fixture's own steps. SetUp has to
    // follow, since the framework calls TearDown once more when the test ends.
    TearDown();
    SetUp();
    // Created before the stale ref is read: both are the first object of their engine, so a ref
    // that compared only its place in the scene could mistake this one for the old.
    auto& fresh = engine::createObject("new");
    EXPECT_FALSE(stale);
    EXPECT_TRUE(fresh.ref());
}

TEST_F(DestroyTest, ChildCreatedUnderADoomedParentGoesWithIt) {
    auto& parent = engine::createObject("parent");
    engine::destroy(&parent);
    auto& late = engine::createObject("late", &parent);
    engine::ObjectRef ref = late.ref();
    // The mark is passed on at creation, before any frame runs, so the late child goes in the same
    // pass as its parent.
    EXPECT_TRUE(late.destroyed());
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine().scene().objectCount(), 0u);
}

TEST_F(DestroyTest, TimedDestroyWaitsForGameTime) {
    auto& o = engine::createObject("timed");
    record(o, "t");
    engine::ObjectRef ref = o.ref();
    engine::destroy(&o, 0.1f);
    frames(4);  // 0.08 s
    EXPECT_TRUE(ref);
    EXPECT_FALSE(o.destroyed());
    // At scale 0 the ten frames below add nothing to the 0.08 s already waited. The next frame at
    // normal scale brings it to 0.10 s, and reaching the delay exactly is enough.
    engine::Time::setTimeScale(0.0f);  // game time stands still
    frames(10);
    EXPECT_TRUE(ref);
    engine::Time::setTimeScale(1.0f);
    frames(1);  // 0.10 s
    EXPECT_FALSE(ref);
    // The journal counts frames, not game time: 4 + 10 + 1 = 15, with the ten frames of standing
    // time included.
    EXPECT_EQ(journal.back(), "15 t.destroy");
}

TEST_F(DestroyTest, DestroyCallbacksMayDestroyAndCreateOthers) {
    auto& a = engine::createObject("a");
    auto& b = engine::createObject("b");
    engine::ObjectRef bRef = b.ref();
    struct Chain : engine::Component {
        engine::SceneObject* next = nullptr;
        void onDestroy() override {
            // Runs inside the destroy pass. The other object must go in that same pass, as a
            // single frame is run, while the one created here must survive it.
            engine::destroy(next);
            engine::createObject("born in destroy");
        }
    };
    a.addComponent<Chain>().next = &b;
    engine::destroy(&a);
    frames(1);
    EXPECT_FALSE(bRef);
    ASSERT_EQ(engine().scene().objectCount(), 1u);
    EXPECT_EQ(engine().scene().roots()[0]->name(), "born in destroy");
}

TEST_F(DestroyTest, ClearingTheSceneFromInsideACallWaitsForTheEndOfTheFrame) {
    struct Clearer : engine::Component {
        // Called in the middle of the update walk. Objects are updated in creation order, so r0 to
        // r2 have had their turn and r3 to r5 have not.
        void update() override { sceneObject().scene().clear(); }
        void onDestroy() override { sceneObject().scene().clear(); }  // again, from inside the destroy pass
    };
    for (int i = 0; i < 3; ++i) record(engine::createObject("r" + std::to_string(i)), "r" + std::to_string(i));
    engine::createObject("clearer").addComponent<Clearer>();
    for (int i = 3; i < 6; ++i) record(engine::createObject("r" + std::to_string(i)), "r" + std::to_string(i));
    frames(1);
    EXPECT_EQ(engine().scene().objectCount(), 0u);
    // Update ran for r2, but r3 was marked before its turn and is skipped. The last check wants
    // exactly one destroy call for r5, although clear is called again during the pass.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 r2.update"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 r3.update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 r5.destroy"), 1);
}

TEST_F(DestroyTest, ClearKeepsPersistentObjectsWhenAsked) {
    auto& keep = engine::createObject("keep");
    keep.setDontDestroyOnLoad(true);
    engine::createObject("drop");
    // Called outside a frame, clear takes effect at once: the count is read without running one.
    engine().scene().clear(true);
    ASSERT_EQ(engine().scene().objectCount(), 1u);
    EXPECT_EQ(engine().scene().roots()[0], &keep);
}

}  // namespace
}  // namespace enginetest
