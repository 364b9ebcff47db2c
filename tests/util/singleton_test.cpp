// Singleton components (first one wins, later copies remove themselves) and
// lazily made plain singletons.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/InstanceScope.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "support/GameTestEnv.h"
#include "util/Singleton.h"
#include "util/SingletonBase.h"

using Core::Utilities::PersistentSingleton;
using Core::Utilities::Singleton;
using Core::Utilities::SingletonBase;

namespace {

// Counts only the creation that won: the base's onCreate decides which copy is the instance, so it
// must run before isInstance() is asked. A losing copy keeps created at 0.
struct Director : Singleton<Director> {
    int created = 0;
    void onCreate() override {
        Singleton<Director>::onCreate();
        if (isInstance()) ++created;
    }
};

struct Keeper : PersistentSingleton<Keeper> {};

class Singletons : public GameTestEnv {};

}  // namespace

TEST_F(Singletons, ASecondCopyDestroysItsOwnObjectAtCreation) {
    engine::SceneObject& first = engine::createObject("Director");
    Director& original = first.addComponent<Director>();
    EXPECT_EQ(Director::instance(), &original);
    EXPECT_TRUE(Director::instanceExists());
    EXPECT_EQ(original.created, 1);

    engine::SceneObject& second = engine::createObject("Director (copy)");
    Director& copy = second.addComponent<Director>();
    EXPECT_EQ(copy.created, 0);
    // Marked as destroyed at once, while the object itself can still be read; the ref taken next
    // is empty after the frame.
    EXPECT_TRUE(second.destroyed());
    engine::ObjectRef secondRef = second.ref();
    engine().frame(0.02f);
    EXPECT_FALSE(secondRef);
    // The copy's end leaves the instance in place.
    EXPECT_EQ(Director::instance(), &original);

    engine::destroy(&first);
    engine().frame(0.02f);
    EXPECT_EQ(Director::instance(), nullptr);
    EXPECT_FALSE(Director::instanceExists());

    // A later one takes the empty place.
    Director& later = engine::createObject("Director").addComponent<Director>();
    EXPECT_EQ(Director::instance(), &later);
}

TEST_F(Singletons, AReplacementMadeWhileTheInstanceIsBeingDestroyedTakesOver) {
    engine::SceneObject& old = engine::createObject("Director");
    old.addComponent<Director>();
    engine::destroy(&old);
    EXPECT_FALSE(Director::instanceExists());  // no longer a living instance

    engine::SceneObject& fresh = engine::createObject("Director");
    Director& replacement = fresh.addComponent<Director>();
    // With the old instance already marked for destruction, the newcomer is not taken for a copy
    // and keeps its object.
    EXPECT_FALSE(fresh.destroyed());
    engine().frame(0.02f);
    EXPECT_EQ(Director::instance(), &replacement);  // the old one's end does not clear it
}

TEST_F(Singletons, InstanceIsClearedWhenTheRunEnds) {
    engine::createObject("Director").addComponent<Director>();
    restart();
    EXPECT_EQ(Director::instance(), nullptr);
}

TEST_F(Singletons, PersistentSingletonSurvivesASceneChange) {
    engine::SceneObject& keeper = engine::createObject("Keeper");
    keeper.addComponent<Keeper>();
    engine::SceneObject& spare = engine::createObject("Keeper (copy)");
    spare.addComponent<Keeper>();
    // Only the component that became the instance marks its object to outlive a scene; the spare
    // lost to it at creation.
    EXPECT_TRUE(keeper.dontDestroyOnLoad());
    EXPECT_FALSE(spare.dontDestroyOnLoad());

    // Taken before the clear, so that the check afterwards does not go through a reference to an
    // object that may be gone.
    engine::ObjectRef ref = keeper.ref();
    engine().scene().clear(true);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(Keeper::instanceExists());
}

namespace {

// The counters are static, so they outlive each instance and can show how often one was built and
// how often Init ran.
struct Catalogue : SingletonBase<Catalogue> {
    static inline int constructed = 0;
    static inline int initialised = 0;
    static inline bool failInit = false;
    bool readyInInit = false;
    void Init() {
        // Counted before the possible throw, so a failed attempt is included.
        ++initialised;
        readyInInit = &instance() == this;  // readable during Init, without recursion
        if (failInit) throw std::runtime_error("broken table");
    }

private:
    // The constructor is private, so the base needs this to build the one instance.
    friend class SingletonBase<Catalogue>;
    Catalogue() { ++constructed; }
};

}  // namespace

TEST(SingletonBaseTest, MadeAndInitialisedOnceOnFirstRead) {
    Catalogue::resetForTests();
    // The statics carry over from test to test within a process, so each test puts them back to
    // zero itself.
    Catalogue::constructed = Catalogue::initialised = 0;
    Catalogue::failInit = false;

    EXPECT_EQ(Catalogue::constructed, 0);
    EXPECT_TRUE(Catalogue::instanceExists());  // reading makes it
    EXPECT_EQ(Catalogue::constructed, 1);
    Catalogue& one = Catalogue::instance();
    EXPECT_EQ(&Catalogue::instance(), &one);
    EXPECT_EQ(Catalogue::initialised, 1);
    EXPECT_TRUE(one.readyInInit);

    Catalogue::resetForTests();
    Catalogue::instance();
    EXPECT_EQ(Catalogue::constructed, 2);
    EXPECT_EQ(Catalogue::initialised, 2);
}

TEST(SingletonBaseTest, AFailedInitIsTriedAgainOnTheNextRead) {
    Catalogue::resetForTests();
    Catalogue::constructed = Catalogue::initialised = 0;
    Catalogue::failInit = true;
    // The failed Init leaves nothing that a later read would accept as ready: the second read runs
    // Init again, giving a count of 1 + 1 = 2.
    EXPECT_THROW(Catalogue::instance(), std::runtime_error);
    Catalogue::failInit = false;
    EXPECT_NO_THROW(Catalogue::instance());
    EXPECT_EQ(Catalogue::initialised, 2);
    Catalogue::resetForTests();
}

namespace {
// Notes the order instances of a run are destroyed in.
std::vector<std::string> g_destroyed;

struct Ledger : SingletonBase<Ledger> {
    void Init() {}
    ~Ledger() { g_destroyed.push_back("ledger"); }
};
// Its Init calls for Ledger, so Ledger is complete before Timetable is. That makes Ledger the
// older of the two at the run's end, and Timetable, which relies on it, goes first.
struct Timetable : SingletonBase<Timetable> {
    void Init() { Ledger::instance(); }  // made while Timetable is being made
    ~Timetable() { g_destroyed.push_back("timetable"); }
};
}  // namespace

// Managers made on first use belong to the run whose engine was running: the
// run's end destroys them, newest first, and the next run starts from fresh ones.
TEST(SingletonBaseTest, AnInstanceEndsWithTheRunThatMadeIt) {
    g_destroyed.clear();
    engine::EngineSettings inMemory;
    inMemory.storePath = ":memory:";
    {
        // The inner block ends the engine, and with it the run, before the order of destruction is
        // checked.
        engine::Engine run(inMemory);
        Timetable& first = Timetable::instance();
        // created() only asks, where instanceExists() would make the instance; the checks after
        // the run depend on that.
        EXPECT_TRUE(Ledger::created());
        EXPECT_EQ(&Timetable::instance(), &first);
        EXPECT_EQ(run.instances().size(), 2u);
    }
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"timetable", "ledger"}));
    EXPECT_FALSE(Timetable::created());
    EXPECT_FALSE(Ledger::created());

    engine::Engine next(inMemory);
    Ledger::instance();
    EXPECT_TRUE(next.instances().holds(&Ledger::instance()));
    Ledger::resetForTests();  // dropped at once, and no longer the run's
    EXPECT_EQ(next.instances().size(), 0u);
    EXPECT_EQ(g_destroyed.back(), "ledger");
}
