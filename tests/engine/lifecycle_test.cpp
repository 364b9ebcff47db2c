// The order of the engine's calls to components: which call comes in which
// frame, for active and inactive objects, components added or destroyed while
// a frame runs, disabled components and deactivated parents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "EngineFixture.h"
#include "engine/KeyValueStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using ::testing::ElementsAreArray;

// Pins down when the engine calls components by letting recorders append entries such as "1
// a.start" (frame, id, call) to a journal and comparing it with the expected order. A table of
// scenes runs first, each row with an engine and journal of its own: setup builds the scene, the
// frames run, then the journal is compared. The tests after it share a fixture that supplies the
// engine, the journal and helpers to record and to run frames. They cover pause, quit, teardown,
// changes made during a walk, throwing components, messages and world placement. The last two make
// their own engines to check which one is current and what the default settings do.
struct LifeCase {
    const char* name;
    // Builds the scene before the first frame; may plant hooks that act during frames.
    std::function<void(Journal&)> setup;
    int frames;
    Journal expected;
    // Runs after the frames (e.g. to check states); may be empty.
    std::function<void(Journal&)> after = {};
};

// Returns the recorder so that a case can plant an onUpdate hook on it in the same expression. The
// recorder holds a pointer to the journal, not a copy.
Recorder& add(SceneObject& o, const char* id, Journal& j) { return o.addComponent<Recorder>(id, &j); }

// Entries with frame 0 come from setup, before the first frame. The frame time equals the fixed
// step, so a started and running component gets one fixed call per frame.
const LifeCase kLifeCases[] = {
    {"active object: create and enable at once, start before the first update, then every frame",
     [](Journal& j) {
         // Two recorders show that the engine finishes one kind of call for both before it begins
         // the next: a.fixed, b.fixed, then a.update, b.update.
         auto& o = engine::createObject("a");
         add(o, "a", j);
         add(o, "b", j);
     },
     2,
     {"0 a.create", "0 a.enable", "0 b.create", "0 b.enable", "1 a.start", "1 b.start", "1 a.fixed", "1 b.fixed",
      "1 a.update", "1 b.update", "1 a.late", "1 b.late", "2 a.fixed", "2 b.fixed", "2 a.update", "2 b.update",
      "2 a.late", "2 b.late"}},
    {"inactive object: only create until it is activated",
     [](Journal& j) {
         auto& o = engine::createObject("a");
         // Must come before the recorder is added; on an active object the add itself would
         // already journal an enable.
         o.setActive(false);
         auto& r = add(o, "a", j);
         auto& trigger = engine::createObject("t");
         add(trigger, "t", j).onUpdate = [&o, &r](Recorder&) {
             // Activation falls in the update walk of frame 2. The enable comes at once, but a has
             // not started yet, so it gets no late call in that frame; its start opens frame 3.
             // From then on it is called ahead of t, since it keeps its place by creation.
             if (engine::Time::frameCount() == 2) o.setActive(true);
             (void)r;
         };
     },
     3,
     {"0 a.create", "0 t.create", "0 t.enable", "1 t.start", "1 t.fixed", "1 t.update", "1 t.late", "2 t.fixed",
      "2 t.update", "2 a.enable", "2 t.late", "3 a.start", "3 a.fixed", "3 t.fixed", "3 a.update", "3 t.update",
      "3 a.late", "3 t.late"}},
    {"inactive parent: the child's components get nothing",
     [](Journal& j) {
         auto& parent = engine::createObject("p");
         // The child's own active flag stays on throughout; the parent's flag alone holds back the
         // enable.
         auto& child = engine::createObject("c", &parent);
         parent.setActive(false);
         add(child, "c", j);
     },
     2,
     {"0 c.create"}},
    {"deactivating the parent disables the child's components; reactivating enables without a second start",
     [](Journal& j) {
         auto& parent = engine::createObject("p");
         auto& child = engine::createObject("c", &parent);
         add(child, "c", j);
         add(engine::createObject("t"), "t", j).onUpdate = [&parent](Recorder&) {
             // By t's update c has already had its own in frame 1, so only its late call is lost.
             // In frame 2 c is enabled after its update turn has passed, yet gets the late call of
             // that same frame, because it was started in frame 1 and needs no second start.
             if (engine::Time::frameCount() == 1) parent.setActive(false);
             if (engine::Time::frameCount() == 2) parent.setActive(true);
         };
     },
     2,
     {"0 c.create", "0 c.enable", "0 t.create", "0 t.enable", "1 c.start", "1 t.start", "1 c.fixed", "1 t.fixed",
      "1 c.update", "1 t.update", "1 c.disable", "1 t.late", "2 t.fixed", "2 t.update", "2 c.enable", "2 c.late",
      "2 t.late"}},
    {"component added during a frame starts on the next frame",
     [](Journal& j) {
         // The frame check keeps the hook from adding another recorder in frame 2. The new one is
         // created and enabled inside a's update, but gets no late call in frame 1, as its start
         // is still to come.
         add(engine::createObject("a"), "a", j).onUpdate = [&j](Recorder& self) {
             if (engine::Time::frameCount() == 1) add(self.sceneObject(), "n", j);
         };
     },
     2,
     {"0 a.create", "0 a.enable", "1 a.start", "1 a.fixed", "1 a.update", "1 n.create", "1 n.enable", "1 a.late",
      "2 n.start", "2 a.fixed", "2 n.fixed", "2 a.update", "2 n.update", "2 a.late", "2 n.late"}},
    {"object destroyed mid-frame gets no more calls, then disable and destroy at the end of the frame",
     [](Journal& j) {
         // The victim object is made first, but its recorder is added after k's, and the walk
         // follows the order of the components. So v's update is still ahead when k destroys it,
         // and must not come.
         auto& victim = engine::createObject("v");
         add(engine::createObject("k"), "k", j).onUpdate = [&victim](Recorder&) {
             if (engine::Time::frameCount() == 1) engine::destroy(&victim);
         };
         add(victim, "v", j);
     },
     2,
     {"0 k.create", "0 k.enable", "0 v.create", "0 v.enable", "1 k.start", "1 v.start", "1 k.fixed", "1 v.fixed",
      "1 k.update", "1 k.late", "1 v.disable", "1 v.destroy", "2 k.fixed", "2 k.update", "2 k.late"}},
    {"a component destroying its own object finishes its call and is freed with its children",
     [](Journal& j) {
         // The child's recorder is added first and so is updated before the parent destroys them
         // both. In the destroy pass the order turns round: the parent's component is disabled and
         // destroyed before the child's.
         auto& self = engine::createObject("s");
         add(engine::createObject("c", &self), "c", j);
         add(self, "s", j).onUpdate = [](Recorder& r) { engine::destroy(&r.sceneObject()); };
     },
     1,
     {"0 c.create", "0 c.enable", "0 s.create", "0 s.enable", "1 c.start", "1 s.start", "1 c.fixed", "1 s.fixed",
      "1 c.update", "1 s.update", "1 s.disable", "1 s.destroy", "1 c.disable", "1 c.destroy"},
     [](Journal&) { EXPECT_EQ(engine::Engine::current().scene().objectCount(), 0u); }},
    {"disabled component: no enable or start until enabled; disabling again stops its updates",
     [](Journal& j) {
         auto& o = engine::createObject("a");
         auto& r = add(o, "a", j);
         // The add has already enabled the component, so this journals "0 a.disable" right after
         // "0 a.enable". No start has run by then, which is why one is still due in frame 2.
         r.setEnabled(false);
         add(engine::createObject("t"), "t", j).onUpdate = [&r](Recorder&) {
             if (engine::Time::frameCount() == 1) r.setEnabled(true);
             // a's update for frame 3 has already run when t switches it off, so the disable
             // stands where its late call would have been.
             if (engine::Time::frameCount() == 3) r.setEnabled(false);
         };
     },
     3,
     {"0 a.create", "0 a.enable", "0 a.disable", "0 t.create", "0 t.enable", "1 t.start",   "1 t.fixed",  "1 t.update",
      "1 a.enable", "1 t.late",   "2 a.start",   "2 a.fixed",  "2 t.fixed",  "2 a.update",  "2 t.update", "2 a.late",
      "2 t.late",   "3 a.fixed",  "3 t.fixed",   "3 a.update", "3 t.update", "3 a.disable", "3 t.late"}},
};

TEST(LifeCycle, CallsComeInTheirFramesInCreationOrder) {
    engine::Log::setEcho(false);
    for (const auto& c : kLifeCases) {
        SCOPED_TRACE(c.name);
        engine::EngineSettings settings;
        settings.storePath = ":memory:";
        settings.fixedStep = 0.02f;
        Journal journal;  // outlives the engine, whose teardown still writes to it
        engine::Engine e(settings);
        // Needs the engine above to exist already, since createObject works on the current engine.
        c.setup(journal);
        for (int i = 0; i < c.frames; ++i) e.frame(0.02f);
        // Compared while the engine is still alive; its teardown would add disable and destroy
        // entries that the expected lists don't hold.
        EXPECT_THAT(journal, ElementsAreArray(c.expected));
        // Calling an empty std::function would throw, and rows without a final check leave it
        // empty.
        if (c.after) c.after(journal);
    }
}

using LifeCycleTest = EngineTest;

TEST_F(LifeCycleTest, PauseAndQuitReachEveryLiveComponentInOrder) {
    auto& a = engine::createObject("a");
    record(a, "a");
    auto& hidden = engine::createObject("h");
    // Inactive from before its recorder is added, so it is neither enabled nor started, and still
    // has to hear of pause and quit.
    hidden.setActive(false);
    record(hidden, "h");
    auto& gone = engine::createObject("g");
    record(gone, "g");
    frames(1);
    engine::destroy(&gone);
    // Carries out the destroy of g, whose entries the clear below drops. It also brings the frame
    // count to 2, the number in the expected entries.
    frames(1);
    journal.clear();
    engine().pause(true);
    engine().pause(false);
    engine().quit();
    engine().quit();  // delivered once
    EXPECT_THAT(journal,
                ElementsAreArray({"2 a.pause", "2 h.pause", "2 a.resume", "2 h.resume", "2 a.quit", "2 h.quit"}));
    // Delivering the quit calls doesn't count as a request; only requestQuit raises this flag.
    EXPECT_FALSE(engine().quitRequested());
    engine().requestQuit();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(LifeCycleTest, EngineTeardownDisablesAndDestroysWhatIsLeft) {
    record(engine::createObject("a"), "a");
    frames(1);
    journal.clear();
    // Called by hand so that the journal can be read afterwards. The test framework calls it once
    // more after the body, so the fixture has to bear a second call.
    TearDown();
    EXPECT_THAT(journal, ElementsAreArray({"1 a.disable", "1 a.destroy"}));
}

TEST_F(LifeCycleTest, ObjectsCreatedDuringAFrameJoinTheNextWalk) {
    int made = 0;
    record(engine::createObject("spawner"), "s").onUpdate = [&](Recorder&) {
        // Many at once, so the walked list would have to grow under the walk.
        for (int i = 0; i < 64; ++i) record(engine::createObject("child"), "c" + std::to_string(made++));
    };
    frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 c0.update"), 0);
    frames(1);
    // The spawner makes another 64 in frame 2, numbered c64 to c127, so c0 and c63 belong to the
    // first batch and are counted once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "2 c0.update"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "2 c63.update"), 1);
}

TEST_F(LifeCycleTest, DestroyingEverythingFromInsideTheWalkIsSafe) {
    std::vector<engine::ObjectRef> refs;
    for (int i = 0; i < 20; ++i) {
        auto& o = engine::createObject("o" + std::to_string(i));
        // Kept as references that are resolved at the time of use, not as plain pointers, since
        // the objects are to go away.
        refs.push_back(o.ref());
        // The list is captured by reference, so the hook planted on o0, when the list held one
        // entry, still sees all 20 when it runs. It destroys its own object along with the others.
        record(o, "o" + std::to_string(i)).onUpdate = [&refs](Recorder&) {
            for (auto& r : refs) engine::destroy(r.get());
        };
    }
    frames(1);
    // o0 finishes the update it is in, while o1, next in turn, is skipped. The destroy calls still
    // come within frame 1, and nothing stays behind in the scene.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 o0.update"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 o1.update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 o19.destroy"), 1);
    EXPECT_EQ(engine().scene().objectCount(), 0u);
    EXPECT_EQ(engine().scene().componentCount(), 0u);
}

// Throws from the one call named by failIn and does nothing in the others. The texts passed to
// fail must match the names in the test's list, because a misspelt one would never throw.
struct Faulty : engine::Component {
    const char* failIn;
    explicit Faulty(const char* where) : failIn(where) {}
    std::string_view typeName() const override { return "Faulty"; }
    void fail(const char* call) const {
        // Compared as a string_view, by content; two const char* would be compared by address.
        if (std::string_view(call) == failIn) throw std::runtime_error(std::string("broken ") + call);
    }
    void onCreate() override { fail("onCreate"); }
    void start() override { fail("start"); }
    void fixedUpdate() override { fail("fixedUpdate"); }
    void update() override { fail("update"); }
    void lateUpdate() override { fail("lateUpdate"); }
    void onQuit() override { fail("onQuit"); }
    void onDestroy() override { fail("onDestroy"); }
};

TEST_F(LifeCycleTest, AThrowingComponentIsLoggedAndTheOthersCarryOn) {
    for (const char* where : {"onCreate", "start", "fixedUpdate", "update", "lateUpdate", "onQuit", "onDestroy"}) {
        SCOPED_TRACE(where);
        // The frame count starts again in each round, so entries left from the round before would
        // be counted twice below.
        journal.clear();
        engine::Log::Capture log;
        auto& o = engine::createObject("bad");
        o.addComponent<Faulty>(where);
        // Sits on the same object, behind the faulty one, so it is reached only if the engine goes
        // on after the throw.
        record(o, "after");
        frames(1);
        engine().pause(true);
        engine().quit();
        // Has to come before the checks, because onDestroy throws only here and the last expected
        // journal entry is written here too.
        TearDown();  // destroys what is left
        // For update the line reads: Faulty on "bad": update threw: broken update.
        EXPECT_TRUE(log.containsError(std::string("Faulty on \"bad\": ") + where + " threw: broken " + where));
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 after.update"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 after.late"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "1 after.destroy"), 1);
        // Gives the next round a new engine, and after the last round leaves one for the fixture's
        // own teardown.
        SetUp();
    }
}

TEST_F(LifeCycleTest, ActiveInHierarchyFollowsTheParents) {
    auto& root = engine::createObject("root");
    auto& mid = engine::createObject("mid", &root);
    auto& leaf = engine::createObject("leaf", &mid);
    auto& r = record(leaf, "leaf");
    mid.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    // The object's own flag is untouched by its parent; only the combined state changes.
    EXPECT_TRUE(leaf.activeSelf());
    EXPECT_FALSE(r.isActiveAndEnabled());
    // Moving it under an active parent brings it back.
    leaf.setParent(&root);
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_TRUE(r.isActiveAndEnabled());
    // No frame has run, so these all carry 0: enable and disable come at once with the change in
    // the hierarchy, not with the next frame.
    EXPECT_THAT(journal, ElementsAreArray({"0 leaf.create", "0 leaf.enable", "0 leaf.disable", "0 leaf.enable"}));
}

TEST_F(LifeCycleTest, FindObjectSkipsInactiveAndDestroyedObjects) {
    auto& a = engine::createObject("a");
    auto& b = engine::createObject("b", &a);
    auto& target = engine::createObject("target", &b);
    EXPECT_EQ(engine::findObject("target"), &target);
    // The path is followed from child to child by name, starting at the direct children of a.
    EXPECT_EQ(a.findChild("b/target"), &target);
    EXPECT_EQ(a.findChild("b/none"), nullptr);
    EXPECT_EQ(a.findChild("target"), nullptr);  // not a direct child
    b.setActive(false);
    // The target's own flag is still on; its parent being inactive is enough to hide it.
    EXPECT_EQ(engine::findObject("target"), nullptr);
    EXPECT_EQ(a.findChild("b/target"), &target);  // child lookup sees inactive ones
    b.setActive(true);
    engine::destroy(&target);
    // No frame has run since the destroy, so a doomed object is hidden from the search before it
    // is actually removed.
    EXPECT_EQ(engine::findObject("target"), nullptr);
}

// Takes a single message and keeps its argument as a string of its own, since the view need not
// outlive the call. Returning false says the message was not for this component, which lets
// sendMessage report that nobody answered.
struct Answer : engine::Component {
    std::string heard;
    bool onMessage(std::string_view method, std::string_view argument) override {
        if (method != "OnReward") return false;
        heard = std::string(argument);
        return true;
    }
};

TEST_F(LifeCycleTest, SendMessageReachesTheComponentsThatAnswer) {
    auto& o = engine::createObject("bridge");
    // A component that doesn't answer stands first, so the message has to travel on past it.
    record(o, "quiet");
    auto& answer = o.addComponent<Answer>();
    EXPECT_TRUE(o.sendMessage("OnReward", "ok:5"));
    EXPECT_EQ(answer.heard, "ok:5");
    EXPECT_FALSE(o.sendMessage("OnUnknown"));
}

TEST_F(LifeCycleTest, PostedMessagesArriveAtTheNextFrameByObjectName) {
    auto& bridge = engine::createObject("AndroidBridge");
    auto& answer = bridge.addComponent<Answer>();
    bridge.setActive(false);  // an answer to a purchase must not be lost on an inactive object
    engine().postMessage("AndroidBridge", "OnReward", "granted");
    engine().postMessage("Nobody", "OnReward", "x");
    engine().postMessage("AndroidBridge", "OnUnknown");
    // Posting only queues the message; nothing may arrive before the next frame.
    EXPECT_EQ(answer.heard, "");
    // Set up after the posts: the errors for the unknown object and the unanswered method are
    // expected at delivery.
    engine::Log::Capture log;
    frames(1);
    EXPECT_EQ(answer.heard, "granted");
    EXPECT_TRUE(log.containsError("\"Nobody\""));
    EXPECT_TRUE(log.containsError("OnUnknown"));
    log.clear();
    frames(1);
    EXPECT_TRUE(log.lines().empty());  // each message once
}

TEST_F(LifeCycleTest, SetParentRefusesLoopsAndKeepsWorldPlacement) {
    auto& a = engine::createObject("a");
    auto& b = engine::createObject("b", &a);
    a.transform().localPosition = {10, 0, 0};
    b.transform().localPosition = {1, 2, 3};
    EXPECT_EQ(b.transform().position(), glm::vec3(11, 2, 3));
    engine::Log::Capture log;
    // Would put a below its own child. The call is refused with a logged error and a stays without
    // a parent.
    a.setParent(&b);
    EXPECT_TRUE(log.containsError("setParent"));
    EXPECT_EQ(a.parent(), nullptr);
    // With true the world position is kept, so the local one takes over (11, 2, 3).
    b.setParent(nullptr, true);
    EXPECT_EQ(b.transform().localPosition, glm::vec3(11, 2, 3));
    // With false the local values are kept instead: 11 under a parent at 10 gives 21.
    b.setParent(&a, false);
    EXPECT_EQ(b.transform().position(), glm::vec3(21, 2, 3));
    // Leaving and coming back must not list the child twice.
    EXPECT_EQ(a.children().size(), 1u);
}

TEST_F(LifeCycleTest, WorldPlacementGoesThroughRotatedAndScaledParents) {
    auto& parent = engine::createObject("parent");
    parent.transform().localPosition = {5, 0, 0};
    parent.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    parent.transform().localScale = {2, 2, 2};
    auto& child = engine::createObject("child", &parent);
    child.transform().localPosition = {1, 0, 0};
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    // Scale comes first, then the turn, then the shift: (1, 0, 0) becomes (2, 0, 0), turned by 90
    // degrees about z (0, 2, 0), and moved by 5 along x (5, 2, 0).
    EXPECT_PRED2(near, child.transform().position(), glm::vec3(5, 2, 0));
    EXPECT_PRED2(near, child.transform().lossyScale(), glm::vec3(2, 2, 2));
    // Takes a world position and has to undo the parent's placement: the local position becomes
    // (0, 2.5, 0), which scaled, turned and moved lands on the origin again.
    child.transform().setPosition({0, 0, 0});
    EXPECT_PRED2(near, child.transform().position(), glm::vec3(0, 0, 0));
    // Leaving the parent keeps the world placement, scale included.
    const glm::vec3 before = child.transform().position();
    const glm::quat turn = child.transform().rotation();
    child.setParent(nullptr);
    EXPECT_PRED2(near, child.transform().localPosition, before);
    // The dot product of two unit quaternions is 1 when they are the same turn with the same sign.
    EXPECT_NEAR(glm::dot(child.transform().localRotation, turn), 1.0f, 1e-5f);
    EXPECT_PRED2(near, child.transform().localScale, glm::vec3(2, 2, 2));
}

// The world values are kept between reads; whatever changes up the chain,
// through a setter, a public field or a new parent, is seen at the next read,
// with the same bits as a chain never read before.
TEST_F(LifeCycleTest, WorldValuesFollowEveryChangeUpTheChain) {
    // Each change gets the chain root, middle, leaf after its world values have been read once, so
    // a kept value that isn't renewed shows up as a difference.
    struct Change {
        const char* what;
        std::function<void(SceneObject& root, SceneObject& middle, SceneObject& leaf)> apply;
    } changes[] = {
        {"the root's position field", [](auto& r, auto&, auto&) { r.transform().localPosition.x += 3.0f; }},
        {"the middle's rotation field",
         [](auto&, auto& m, auto&) { m.transform().localRotation = glm::angleAxis(0.7f, glm::vec3(0, 1, 0)); }},
        {"the root's scale field",
         [](auto& r, auto&, auto&) {
             r.transform().localScale = {1, 3, 1};
         }},
        {"the leaf's world position",
         [](auto&, auto&, auto& l) {
             l.transform().setPosition({4, 5, 6});
         }},
        {"the middle's world rotation",
         [](auto&, auto& m, auto&) { m.transform().setRotation(glm::angleAxis(-1.1f, glm::vec3(1, 0, 0))); }},
        {"the leaf moved to the root, keeping its local values",
         [](auto& r, auto&, auto& l) { l.setParent(&r, false); }},
        {"the middle taken out of the root", [](auto&, auto& m, auto&) { m.setParent(nullptr, false); }},
    };
    for (const auto& change : changes) {
        auto& root = engine::createObject("root");
        auto& middle = engine::createObject("middle", &root);
        auto& leaf = engine::createObject("leaf", &middle);
        root.transform().localPosition = {5, 0, 1};
        root.transform().localRotation = glm::angleAxis(0.4f, glm::normalize(glm::vec3(0, 1, 1)));
        middle.transform().localPosition = {0, 2, 0};
        middle.transform().localScale = {2, 2, 2};
        leaf.transform().localPosition = {1, 0, 3};
        (void)leaf.transform().worldMatrix();  // kept
        (void)leaf.transform().rotation();
        change.apply(root, middle, leaf);
        // A twin chain read for the first time: the same values worked out anew.
        std::vector<SceneObject*> chain;
        // Walks up from the leaf after the change, so it follows the new parents: with the leaf
        // moved to the root it holds only the root. Inserting at the front puts the topmost object
        // first, the order in which the twins must be built.
        for (SceneObject* o = leaf.parent(); o; o = o->parent()) chain.insert(chain.begin(), o);
        std::vector<SceneObject*> twins;
        SceneObject* twinParent = nullptr;
        for (SceneObject* o : chain) {
            auto& copy = engine::createObject("twin", twinParent);
            // Only local values are copied. The twin's world values then come from the same inputs
            // by the same steps, which is what makes equal bits a fair demand.
            copy.transform().localPosition = o->transform().localPosition;
            copy.transform().localRotation = o->transform().localRotation;
            copy.transform().localScale = o->transform().localScale;
            twinParent = &copy;
            twins.push_back(&copy);
        }
        auto& twinLeaf = engine::createObject("twin leaf", twinParent);
        twinLeaf.transform().localPosition = leaf.transform().localPosition;
        twinLeaf.transform().localRotation = leaf.transform().localRotation;
        twinLeaf.transform().localScale = leaf.transform().localScale;
        const glm::mat4 kept = leaf.transform().worldMatrix(), fresh = twinLeaf.transform().worldMatrix();
        const glm::quat keptTurn = leaf.transform().rotation(), freshTurn = twinLeaf.transform().rotation();
        // Compares bytes, which is stricter than ==: it also tells 0.0 from -0.0.
        EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0) << change.what;
        EXPECT_EQ(std::memcmp(&keptTurn, &freshTurn, sizeof keptTurn), 0) << change.what;
        EXPECT_EQ(leaf.transform().position(), twinLeaf.transform().position()) << change.what;
        // Destroying the root alone would not do, since one change takes the middle and the leaf
        // out from under it. In the other rounds some are named here and also lie below a
        // destroyed parent.
        for (SceneObject* o : {&root, &middle, &leaf, &twinLeaf}) engine::destroy(o);
        for (SceneObject* o : twins) engine::destroy(o);
        // Runs the destroy pass, so the next change starts without these objects.
        frames(1);
    }
}

TEST(EngineCurrent, NewestEngineIsCurrentAndTheFacadesNeedOne) {
    engine::Log::setEcho(false);
    // Needs a process with no engine alive, which is why this test doesn't use the fixture.
    EXPECT_FALSE(engine::Engine::exists());
    EXPECT_THROW(engine::Engine::current(), std::logic_error);
    EXPECT_THROW(engine::Time::deltaTime(), std::logic_error);
    EXPECT_THROW(engine::createObject("x"), std::logic_error);
    EXPECT_THROW(engine::KeyValueStore::current(), std::logic_error);
    engine::EngineSettings s;
    s.storePath = ":memory:";
    s.assetsRoot = "/outer";
    engine::Engine outer(s);
    {
        // Reuses the same settings object; the check at the end shows that the outer engine keeps
        // the root it was given.
        s.assetsRoot = "/inner";
        engine::Engine inner(s);
        EXPECT_EQ(&engine::Engine::current(), &inner);
        EXPECT_EQ(engine::Resources::root(), "/inner");
    }
    // The inner engine ended with its block, which makes the outer one current again.
    EXPECT_EQ(&engine::Engine::current(), &outer);
    EXPECT_EQ(engine::Resources::root(), "/outer");
}

TEST(EngineSettingsTest, DefaultsPutTheStoreInTheDataFolderAndUseTheBuiltInAssets) {
    engine::Log::setEcho(false);
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("engine-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::EngineSettings s;
    // The folder doesn't exist yet and the store path is left at its default, so the engine has to
    // create the folder and pick the file itself.
    s.device.persistentDataPath = (dir / "data").string();
    {
        engine::Engine e(s);
        // Stores 0 and later reads with a default of 1, so a lost value can't pass for a stored
        // one.
        engine::KeyValueStore::current().setInt("Music", 0);
#ifdef STATION_TEST_ASSETS
        EXPECT_EQ(engine::Resources::root(), STATION_TEST_ASSETS);
#endif
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "prefs.sqlite"));
    {
        // A second engine, made after the first is gone, can know the value only from the file.
        engine::Engine e(s);
        EXPECT_EQ(engine::KeyValueStore::current().getInt("Music", 1), 0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace enginetest
