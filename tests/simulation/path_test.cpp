// Waypoint paths: how each cycle option advances, and the movement along them.
#include <gtest/gtest.h>

#include "SimulationFixture.h"
#include "simulation/Path.h"
#include "simulation/PathMovement.h"

using namespace simtest;
using Core::Utilities::Path;
using Core::Utilities::PathMovement;

namespace {

class Paths : public SimulationTest {
protected:
    // Makes an object with either a plain path or a mover. Waypoints are offsets from home, 2
    // units apart along x with no delay: three of them from the default home lie at x = 10, 12 and
    // 14. The position is set before the first frame, when the path starts and takes it as its
    // origin.
    template <class T>
    T& path(int waypoints, const glm::vec3& home = {10, 0, 10}) {
        auto& object = engine::createObject("Mover");
        object.transform().localPosition = home;
        auto& p = object.addComponent<T>();
        for (int i = 0; i < waypoints; ++i) p.PathElements.push_back({{2.0f * static_cast<float>(i), 0, 0}, 0.0f});
        return p;
    }
    // Puts the object on the current waypoint and lets the path check it.
    static int reach(Path& p) {
        // The jump stands in for movement, which a plain Path does not do, and update() is called
        // by hand so that no time passes and exactly one check is made.
        p.sceneObject().transform().setPosition(p.CurrentPoint());
        p.update();
        return p.CurrentIndex();
    }
};

}  // namespace

TEST_F(Paths, EachCycleOptionAdvancesThroughTheWaypointsItsOwnWay) {
    struct Case {
        const char* why;
        Path::CycleOptions option;
        Path::MovementDirection direction;
        int waypoints;
        std::vector<int> indices;  // after reaching the current waypoint, in turn
    };
    using C = Path::CycleOptions;
    using D = Path::MovementDirection;
    // Starting at index 0, the first check already advances, so the lists begin at 1, or at 2 for
    // the descending loop, which wraps from 0. Back and forth turns at 2 and again at 0, without
    // repeating the end points.
    const Case cases[] = {
        {"loop wraps forward", C::Loop, D::Ascending, 3, {1, 2, 0, 1}},
        {"a descending loop wraps backward", C::Loop, D::Descending, 3, {2, 1, 0, 2}},
        {"back and forth turns at both ends", C::BackAndForth, D::Ascending, 3, {1, 2, 1, 0, 1}},
        {"only once stops at the third", C::OnlyOnce, D::Ascending, 3, {1, 2, 2, 2}},
        {"a single waypoint never changes", C::Loop, D::Ascending, 1, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset();
        auto& p = path<Path>(c.waypoints);
        p.CycleOption = c.option;
        p.LoopInitialMovementDirection = c.direction;
        frames(1);  // start puts it on the first waypoint, which its first check reaches
        EXPECT_EQ(p.sceneObject().transform().position(), glm::vec3(10, 0, 10));
        // The frame above has made the first advance, so its result is recorded before reach() is
        // called for the rest.
        std::vector<int> seen = {p.CurrentIndex()};
        while (seen.size() < c.indices.size()) seen.push_back(reach(p));
        EXPECT_EQ(seen, c.indices);
    }
}

TEST_F(Paths, APathDoesNotMoveItsObjectAndChangeDirectionTurnsBack) {
    auto& p = path<Path>(4);
    p.CycleOption = Path::CycleOptions::Loop;
    frames(1);
    const glm::vec3 home = p.GetOriginalTransformPosition();
    frames(10);
    EXPECT_EQ(p.sceneObject().transform().position(), home);
    EXPECT_EQ(p.CurrentIndex(), 1) << "standing on the first waypoint counts as reaching it";
    // Turning back also changes the target at once: the path was heading for index 1, and index 0
    // becomes current without waiting for 1 to be reached.
    p.ChangeDirection();
    EXPECT_EQ(p.Direction(), -1);
    EXPECT_EQ(p.CurrentIndex(), 0);
    EXPECT_EQ(p.CurrentPoint(), home);
}

TEST_F(Paths, AMoverCoversEachLegAtItsSpeedWaitsItsDelayAndStopsAtTheBounds) {
    auto& mover = path<PathMovement>(3);
    mover.MovementSpeed = 4.0f;
    mover.PathElements[1].Delay = 1.0f;
    mover.StopAtBounds = true;
    // This frame is spent on starting and on reaching the first waypoint, so the distances below
    // count from the next one.
    frames(1, 0.25f);  // start, and the first waypoint is reached where it stands
    // Subtracts the home position, so the values can be read as waypoint offsets: 2 is the second
    // waypoint, 4 the third.
    const auto x = [&] { return mover.sceneObject().transform().position().x - 10.0f; };
    frames(1, 0.25f);
    EXPECT_NEAR(x(), 1.0f, 1e-4f) << "4 units a second";
    frames(1, 0.25f);
    EXPECT_NEAR(x(), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(mover.WaitLeft(), 1.0f);
    // Four frames of 0.25 s use up the delay of 1 s exactly. The next two cover the second leg, 2
    // units at 4 units a second.
    frames(4, 0.25f);
    EXPECT_NEAR(x(), 2.0f, 1e-4f) << "waits its second at the waypoint";
    frames(2, 0.25f);
    EXPECT_NEAR(x(), 4.0f, 1e-4f);
    EXPECT_TRUE(mover.EndReached());
    // More frames after the end show that the mover stays there instead of starting the path's
    // cycle again.
    frames(4, 0.25f);
    EXPECT_NEAR(x(), 4.0f, 1e-4f);
}

TEST_F(Paths, EasingOutSlowsIntoTheWaypointAndTheUpdateModePicksThePhase) {
    auto& eased = path<PathMovement>(2, {0, 0, 0});
    eased.MovementSpeed = 4.0f;
    eased.AccelerationType = PathMovement::AccelerationTypes::EaseOut;
    auto& fixed = path<PathMovement>(2, {0, 0, 5});
    fixed.MovementSpeed = 1.0f;
    fixed.UpdateMode = PathMovement::UpdateModes::FixedUpdate;
    // Frames as long as the fixed step, so that each one brings one physics step and the two
    // movers can be compared over the same ten frames.
    frames(1, 0.02f);
    std::vector<float> steps;
    float last = 0;
    // At no more than 0.08 units a step, ten steps cover less than 0.8 of the 2 unit leg. The
    // waypoint is not reached, so no turn or new leg disturbs the comparison of step lengths.
    for (int i = 0; i < 10; ++i) {
        frames(1, 0.02f);
        const float now = eased.sceneObject().transform().position().x;
        steps.push_back(now - last);
        last = now;
    }
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]);
    EXPECT_NEAR(steps.front(), 4.0f * 0.02f, 1e-4f) << "full speed at the start of the leg";
    // Ten fixed steps of 0.02 s at 1 unit a second.
    EXPECT_NEAR(fixed.sceneObject().transform().position().x, 0.2f, 1e-3f);
}
