// Animators: boolean parameters, states and the transitions between them,
// from code and from a scene file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Animator.h"
#include "engine/SceneError.h"
#include "engine/SceneLoader.h"

namespace enginetest {
namespace {

using ::testing::HasSubstr;

// A vehicle's controller: it runs when "run" is set, stops when it is cleared,
// and breaks down from any state when "broken" is set.
class AnimatorTest : public EngineTest {
protected:
    // Parameters and states come before the transitions that name them, because addTransition
    // refuses names it does not know. Both parameters start false, so the controller rests in
    // "Idle" until a test sets one.
    void SetUp() override {
        EngineTest::SetUp();
        animator = &engine::createObject("Rocket").addComponent<engine::Animator>();
        animator->addParameter("run");
        animator->addParameter("broken");
        animator->addState("Idle");
        animator->addState("Run");
        animator->addState("Broken");
        // Asking for "broken" to be false keeps this transition from competing with the one from
        // any state when both parameters are set.
        animator->addTransition("Idle", "Run", {{"run", true}, {"broken", false}});
        animator->addTransition("Run", "Idle", {{"run", false}});
        animator->addTransition(engine::Animator::kAnyState, "Broken", {{"broken", true}});
        animator->addTransition("Broken", "Idle", {{"broken", false}});
    }
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StatesFollowTheParametersOneTransitionPerFrame) {
    struct Step {
        const char* set;  // parameter set before the frame, "" for none
        bool value;
        const char* state;  // after the frame
    };
    // The rows form one run, not separate cases: each starts from the state and parameters the row
    // before it left behind, so inserting or moving a row changes what the later ones should
    // expect.
    const Step steps[] = {
        {"", false, "Idle"},         // the first state is the entry
        {"run", true, "Run"},        // Idle -> Run
        {"", false, "Run"},          // stays while "run" holds
        {"broken", true, "Broken"},  // from any state
        {"", false, "Broken"},       // the any-state transition does not re-enter Broken
        {"broken", false, "Idle"},   // Broken -> Idle; "run" still holds but that waits a frame
        {"", false, "Run"},         {"run", false, "Idle"},
    };
    int frame = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(frame++);
        // The first character of "" is the terminating zero, so such a row sets nothing and its
        // value is ignored.
        if (*s.set) animator->setBool(s.set, s.value);
        frames(1);
        EXPECT_EQ(animator->currentState(), s.state);
        EXPECT_TRUE(animator->isInState(s.state));
    }
}

TEST_F(AnimatorTest, ConditionsNeedEveryParameter) {
    animator->setBool("run", true);
    animator->setBool("broken", true);
    animator->play("Idle");
    frames(1);
    EXPECT_EQ(animator->currentState(), "Broken") << "Idle -> Run needs broken false; only any -> Broken holds";
    // Taking a transition does not use up the parameters it looked at; "run" is still set.
    EXPECT_TRUE(animator->getBool("run"));
}

TEST_F(AnimatorTest, UnknownNamesAreSaidOnceAndChangeNothing) {
    engine::Log::Capture log;
    animator->setBool("fly", true);
    animator->setBool("fly", false);
    EXPECT_FALSE(animator->getBool("fly"));
    EXPECT_FALSE(animator->getBool("swim"));
    // Four calls but two lines: "fly" is used three times and "swim" once. Setting and reading
    // share the same record of names already reported.
    ASSERT_EQ(log.lines().size(), 2u) << "one line per unknown name";
    EXPECT_TRUE(log.containsError("Animator on \"Rocket\": there is no parameter \"fly\""));
    EXPECT_TRUE(log.containsError("there is no parameter \"swim\""));
    // Setting an unknown name does not create it as a side effect.
    EXPECT_FALSE(animator->hasParameter("fly"));

    animator->play("Orbit");
    EXPECT_TRUE(log.containsError("there is no state \"Orbit\""));
    EXPECT_EQ(animator->currentState(), "Idle");

    // The refusals are told by the return value: an unknown target state, an unknown parameter in
    // a condition, then a state and a parameter that already exist.
    EXPECT_FALSE(animator->addTransition("Idle", "Orbit", {}));
    EXPECT_FALSE(animator->addTransition("Idle", "Run", {{"fly", true}}));
    EXPECT_FALSE(animator->addState("Run"));
    EXPECT_FALSE(animator->addParameter("run"));
    frames(1);
    EXPECT_EQ(animator->currentState(), "Idle") << "the refused transitions were not added";
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsState) {
    animator->setEnabled(false);
    // A disabled animator still stores parameters; only its transitions wait. The value set here
    // takes effect on the first frame after it is enabled again.
    animator->setBool("run", true);
    frames(2);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->setEnabled(true);
    frames(1);
    EXPECT_EQ(animator->currentState(), "Run");
}

TEST_F(AnimatorTest, AnEmptyControllerHasNoState) {
    auto& empty = engine::createObject("empty").addComponent<engine::Animator>();
    frames(1);
    EXPECT_EQ(empty.currentState(), "");
    // The empty string stands for "no state" and does not count as a state one can be in, although
    // currentState() returns it.
    EXPECT_FALSE(empty.isInState(""));
}

TEST_F(AnimatorTest, ReadsAControllerFromASceneFile) {
    // In "when" a leading "!" asks for the parameter to be false, and "*" as "from" means any
    // state. "run" has no value and starts false. The entry is deliberately not the first state
    // listed, so the two can be told apart.
    const auto roots = engine().scenes().loadText(R"({"objects": [{"name": "Bus", "components": [
        {"kind": "Animator", "parameters": [{"name": "run"}, {"name": "open", "value": true}],
         "states": ["Parked", "Driving"], "entry": "Driving",
         "transitions": [{"from": "Parked", "to": "Driving", "when": ["run", "!open"]},
                         {"from": "*", "to": "Parked", "when": ["!run"]}]}]}]})",
                                                  "bus.json");
    auto* a = roots[0]->getComponent<engine::Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentState(), "Driving");
    EXPECT_TRUE(a->getBool("open"));
    // "run" is false, so the any-state transition fires on the first frame.
    frames(1);
    EXPECT_EQ(a->currentState(), "Parked");
    a->setBool("run", true);
    // "run" alone is not enough: "!open" fails until the parameter is cleared below.
    frames(1);
    EXPECT_EQ(a->currentState(), "Parked") << "the door is open";
    a->setBool("open", false);
    frames(1);
    EXPECT_EQ(a->currentState(), "Driving");
}

TEST_F(AnimatorTest, RefusesControllersThatNameWhatIsNotThere) {
    struct Case {
        const char* why;
        const char* fields;
        // Expected place of the error as a path into the JSON with indices from 0: "states/1" is
        // the second "A", the duplicate and not the first. A missing name is reported at the place
        // where it should stand.
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {"a state twice", R"("states": ["A", "A"])", "/objects/0/components/0/states/1", "already"},
        {"a parameter twice", R"("parameters": [{"name": "p"}, {"name": "p"}])",
         "/objects/0/components/0/parameters/1/name", "already"},
        {"a parameter without a name", R"("parameters": [{"value": true}])",
         "/objects/0/components/0/parameters/0/name", "needs a name"},
        {"a transition to nowhere", R"("states": ["A"], "transitions": [{"from": "A", "to": "B"}])",
         "/objects/0/components/0/transitions/0/to", "no state \"B\""},
        {"a condition on nothing", R"("states": ["A"], "transitions": [{"from": "*", "to": "A", "when": ["!p"]}])",
         "/objects/0/components/0/transitions/0/when/0", "no parameter \"p\""},
        {"an unknown entry", R"("states": ["A"], "entry": "B")", "/objects/0/components/0/entry", "no state \"B\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Wraps the fields in a scene with one object and one component, which is why each path
        // begins with /objects/0/components/0.
        const std::string text =
            std::string(R"({"objects": [{"name": "X", "components": [{"kind": "Animator", )") + c.fields + "}]}]}";
        try {
            engine().scenes().loadText(text, "x.json");
            ADD_FAILURE() << "loaded";
        } catch (const engine::SceneError& e) {
            EXPECT_EQ(e.objectPath(), "X");
            EXPECT_EQ(e.place(), c.field);
            EXPECT_THAT(e.problem(), HasSubstr(c.problem));
        }
    }
}

}  // namespace
}  // namespace enginetest
