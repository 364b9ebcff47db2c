// Pools of components and of whole scene objects: hidden while pooled, shown
// when handed out, copies of a template, and elements destroyed behind the
// pool's back.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "support/GameTestEnv.h"
#include "util/ComponentPool.h"
#include "util/SceneObjectPool.h"

using Core::Utilities::AutoComponentTemplatePool;
using Core::Utilities::AutoSceneObjectTemplatePool;
using Core::Utilities::ComponentPool;
using Core::Utilities::SceneObjectPool;

namespace {

// A component with plain copyable fields. The template pools clone it, so a number set on the
// template has to turn up on the copies, while uses lets a pool callback leave a visible mark on
// the seat.
struct Seat : engine::Cloneable<Seat> {
    int number = 0;
    int uses = 0;
    std::string_view typeName() const override { return "Seat"; }
};

std::string returnMessage(const std::function<void()>& act) {
    try {
        act();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "(no exception)";
}

class ComponentPools : public GameTestEnv {};

}  // namespace

TEST_F(ComponentPools, ObjectsAreHiddenWhilePooledAndShownWhenHandedOut) {
    int made = 0;
    ComponentPool<Seat> pool(
        [&] {
            // The counter goes up before the name is built, so the seats are Seat1 and Seat2 and
            // their number is their place in the order of making.
            Seat& s = engine::createObject("Seat" + std::to_string(++made)).addComponent<Seat>();
            s.number = made;
            return &s;
        },
        [](engine::ComponentRef<Seat>& s) { ++s->uses; }, 2);
    // The capacity of 2 is filled by the constructor, before the first Get.
    ASSERT_EQ(pool.CountAll(), 2u);
    for (const auto& s : pool.All()) EXPECT_FALSE(s->sceneObject().activeSelf());

    engine::ComponentRef<Seat> seat = pool.Get();
    EXPECT_EQ(seat->number, 2);  // the last made goes out first
    EXPECT_EQ(seat->uses, 1);
    EXPECT_TRUE(seat->sceneObject().activeSelf());

    pool.Return(seat.get());  // a plain pointer converts
    // The reference still works after the return, because returning only deactivates the object.
    EXPECT_FALSE(seat->sceneObject().activeSelf());
    EXPECT_EQ(pool.CountAvailable(), 2u);
}

TEST_F(ComponentPools, TemplatePoolCopiesTheTemplateAndInitialisesEachCopy) {
    engine::SceneObject& shelf = engine::createObject("Shelf");
    engine::SceneObject& bus = engine::createObject("Bus");
    bus.transform().localPosition = {1.0f, 2.0f, 3.0f};
    bus.addComponent<Seat>().number = 42;

    // Each copy is parented to the shelf by the callback, so the shelf's child count shows how
    // many copies were initialised.
    AutoComponentTemplatePool<Seat> pool(
        *bus.getComponent<Seat>(), [&](Seat& copy) { copy.sceneObject().setParent(&shelf); }, 3);
    ASSERT_EQ(pool.CountAll(), 3u);
    EXPECT_EQ(shelf.children().size(), 3u);
    EXPECT_TRUE(bus.activeSelf());  // the template itself is left alone

    engine::ComponentRef<Seat> copy = pool.Get();
    // Handing out the template itself would let a user of the pool change what later copies look
    // like.
    EXPECT_NE(copy.get(), bus.getComponent<Seat>());
    EXPECT_EQ(copy->number, 42);
    EXPECT_EQ(copy->sceneObject().name(), "Bus");
    EXPECT_EQ(copy->sceneObject().parent(), &shelf);
    // The shelf was never moved, so the copied local position is also the world position.
    EXPECT_EQ(copy->sceneObject().transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));

    // The pool names the item by its object and itself by its template.
    const std::string message = returnMessage([&] { pool.Return(bus.getComponent<Seat>()); });
    // The template is not a member of its own pool, so it is refused like any stranger. Of the
    // three copies one is still out, which leaves 2 available.
    EXPECT_EQ(message,
              "Trying to return an item to a pool that does not contain it: \"Bus\", "
              "AutoComponentTemplatePool of \"Bus\" (3 made, 2 available)");
}

TEST_F(ComponentPools, ElementsDestroyedBehindThePoolsBackAreDropped) {
    engine::SceneObject& bus = engine::createObject("Bus");
    bus.addComponent<Seat>();
    AutoComponentTemplatePool<Seat> pool(*bus.getComponent<Seat>(), {}, 2);
    engine::ComponentRef<Seat> out = pool.Get();
    // Get hands out the last made first, so the first entry of All is the copy still waiting in
    // the pool. One element of each kind, out and pooled, is destroyed below.
    engine::ComponentRef<Seat> pooled = pool.All()[0];
    engine::destroy(&pooled->sceneObject());
    engine::destroy(&out->sceneObject());
    // The frame carries out the destruction; only then do both references read as empty.
    engine().frame(0.02f);
    ASSERT_FALSE(pooled);
    ASSERT_FALSE(out);

    // The dead pooled one is never handed out: a fresh copy is made.
    engine::ComponentRef<Seat> next = pool.Get();
    ASSERT_TRUE(next);
    // Two dead elements dropped and one fresh copy made leave a total of 1, not 3.
    EXPECT_EQ(pool.CountAll(), 1u);
    // A dead element cannot come back.
    EXPECT_EQ(returnMessage([&] {
                  // A search from position 0 backwards can only match at the very start, so the
                  // result is 0 when the message begins with this text. The pool description after
                  // it is left open.
                  pool.Return(out);
              }).rfind("Trying to return an item to a pool that does not contain it: (destroyed), ", 0),
              0u);
    // Only the live copy goes back here; the dead one that was out must not make the call throw.
    EXPECT_NO_THROW(pool.ReturnAll());
    EXPECT_EQ(pool.CountAvailable(), 1u);
}

TEST_F(ComponentPools, ATemplateThatIsGoneMakesNothing) {
    engine::SceneObject& bus = engine::createObject("Bus");
    bus.addComponent<Seat>();
    // No copy is waiting in this pool, so Get has to make one from the template, which is gone by
    // then.
    AutoComponentTemplatePool<Seat> pool(*bus.getComponent<Seat>());
    engine::destroy(&bus);
    engine().frame(0.02f);
    EXPECT_EQ(pool.Template(), nullptr);
    try {
        pool.Get();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Failed to grow pool");
    }
}

TEST_F(ComponentPools, SceneObjectPoolsWorkTheSameWay) {
    engine::SceneObject& coin = engine::createObject("Coin");
    engine::SceneObject& child = engine::createObject("Shine", &coin);
    (void)child;
    int initialised = 0;
    // The copies are tagged in order of making, copy1 then copy2, so the first Get answers copy2.
    AutoSceneObjectTemplatePool pool(
        coin, [&](engine::SceneObject& copy) { copy.setTag("copy" + std::to_string(++initialised)); }, 2);
    ASSERT_EQ(pool.CountAll(), 2u);
    EXPECT_EQ(initialised, 2);

    engine::ObjectRef first = pool.Get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tag(), "copy2");
    EXPECT_TRUE(first->activeSelf());
    EXPECT_NE(first->findChild("Shine"), nullptr);  // children are copied too

    pool.Return(first);
    EXPECT_FALSE(first->activeSelf());
    // A second return is refused with the same message as a foreign object, and the available
    // count stays at 2 instead of rising to 3.
    EXPECT_EQ(returnMessage([&] { pool.Return(first); }),
              "Trying to return an item to a pool that does not contain it: \"Coin\", "
              "AutoSceneObjectTemplatePool of \"Coin\" (2 made, 2 available)");

    // A plain scene-object pool with its own factory.
    SceneObjectPool plain([] { return engine::createObject("Dust").ref(); }, 1);
    engine::ObjectRef dust = plain.Get();
    EXPECT_EQ(dust->name(), "Dust");
    engine::destroy(dust.get());
    engine().frame(0.02f);
    // The only element was destroyed while it was out, so it is dropped rather than put back, and
    // the pool ends up empty.
    plain.ReturnAll();
    EXPECT_EQ(plain.CountAll(), 0u);
}
