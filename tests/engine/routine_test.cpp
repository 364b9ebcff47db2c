// Routines: each kind of wait, the owner going away, stopAllRoutines, and an
// exception ending only its own routine.
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineFixture.h"
#include "engine/Routine.h"
#include "engine/Routines.h"

namespace enginetest {
namespace {

// The tests start small coroutines on a Host component, advance the engine frame by frame and
// compare the frame numbers at which the coroutines went on. The coroutines report through
// references and pointers to variables of the test, so those must outlive the routine. Guard shows
// when a coroutine's frame is released, and the engine's routine count shows whether it was let
// go. Starting a routine runs it up to its first wait at once, which is why frame 0 appears in the
// records.
struct Host : engine::Component {};

// Sets *flag when the routine's frame is destroyed (finished or dropped).
struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
};

// Records the frame of every step it reaches.
engine::Routine steps(engine::WaitCondition (*wait)(), std::vector<long>& at, int count) {
    // A count of n gives n waits and n + 1 records, since the line after the loop adds the last
    // one: 3 gives frames 0, 1, 2 and 3.
    for (int i = 0; i < count; ++i) {
        at.push_back(engine::Time::frameCount());
        co_await wait();
    }
    at.push_back(engine::Time::frameCount());
}

engine::Routine waitThenMark(engine::WaitCondition condition, long& doneAt, bool* released = nullptr) {
    bool dummy = false;
    // Pointing at dummy when no flag is given lets the destructor write without a null check. The
    // guard is declared after dummy and so is destroyed before it.
    Guard guard{released ? released : &dummy};
    co_await condition;
    doneAt = engine::Time::frameCount();
}

// The operation is taken by value and lives in the coroutine's frame, while the test completes its
// own object, so this relies on copies sharing one state.
engine::Routine awaitOperation(engine::AsyncOperation op, long& doneAt) {
    co_await op;
    doneAt = engine::Time::frameCount();
}

engine::Routine failing(int& reached) {
    reached = 1;
    // With the wait in front, the exception leaves the coroutine while a frame is resuming it, not
    // inside startRoutine.
    co_await engine::nextFrame();
    throw std::runtime_error("broken request");
}

using RoutineTest = EngineTest;

TEST_F(RoutineTest, NextFrameRunsAtOnceThenOncePerFrameAfterTheUpdates) {
    auto& host = engine::createObject("h").addComponent<Host>();
    std::vector<long> at;
    host.startRoutine(steps(&engine::nextFrame, at, 3));
    EXPECT_EQ(at, (std::vector<long>{0}));  // up to the first wait at once
    // Three waits need three frames; the two further ones show that a finished routine records
    // nothing more.
    frames(5);
    EXPECT_EQ(at, (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, EachWaitKindResumesWhenItsTimeComes) {
    struct Case {
        const char* name;
        float timeScale;
        // A function instead of a ready condition, so that the wait is created after the case's
        // own set-up and time scale.
        std::function<engine::WaitCondition()> wait;
        long expectedFrame;  // frames of 0.1 s real time
    };
    bool flag = false;
    // At scale 2 a frame of 0.1 s passes 0.2 game seconds, so a wait of 0.3 is over in frame 2, at
    // 0.4. An expected frame of -1 means the routine is still waiting after all six frames.
    const Case cases[] = {
        {"game seconds at scale 1", 1.0f, [] { return engine::waitSeconds(0.3f); }, 3},
        {"game seconds at scale 2", 2.0f, [] { return engine::waitSeconds(0.3f); }, 2},
        {"game seconds never pass at scale 0", 0.0f, [] { return engine::waitSeconds(0.3f); }, -1},
        {"real seconds ignore scale 0", 0.0f, [] { return engine::waitSecondsRealtime(0.3f); }, 3},
        {"until a condition", 1.0f, [&flag] { return engine::waitUntil([&flag] { return flag; }); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected frames count from zero, so each case sets the fixture up anew. The calls
        // stay paired: the framework made the first SetUp and will make the last TearDown.
        TearDown();
        SetUp();
        flag = false;
        engine::Time::setTimeScale(c.timeScale);
        auto& host = engine::createObject("h").addComponent<Host>();
        long doneAt = -1;
        host.startRoutine(waitThenMark(c.wait(), doneAt));
        for (int i = 1; i <= 6; ++i) {
            // Set just before the fourth frame runs, so frame 4 is the first in which the
            // condition holds.
            if (i == 4) flag = true;
            engine().frame(0.1f);
        }
        EXPECT_EQ(doneAt, c.expectedFrame);
    }
}

TEST_F(RoutineTest, AwaitingAnOperationResumesOnTheFrameAfterItCompletes) {
    auto& host = engine::createObject("h").addComponent<Host>();
    engine::AsyncOperation op;
    long doneAt = -1;
    host.startRoutine(awaitOperation(op, doneAt));
    frames(2);
    EXPECT_EQ(doneAt, -1);
    // Completed between frames 2 and 3, so frame 3 is the first that can resume the routine.
    op.complete();
    frames(1);
    EXPECT_EQ(doneAt, 3);
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    struct Case {
        const char* name;
        std::function<void(engine::SceneObject&, Host&)> end;
    };
    const Case cases[] = {
        {"object destroyed", [](engine::SceneObject& o, Host&) { engine::destroy(&o); }},
        {"parent destroyed", [](engine::SceneObject& o, Host&) { engine::destroy(o.parent()); }},
        {"object deactivated", [](engine::SceneObject& o, Host&) { o.setActive(false); }},
        {"stopAllRoutines", [](engine::SceneObject&, Host& h) { h.stopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = engine::createObject("parent");
        // One case destroys the parent, after which the plain reference must not be used; the
        // clean-up at the end of the loop goes through this one.
        engine::ObjectRef parentRef = parent.ref();
        auto& o = engine::createObject("o", &parent);
        auto& host = o.addComponent<Host>();
        long doneAt = -1;
        bool released = false;
        // The condition never holds, so the routine cannot finish by itself. A released guard
        // together with doneAt still at -1 therefore means that it was dropped while waiting.
        host.startRoutine(waitThenMark(engine::waitUntil([] { return false; }), doneAt, &released));
        frames(1);
        c.end(o, host);
        frames(2);
        EXPECT_TRUE(released);
        EXPECT_EQ(doneAt, -1);
        EXPECT_EQ(engine().routines().count(), 0u);
        engine::destroy(parentRef.get());
        frames(1);
    }
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
    auto& o = engine::createObject("o");
    auto& host = o.addComponent<Host>();
    o.setActive(false);
    engine::Log::Capture log;
    std::vector<long> at;
    host.startRoutine(steps(&engine::nextFrame, at, 1));
    EXPECT_TRUE(log.containsError("\"o\""));
    // Not even the part before the first wait may run, or frame 0 would be recorded here.
    EXPECT_TRUE(at.empty());
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutineWithAnErrorLine) {
    auto& host = engine::createObject("h").addComponent<Host>();
    engine::Log::Capture log;
    int reached = 0;
    std::vector<long> at;
    host.startRoutine(failing(reached));
    // Shares its host with the failing routine and is started after it, so an exception that
    // stopped the rest of the list or the whole host would cut its record short.
    host.startRoutine(steps(&engine::nextFrame, at, 3));
    frames(4);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(log.containsError("broken request"));
    EXPECT_EQ(at, (std::vector<long>{0, 1, 2, 3}));

    // A wait condition that throws ends its routine the same way.
    long doneAt = -1;
    bool released = false;
    host.startRoutine(waitThenMark(engine::waitUntil([]() -> bool { throw std::runtime_error("condition failed"); }),
                                   doneAt, &released));
    frames(1);
    EXPECT_TRUE(log.containsError("condition failed"));
    EXPECT_TRUE(released);
    EXPECT_EQ(doneAt, -1);
}

engine::Routine stopsItself(Host& host, int& after) {
    co_await engine::nextFrame();
    // The frame of the coroutine making this call must not be destroyed under it. It runs on to
    // its next wait and is dropped there, so after reaches 1 but not 2.
    host.stopAllRoutines();
    after = 1;  // the running routine finishes this step
    co_await engine::nextFrame();
    after = 2;
}

engine::Routine startsAnother(Host& host, std::vector<long>& at) {
    co_await engine::nextFrame();
    host.startRoutine(steps(&engine::nextFrame, at, 1));
}

TEST_F(RoutineTest, RoutinesMayStopOrStartRoutinesWhileRunning) {
    auto& host = engine::createObject("h").addComponent<Host>();
    int after = 0;
    std::vector<long> at;
    host.startRoutine(stopsItself(host, after));
    frames(3);
    EXPECT_EQ(after, 1);
    // Three frames have passed, so this routine waits in frame 3 and resumes in frame 4. The one
    // it starts records 4 at once and 5 after its single wait.
    host.startRoutine(startsAnother(host, at));
    frames(3);
    EXPECT_EQ(at, (std::vector<long>{4, 5}));
}

}  // namespace
}  // namespace enginetest
