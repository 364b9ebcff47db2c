// Box colliders: their world bounds under turned, scaled and parented
// objects, and the ray casts against them.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/BoxCollider.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

namespace enginetest {
namespace {

// Checks each axis on its own, so a failure names the one that is off and the other two still
// report. The tolerance is needed because turned values are not exact in floats: a quarter turn
// leaves a tiny remainder where the tables say 0.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// The tests build objects in a running engine and ask its scene's physics directly. Most of the
// casts below happen without a frame in between, so they also pin down that changes to objects
// show at once.
class ColliderTest : public EngineTest {
protected:
    engine::Physics& physics() { return engine().scene().physics(); }
    // Makes an object with a box collider centred on it. The position is local, so under a parent
    // it is scaled and moved by that parent. The collider is returned, not the object; tests that
    // need the object reach it through sceneObject().
    engine::BoxCollider& box(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                             engine::SceneObject* parent = nullptr) {
        auto& o = engine::createObject(name, parent);
        o.transform().localPosition = position;
        return o.addComponent<engine::BoxCollider>(glm::vec3(0.0f), size);
    }
};

TEST_F(ColliderTest, WorldBoundsFollowRotationScaleAndParents) {
    // One row gives the parent's transform, the child's transform and the collider's own box, then
    // the world bounds expected from all three. Euler angles are in degrees.
    struct Case {
        const char* why;
        glm::vec3 parentPosition, parentScale, parentEuler;
        glm::vec3 position, scale, euler;
        glm::vec3 center, size;  // the collider's, local
        glm::vec3 boundsCenter, boundsSize;
    };
    // Width of a unit square turned by 45 degrees: cos 45 + sin 45 = 1.4142. The turn is about y,
    // so x and z grow to this and y stays 1.
    const float d = std::sqrt(2.0f);
    // The rows follow one rule: scale, then turn, then move, first by the child and then by its
    // parent. Second row: centre (1, 1, 0) times scale (2, 3, 1) is (2, 3, 0), plus position (1,
    // 0, 0) gives (3, 3, 0). Parent row: 10 + 2 * 1 = 12. Turned parent: the offset (0, 0, 1)
    // becomes (1, 0, 0), and the length of 3 along x ends up along z.
    const Case cases[] = {
        {"plain",
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {1, 2, 3},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {2, 1, 1},
         {1, 2, 3},
         {2, 1, 1}},
        {"the centre is local: scaled and moved",
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {1, 0, 0},
         {2, 3, 1},
         {0, 0, 0},
         {1, 1, 0},
         {1, 1, 1},
         {3, 3, 0},
         {2, 3, 1}},
        {"a quarter turn swaps x and z",
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 90, 0},
         {0, 0, 0},
         {4, 1, 2},
         {0, 0, 0},
         {2, 1, 4}},
        {"an eighth turn widens a unit square to its diagonal",
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 45, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {d, 1, d}},
        {"the parent's scale and place carry through",
         {10, 0, 0},
         {2, 2, 2},
         {0, 0, 0},
         {1, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {12, 0, 0},
         {2, 2, 2}},
        {"a turned parent turns the child's offset",
         {0, 0, 0},
         {1, 1, 1},
         {0, 90, 0},
         {0, 0, 1},
         {3, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {1, 0, 0},
         {1, 1, 3}},
        {"a negative scale mirrors but keeps a positive size",
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {-2, 1, 1},
         {0, 0, 0},
         {1, 0, 0},
         {1, 1, 1},
         {-2, 0, 0},
         {2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto& parent = engine::createObject("parent");
        parent.transform().localPosition = c.parentPosition;
        parent.transform().localScale = c.parentScale;
        parent.transform().localRotation = engine::rotationFromEuler(c.parentEuler);
        auto& child = engine::createObject("child", &parent);
        child.transform().localPosition = c.position;
        child.transform().localScale = c.scale;
        child.transform().localRotation = engine::rotationFromEuler(c.euler);
        auto& collider = child.addComponent<engine::BoxCollider>(c.center, c.size);
        // Read straight after the transforms are set, with no frame run, so the bounds have to
        // come from the current transforms of child and parent.
        const engine::Bounds b = collider.worldBounds();
        expectNear(b.center, c.boundsCenter);
        expectNear(b.size, c.boundsSize);
        // Destroying the parent takes the child and its collider along, but only when a frame
        // ends. The frame that follows lets the next row start with an empty scene.
        engine::destroy(&parent);
        frames(1);
    }
}

TEST_F(ColliderTest, RaysHitTurnedScaledAndParentedBoxesWhereTheyEnter) {
    // Two fields can switch their check off: a distance of 0 on a row that hits, and a zero
    // normal, mean that the value is not compared.
    struct Case {
        const char* why;
        glm::vec3 euler, scale;
        glm::vec3 origin, direction;
        bool hit;
        float distance;
        glm::vec3 normal;
    };
    // A unit box at (0, 0, 10) under a parent at (0, 0, 5) scaled 2: the child's local
    // offset (0, 0, 2.5) puts it at world z = 10, 2 wide on every axis.
    const float r = std::sqrt(2.0f);
    // Distances are measured to the entered face. Head on: 10 - 1 = 9. Scaled by 3 along z the box
    // is 6 deep, so 10 - 3 = 7. Turned by 45 degrees it reaches half its diagonal, r = 1.414,
    // towards the ray: 10 - r = 8.586. The same reach explains the side rays: x = 1.5 misses the
    // straight box, which ends at 1, while x = 1.3 hits the turned one.
    const Case cases[] = {
        {"head on", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, true, 9.0f, {0, 0, -1}},
        {"from above", {0, 0, 0}, {1, 1, 1}, {0, 5, 10}, {0, -1, 0}, true, 4.0f, {0, 1, 0}},
        {"the own scale stretches it along z", {0, 0, 0}, {1, 1, 3}, {0, 0, 0}, {0, 0, 1}, true, 7.0f, {0, 0, -1}},
        {"turned 45 degrees: meets the edge", {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, true, 10.0f - r, {}},
        {"passing beside it", {0, 0, 0}, {1, 1, 1}, {1.5f, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"turned, the corner reaches further out", {0, 45, 0}, {1, 1, 1}, {1.3f, 0, 0}, {0, 0, 1}, true, 0, {}},
        {"pointing away", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, -1}, false, 0, {}},
        {"starting inside", {0, 0, 0}, {1, 1, 1}, {0, 0, 10}, {0, 0, 1}, false, 0, {}},
        {"flattened by a zero scale", {0, 0, 0}, {1, 0, 1}, {0, 5, 10}, {0, -1, 0}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto& parent = engine::createObject("parent");
        parent.transform().localPosition = {0, 0, 5};
        parent.transform().localScale = {2, 2, 2};
        auto& collider = box("box", {0, 0, 2.5f}, glm::vec3(1.0f), &parent);
        // The helper sets only a position, so the box's own scale and turn are added afterwards.
        // The cast below must see them although no frame has run since.
        collider.sceneObject().transform().localScale = c.scale;
        collider.sceneObject().transform().localRotation = engine::rotationFromEuler(c.euler);

        const engine::Ray ray(c.origin, c.direction);
        const auto hit = physics().raycast(ray);
        // Ends the test on a mismatch, unlike the checks below it, which carry on to the next row.
        ASSERT_EQ(hit.has_value(), c.hit);
        if (hit) {
            EXPECT_EQ(hit->collider, &collider);
            if (c.distance > 0.0f) {
                EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
            }
            // Point and distance must agree on every hit, including the row that leaves its
            // distance unchecked.
            expectNear(hit->point, ray.point(hit->distance));
            EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
            // Holds whichever face is reported, so it also covers the ray that meets an edge,
            // where two faces are equally right and the row names no normal.
            EXPECT_LT(glm::dot(hit->normal, ray.direction), 0.0f) << "the entered face looks back at the ray";
            if (glm::length(c.normal) > 0.0f) expectNear(hit->normal, c.normal);
        }
        engine::destroy(&parent);
        frames(1);
    }
}

TEST_F(ColliderTest, RaycastAllReturnsEveryHitNearestFirstWithinTheDistance) {
    // Created in the order far, near, middle, so a list in creation order would fail the checks
    // below. The box named aside spans x from 4.5 to 5.5 and the ray runs along x = 0, so it must
    // not be counted.
    auto& far = box("far", {0, 0, 30});
    auto& near = box("near", {0, 0, 10});
    auto& middle = box("middle", {0, 0, 20}, {4, 4, 4});
    box("aside", {5, 0, 15});

    const engine::Ray ray({0, 0, 0}, {0, 0, 1});
    const auto hits = physics().raycastAll(ray);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &near);
    EXPECT_EQ(hits[1].collider, &middle);
    EXPECT_EQ(hits[2].collider, &far);
    // Front faces: 10 - 0.5 = 9.5 for the unit box, and 20 - 2 = 18 for the middle one, which is 4
    // deep.
    EXPECT_FLOAT_EQ(hits[0].distance, 9.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 18.0f);
    expectNear(hits[2].point, {0, 0, 29.5f});

    // The limit applies to the entry point, not to the box's centre: the middle box is centred at
    // 20 but entered at 18, so 18 keeps it and 17.9 leaves only the near one.
    EXPECT_EQ(physics().raycastAll(ray, 18.0f).size(), 2u) << "a hit at exactly the distance counts";
    EXPECT_EQ(physics().raycastAll(ray, 17.9f).size(), 1u);
    ASSERT_TRUE(physics().raycast(ray).has_value());
    EXPECT_EQ(physics().raycast(ray)->collider, &near);

    // Starts with one entry so that an untouched list would show. The ray goes straight up and
    // meets no box.
    std::vector<engine::RaycastHit> reused{engine::RaycastHit{}};
    physics().raycastAll(engine::Ray({0, 0, 0}, {0, 1, 0}), reused);
    EXPECT_TRUE(reused.empty()) << "the caller's list is cleared first";
    EXPECT_TRUE(physics().raycastAll(engine::Ray({0, 0, 0}, {0, 0, 0})).empty()) << "a ray without direction";
}

TEST_F(ColliderTest, DisabledInactiveAndDestroyedCollidersAreSkipped) {
    auto& first = box("first", {0, 0, 10});
    auto& holder = engine::createObject("holder");
    auto& second = box("second", {0, 0, 20}, glm::vec3(1.0f), &holder);
    auto& third = box("third", {0, 0, 30});
    const engine::Ray ray({0, 0, 0}, {0, 0, 1});
    // Casts anew on each call, so every check sees the state left by the line before it. A miss
    // gives nullptr.
    auto nearest = [&] {
        auto hit = physics().raycast(ray);
        return hit ? hit->collider : nullptr;
    };

    EXPECT_EQ(physics().raycastAll(ray).size(), 3u);
    first.setEnabled(false);
    EXPECT_EQ(nearest(), &second);
    holder.setActive(false);
    EXPECT_EQ(nearest(), &third) << "an inactive parent hides its children's colliders";
    engine::destroy(&third.sceneObject());
    EXPECT_EQ(nearest(), nullptr) << "destroyed this frame: already gone for casts";
    frames(1);
    // The count differs from what a cast can hit: the disabled first and the second under its
    // inactive holder still count, and only the destroyed third has left, 3 - 1 = 2.
    EXPECT_EQ(physics().colliderCount(), 2u);

    holder.setActive(true);
    first.setEnabled(true);
    EXPECT_EQ(physics().raycastAll(ray).size(), 2u);
}

TEST_F(ColliderTest, InstantiatedCollidersAreHitOnTheirOwn) {
    auto& original = box("original", {0, 0, 10});
    engine::SceneObject& copy = engine::instantiate(original.sceneObject());
    // Moves the copy in front of the original, 5 against 10, so the forward ray meets the copy
    // first only if its collider follows its own object.
    copy.transform().localPosition = {0, 0, 5};
    EXPECT_EQ(physics().colliderCount(), 2u);
    auto hit = physics().raycast(engine::Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->sceneObject(), &copy);

    engine::destroy(&original.sceneObject());
    frames(1);
    // Cast from the far side, where the original at 10 would be met before the copy at 5. Hitting
    // the copy therefore also shows that the original is gone.
    hit = physics().raycast(engine::Ray({0, 0, 20}, {0, 0, -1}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->sceneObject(), &copy) << "the list stays whole after a removal";
}

}  // namespace
}  // namespace enginetest
