// instantiate: a deep copy of an object, its children and their components.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Scene.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Copies small object trees with engine::instantiate, then compares the copy, the original and the
// journal of lifecycle calls. Speed can be copied through engine::Cloneable and notes its owner in
// onCreate, while NotCopyable derives straight from Component and offers no clone. The fixture
// supplies the engine, the journal, record to attach a journalling Recorder, and frames to advance
// time. Tests that read the journal clear it once the originals are set up, so those earlier calls
// do not show.
struct Speed : engine::Cloneable<Speed> {
    float value = 1.0f;
    engine::SceneObject* seenOwnerAtCreate = nullptr;
    std::string_view typeName() const override { return "Speed"; }
    void onCreate() override { seenOwnerAtCreate = &sceneObject(); }
};

struct NotCopyable : engine::Component {
    std::string_view typeName() const override { return "NotCopyable"; }
};

using InstantiateTest = EngineTest;

TEST_F(InstantiateTest, CopiesTheTreeWithComponentsAndPlacesItUnderTheParent) {
    auto& prefab = engine::createObject("car");
    prefab.setTag("vehicle");
    // Instantiating keeps this as the local position: under a holder at (100, 0, 0) the copy's
    // world position becomes (101, 2, 3).
    prefab.transform().localPosition = {1, 2, 3};
    prefab.addComponent<Speed>().value = 4.5f;
    auto& wheel = engine::createObject("wheel", &prefab);
    wheel.addComponent<Speed>().value = 7.0f;
    auto& light = engine::createObject("light", &prefab);
    light.setActive(false);
    record(light, "light");
    auto& holder = engine::createObject("holder");
    holder.transform().localPosition = {100, 0, 0};
    journal.clear();

    engine::SceneObject& copy = engine::instantiate(prefab, &holder);
    EXPECT_NE(&copy, &prefab);
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_EQ(copy.name(), "car");
    EXPECT_EQ(copy.tag(), "vehicle");
    EXPECT_EQ(copy.transform().position(), glm::vec3(101, 2, 3));
    ASSERT_NE(copy.getComponent<Speed>(), nullptr);
    EXPECT_EQ(copy.getComponent<Speed>()->value, 4.5f);
    // The prefab's own component holds the prefab's address here, so this match needs onCreate to
    // run on the clone after its new owner is set.
    EXPECT_EQ(copy.getComponent<Speed>()->seenOwnerAtCreate, &copy);
    ASSERT_EQ(copy.children().size(), 2u);
    engine::SceneObject* wheelCopy = copy.findChild("wheel");
    ASSERT_NE(wheelCopy, nullptr);
    EXPECT_NE(wheelCopy, &wheel);
    EXPECT_EQ(wheelCopy->getComponent<Speed>()->value, 7.0f);
    EXPECT_FALSE(copy.findChild("light")->activeSelf());
    // The inactive child's copy is created but not enabled, as a new component would be.
    EXPECT_THAT(journal, ElementsAre("0 light.create"));

    // Independent of the original.
    copy.getComponent<Speed>()->value = 9.0f;
    EXPECT_EQ(prefab.getComponent<Speed>()->value, 4.5f);
    EXPECT_EQ(prefab.children().size(), 2u);
    EXPECT_EQ(holder.children().size(), 1u);
}

TEST_F(InstantiateTest, CopiesStartLikeNewComponents) {
    auto& prefab = engine::createObject("p");
    record(prefab, "r");
    frames(1);
    journal.clear();
    auto& copy = engine::instantiate(prefab);
    // The id changes only after instantiate has returned, so the copy's create and enable are
    // still journalled as "r" and its later calls as "copy". The prefab started in frame 1, so
    // frame 2 holds a start for the copy alone.
    copy.getComponent<Recorder>()->id = "copy";
    frames(1);
    EXPECT_THAT(journal, ElementsAre("1 r.create", "1 r.enable", "2 copy.start", "2 r.fixed", "2 copy.fixed",
                                     "2 r.update", "2 copy.update", "2 r.late", "2 copy.late"));
}

TEST_F(InstantiateTest, AComponentWithoutCloneIsSkippedWithAnErrorNamingIt) {
    auto& prefab = engine::createObject("p");
    // Added before Speed, so the test also shows that copying goes on past a component that cannot
    // be cloned.
    prefab.addComponent<NotCopyable>();
    prefab.addComponent<Speed>();
    engine::Log::Capture log;
    auto& copy = engine::instantiate(prefab);
    EXPECT_TRUE(log.containsError("NotCopyable"));
    EXPECT_EQ(copy.getComponent<NotCopyable>(), nullptr);
    EXPECT_NE(copy.getComponent<Speed>(), nullptr);
    EXPECT_EQ(copy.components().size(), 1u);
}

TEST_F(InstantiateTest, CopyUnderItsOwnChildDoesNotRecurse) {
    auto& prefab = engine::createObject("p");
    auto& child = engine::createObject("c", &prefab);
    // The new parent belongs to the tree being copied, so a walk that picked up children attached
    // during the copy would meet its own result.
    auto& copy = engine::instantiate(prefab, &child);
    EXPECT_EQ(copy.parent(), &child);
    EXPECT_EQ(copy.children().size(), 1u);  // its own copy of "c", nothing more
    // Two originals and two copies.
    EXPECT_EQ(engine().scene().objectCount(), 4u);
}

}  // namespace
}  // namespace enginetest
