// The pool manager and poolable copies: taken from and given back to their
// template's pool, delayed returns, and the fallbacks when there is no pool.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "support/GameTestEnv.h"
#include "util/PoolManager.h"
#include "util/Poolable.h"

using Core::Utilities::Poolable;
using Core::Utilities::PoolManager;

namespace {

class Pooling : public GameTestEnv {
protected:
    // A template with a Poolable of the given capacity.
    engine::SceneObject& makeTemplate(const char* name, int capacity) {
        engine::SceneObject& t = engine::createObject(name);
        // The capacity is handed to the Poolable's constructor and decides how many copies a pool
        // makes up front.
        t.addComponent<Poolable>(capacity);
        return t;
    }
    // Without authored templates the manager starts with no pools, and one is made when a template
    // is first asked for. managerObject always points at the latest manager's object, so a second
    // call replaces it.
    PoolManager& makeManager(std::vector<engine::ComponentRef<Poolable>> authored = {}) {
        managerObject = &engine::createObject("PoolManager");
        return managerObject->addComponent<PoolManager>(std::move(authored));
    }
    // Moves game time on by n steps. Destruction is also carried out by a frame, so tests run one
    // before they check that a reference is empty.
    void frames(int n, float step = 0.1f) {
        for (int i = 0; i < n; ++i) engine().frame(step);
    }
    engine::SceneObject* managerObject = nullptr;
};

}  // namespace

TEST_F(Pooling, AuthoredTemplatesArePooledAtCreationUnderTheManager) {
    // The templates come first, because the manager builds the authored pools while it is being
    // created.
    engine::SceneObject& bus = makeTemplate("Bus", 3);
    engine::SceneObject& car = makeTemplate("Car", 2);
    PoolManager& manager = makeManager({bus.getComponent<Poolable>(),
                                        {},
                                        car.getComponent<Poolable>(),
                                        bus.getComponent<Poolable>()});  // unset and repeated entries
    EXPECT_EQ(PoolManager::instance(), &manager);
    ASSERT_NE(manager.FindPool(*bus.getComponent<Poolable>()), nullptr);
    EXPECT_EQ(manager.FindPool(*bus.getComponent<Poolable>())->CountAll(), 3u);
    EXPECT_EQ(manager.FindPool(*car.getComponent<Poolable>())->CountAll(), 2u);
    // 3 buses and 2 cars make 5. A second pool for the repeated bus would give 8.
    EXPECT_EQ(managerObject->children().size(), 5u);
    for (auto* child : managerObject->children()) EXPECT_FALSE(child->activeSelf());
}

TEST_F(Pooling, TryGetPoolableTakesFromThePoolWhenItCan) {
    engine::SceneObject& bus = makeTemplate("Bus", 1);
    engine::SceneObject& plain = engine::createObject("Rock");
    makeManager();

    // The bus was not authored, so this call makes its pool and takes the only copy from it.
    engine::SceneObject& copy = Poolable::TryGetPoolable(bus);
    Poolable* poolable = copy.getComponent<Poolable>();
    ASSERT_NE(poolable, nullptr);
    EXPECT_NE(&copy, &bus);
    EXPECT_TRUE(copy.activeSelf());
    ASSERT_NE(poolable->pool, nullptr);
    EXPECT_EQ(poolable->pool, PoolManager::instance()->FindPool(*bus.getComponent<Poolable>()));
    EXPECT_EQ(bus.getComponent<Poolable>()->pool, nullptr);  // the template is no pool member

    // Without a Poolable: a fresh copy, no pool.
    engine::SceneObject& rock = Poolable::TryGetPoolable(plain);
    // The original must not be handed out even when there is nothing to pool.
    EXPECT_NE(&rock, &plain);
    EXPECT_EQ(rock.name(), "Rock");
    EXPECT_EQ(rock.parent(), nullptr);
}

TEST_F(Pooling, WithoutAManagerCopiesAreFreshAndGivingBackDestroys) {
    engine::SceneObject& bus = makeTemplate("Bus", 4);
    engine::SceneObject& copy = Poolable::TryGetPoolable(bus);
    EXPECT_EQ(copy.getComponent<Poolable>()->pool, nullptr);
    // The capacity is copied along with the component, although no pool uses it here.
    EXPECT_EQ(copy.getComponent<Poolable>()->initialPoolCapacity, 4);
    // The reference is taken beforehand, since the object itself may not be touched once the frame
    // has destroyed it.
    engine::ObjectRef ref = copy.ref();
    Poolable::TryPool(&copy);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_NO_THROW(Poolable::TryPool(nullptr));
}

TEST_F(Pooling, TryPoolPutsTheCopyBackUnderTheManagerKeepingLocalCoordinates) {
    engine::SceneObject& bus = makeTemplate("Bus", 1);
    engine::SceneObject& stop = engine::createObject("Stop");
    // The stop and the manager stand in different places, so keeping local coordinates and keeping
    // the world position would give different results.
    stop.transform().localPosition = {100.0f, 0.0f, 0.0f};
    makeManager();
    managerObject->transform().localPosition = {0.0f, 50.0f, 0.0f};

    engine::SceneObject& copy = Poolable::TryGetPoolable(bus);
    // The pool is remembered here so that its count can be followed while the copy moves between
    // parents.
    auto* pool = copy.getComponent<Poolable>()->pool;
    copy.setParent(&stop, false);
    copy.transform().localPosition = {1.0f, 2.0f, 3.0f};
    EXPECT_EQ(pool->CountAvailable(), 0u);

    Poolable::TryPool(&copy);
    EXPECT_EQ(copy.parent(), managerObject);
    // Under the stop the copy stood at (101, 2, 3) in the world; under the manager it stands at
    // (1, 52, 3). Keeping the world position would have changed these local numbers.
    EXPECT_EQ(copy.transform().localPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(pool->CountAvailable(), 1u);
    // The same copy goes out again.
    EXPECT_EQ(&Poolable::TryGetPoolable(bus), &copy);

    // Giving it back twice is a programming error.
    Poolable::TryPool(&copy);
    // The first return already put the copy among the available ones, so the pool no longer counts
    // it as handed out and refuses it.
    EXPECT_THROW(Poolable::TryPool(&copy), std::invalid_argument);
}

TEST_F(Pooling, DelayedReturnWaitsForGameTime) {
    engine::SceneObject& bus = makeTemplate("Bus", 1);
    engine::SceneObject& rock = engine::createObject("Rock");
    makeManager();
    engine::SceneObject& copy = Poolable::TryGetPoolable(bus);
    Poolable& poolable = *copy.getComponent<Poolable>();
    engine::ObjectRef rockRef = rock.ref();

    // The same call serves both kinds of object: the bus goes back to its pool after the delay,
    // the rock is destroyed.
    Poolable::TryPool(&copy, 0.5f);
    Poolable::TryPool(&rock, 0.5f);
    EXPECT_TRUE(poolable.isPoolPending());
    EXPECT_FLOAT_EQ(poolable.poolTimer(), 0.5f);
    // 0.3 s is short of the delay and the 0.6 s reached below is past it. Stopping at exactly 0.5
    // s would leave the result to float rounding.
    frames(3);  // 0.3 s
    EXPECT_TRUE(copy.activeSelf());
    EXPECT_TRUE(rockRef);
    frames(3);  // 0.6 s
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(poolable.isPoolPending());
    EXPECT_EQ(poolable.pool->CountAvailable(), 1u);
    EXPECT_FALSE(rockRef);  // not poolable: destroyed after the delay
}

TEST_F(Pooling, AnEarlierReturnCancelsAPendingDelayedOne) {
    engine::SceneObject& bus = makeTemplate("Bus", 1);
    makeManager();
    engine::SceneObject& copy = Poolable::TryGetPoolable(bus);
    Poolable::TryPool(&copy, 0.5f);
    // The direct return has to clear the timer started one line above, or it would still run out
    // later.
    Poolable::TryPool(&copy);  // given back at once
    engine::SceneObject& again = Poolable::TryGetPoolable(bus);
    // With a capacity of 1 the copy just given back is the one that goes out again, which is what
    // makes a leftover timer dangerous.
    ASSERT_EQ(&again, &copy);
    // Ten frames are 1.0 s, twice the old delay.
    frames(10);  // the old delay must not take it back while it is in use
    EXPECT_TRUE(again.activeSelf());
    EXPECT_EQ(again.getComponent<Poolable>()->pool->CountAvailable(), 0u);
}

TEST_F(Pooling, CopiesOutliveAGoneManagerAndAreDestroyedWhenGivenBack) {
    engine::SceneObject& bus = makeTemplate("Bus", 1);
    makeManager();
    engine::SceneObject& copy = Poolable::TryGetPoolable(bus);
    // Without a parent the copy is not destroyed along with the manager's object.
    copy.setParent(nullptr);
    engine::destroy(managerObject);
    frames(1);
    EXPECT_FALSE(PoolManager::instanceExists());
    // The copy must not keep a pointer to a pool that died with its manager.
    EXPECT_EQ(copy.getComponent<Poolable>()->pool, nullptr);

    // A new manager for a new scene: the old copy is not its own and is destroyed.
    makeManager();
    // The copy's pool is null although a manager exists again, so giving it back destroys it
    // instead of putting it into a pool it never belonged to.
    engine::ObjectRef ref = copy.ref();
    Poolable::TryPool(&copy);
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Pooling, ASecondManagerRemovesItself) {
    engine::SceneObject& bus = makeTemplate("Bus", 2);
    PoolManager& first = makeManager();
    // The second manager is given a template on purpose: pools made before it noticed the first
    // one would show up as children below.
    PoolManager& second = makeManager({bus.getComponent<Poolable>()});
    EXPECT_EQ(PoolManager::instance(), &first);
    // managerObject is now the second manager's object. No frame has run yet, so it is marked as
    // destroyed but can still be read, and so can second.
    EXPECT_TRUE(managerObject->destroyed());
    EXPECT_EQ(second.FindPool(*bus.getComponent<Poolable>()), nullptr);  // made no pools
    EXPECT_EQ(managerObject->children().size(), 0u);
}

TEST_F(Pooling, ReturningACopyWithoutAPoolDestroysItWithAnErrorLine) {
    engine::SceneObject& bus = makeTemplate("Bus", 1);
    PoolManager& manager = makeManager();
    // Copying the template directly goes round the pool, so this copy has a Poolable but no pool.
    engine::SceneObject& stray = engine::instantiate(bus);
    engine::ObjectRef ref = stray.ref();
    // The capture has to exist before the call, since it is what the error line is looked up in.
    engine::Log::Capture log;
    manager.ReturnPoolable(*stray.getComponent<Poolable>());
    EXPECT_TRUE(log.containsError("\"Bus\" came from no pool"));
    // The object is gone only after a frame; the error line is there at once.
    frames(1);
    EXPECT_FALSE(ref);
}
