// The order of one frame and the front end's backends: the input source fills
// the input state first, the renderer sees the frame after its destroys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputSource.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace {

using Journal = std::vector<std::string>;

struct ScriptedInput final : engine::InputSource {
    explicit ScriptedInput(Journal* j) : journal(j) {}
    Journal* journal;
    void poll(engine::InputState& state) override {
        journal->push_back("input");
        state.setKey(engine::KeyCode::Space, true);
    }
};

struct Picture final : engine::Renderer {
    explicit Picture(Journal* j) : journal(j) {}
    Journal* journal;
    void present(const engine::Scene& scene) override {
        journal->push_back(scene.find("doomed") ? "present (doomed still there)" : "present");
    }
};

engine::Routine noteEachFrame(Journal* journal) {
    for (;;) {
        journal->push_back("routine");
        co_await engine::nextFrame();
    }
}

struct Phases final : engine::Component {
    explicit Phases(Journal* j) : journal(j) {}
    Journal* journal;
    void fixedUpdate() override { journal->push_back("fixed"); }
    void update() override {
        const bool space = engine::Engine::current().input().key(engine::KeyCode::Space);
        journal->push_back(space ? "update (space held)" : "update");
        if (auto* doomed = engine::Engine::current().scene().find("doomed")) engine::destroy(doomed);
    }
    void lateUpdate() override { journal->push_back("late"); }
};

struct Doomed final : engine::Component {
    explicit Doomed(Journal* j) : journal(j) {}
    Journal* journal;
    void onDestroy() override { journal->push_back("destroy"); }
};

}  // namespace

TEST(FramePhases, InputFixedUpdateRoutinesLateDestroysPresent) {
    engine::Log::setEcho(false);
    Journal journal;
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    settings.fixedStep = 0.02f;
    settings.inputSource = std::make_shared<ScriptedInput>(&journal);
    settings.renderer = std::make_shared<Picture>(&journal);
    engine::Engine engine(settings);
    auto& phases = engine::createObject("phases").addComponent<Phases>(&journal);
    engine::createObject("doomed").addComponent<Doomed>(&journal);
    phases.startRoutine(noteEachFrame(&journal));  // runs to its first wait at once
    journal.clear();

    engine.frame(0.02f);
    EXPECT_EQ(journal, (Journal{"input", "fixed", "update (space held)", "routine", "late", "destroy", "present"}));

    journal.clear();
    engine.frame(0.0f);  // no fixed step fits; everything else runs
    EXPECT_EQ(journal, (Journal{"input", "update (space held)", "routine", "late", "present"}));
}

// Without backends (a headless run) the frame runs the same phases and leaves
// the input state as the front end set it.
TEST(FramePhases, WithoutAnInputSourceTheStateIsLeftAsSet) {
    engine::Log::setEcho(false);
    Journal journal;
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    engine::Engine engine(settings);
    auto& phases = engine::createObject("phases").addComponent<Phases>(&journal);
    phases.startRoutine(noteEachFrame(&journal));
    journal.clear();
    engine.input().setKey(engine::KeyCode::Space, true);
    engine.frame(0.02f);
    EXPECT_EQ(journal, (Journal{"fixed", "update (space held)", "routine", "late"}));
}

namespace {

// Asks for some walks only, and notes the calls it gets.
struct Picky final : engine::Component {
    Picky(std::string id, unsigned phases, Journal* j) : id(std::move(id)), phases(phases), journal(j) {}
    std::string id;
    unsigned phases;
    Journal* journal;
    unsigned framePhases() const override { return phases; }
    void fixedUpdate() override { journal->push_back(id + ".fixed"); }
    void update() override { journal->push_back(id + ".update"); }
    void lateUpdate() override { journal->push_back(id + ".late"); }
};

}  // namespace

// A component is walked only in the phases it asks for, in creation order
// among the others of the walk, and leaves every walk when destroyed.
TEST(FramePhases, EachWalkHoldsOnlyThoseThatAskForIt) {
    engine::Log::setEcho(false);
    Journal journal;
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    settings.fixedStep = 0.02f;
    engine::Engine engine(settings);
    namespace fp = engine::framephase;
    engine::createObject("a").addComponent<Picky>("all", fp::kAll, &journal);
    engine::createObject("b").addComponent<Picky>("none", 0u, &journal);
    auto& late = engine::createObject("c");
    late.addComponent<Picky>("late", fp::kLateUpdate, &journal);
    engine::createObject("d").addComponent<Picky>("fixed+update", fp::kFixedUpdate | fp::kUpdate, &journal);

    engine.frame(0.02f);
    EXPECT_EQ(journal, (Journal{"all.fixed", "fixed+update.fixed", "all.update", "fixed+update.update", "all.late",
                                "late.late"}));

    journal.clear();
    engine::destroy(&late);
    engine.frame(0.02f);  // the destroy pass ran at the end of the last frame's walks
    engine.frame(0.02f);
    const Journal oneFrame{"all.fixed", "fixed+update.fixed", "all.update", "fixed+update.update", "all.late"};
    Journal twoFrames = oneFrame;
    twoFrames.insert(twoFrames.end(), oneFrame.begin(), oneFrame.end());
    EXPECT_EQ(journal, twoFrames);
}

namespace {

// In its update, switches the components it is given on or off.
struct Switcher final : engine::Component {
    explicit Switcher(Journal* j) : journal(j) {}
    Journal* journal;
    std::vector<std::pair<engine::Component*, bool>> switches;
    unsigned framePhases() const override { return engine::framephase::kUpdate; }
    void update() override {
        journal->push_back("switcher.update");
        for (auto [c, on] : switches) c->setEnabled(on);
        switches.clear();
    }
};

}  // namespace

// The walks list only the components that run, yet call them as a walk over
// every component would: in the order they joined, one switched on during a
// walk there if its turn is still ahead, one switched off there not at all,
// and one switched off and on again keeps its place.
TEST(FramePhases, ComponentsSwitchedDuringAWalkKeepTheirTurnInIt) {
    engine::Log::setEcho(false);
    Journal journal;
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    engine::Engine engine(settings);
    namespace fp = engine::framephase;
    auto& early = engine::createObject("a").addComponent<Picky>("early", fp::kUpdate, &journal);
    auto& switcher = engine::createObject("s").addComponent<Switcher>(&journal);
    auto& later = engine::createObject("b").addComponent<Picky>("later", fp::kUpdate, &journal);
    auto& last = engine::createObject("c").addComponent<Picky>("last", fp::kUpdate, &journal);
    engine.frame(0.02f);
    early.setEnabled(false);
    later.setEnabled(false);
    engine.frame(0.02f);  // both leave the walk's list

    struct Case {
        const char* what;
        std::vector<std::pair<engine::Component*, bool>> switches;
        Journal thatFrame, nextFrame;
    };
    const Case cases[] = {
        {"on during the walk: the later one is called in it, the earlier from the next",
         {{&early, true}, {&later, true}},
         {"switcher.update", "later.update", "last.update"},
         {"early.update", "switcher.update", "later.update", "last.update"}},
        {"off during the walk: the one ahead is not called",
         {{&last, false}},
         {"early.update", "switcher.update", "later.update"},
         {"early.update", "switcher.update", "later.update"}},
        {"off and on again in the same walk: called in its turn",
         {{&later, false}, {&later, true}, {&last, true}},
         {"early.update", "switcher.update", "later.update", "last.update"},
         {"early.update", "switcher.update", "later.update", "last.update"}},
    };
    for (const auto& c : cases) {
        switcher.switches = c.switches;
        journal.clear();
        engine.frame(0.02f);
        EXPECT_EQ(journal, c.thatFrame) << c.what;
        journal.clear();
        engine.frame(0.02f);
        EXPECT_EQ(journal, c.nextFrame) << c.what;
    }
}

namespace {

// Override one call each and leave the others to the base.
struct OnlyUpdate : engine::Component {
    explicit OnlyUpdate(Journal* j) : journal(j) {}
    Journal* journal;
    void update() override { journal->push_back("update-only.update"); }
};
struct OnlyLateBelowAnother final : OnlyUpdate {
    using OnlyUpdate::OnlyUpdate;
    void update() override {}
    void lateUpdate() override { journal->push_back("late-only.late"); }
};

}  // namespace

// A component that leaves a call to the base leaves that walk after its first
// call there, and keeps every call it has, in its turn, also after it was
// switched off and on again (a pooled passenger) and after another component
// left a walk during it.
TEST(FramePhases, ACallLeftToTheBaseCostsItsWalkAndKeepsTheOthers) {
    engine::Log::setEcho(false);
    Journal journal;
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    settings.fixedStep = 0.02f;
    engine::Engine engine(settings);
    auto& update = engine::createObject("a").addComponent<OnlyUpdate>(&journal);
    engine::createObject("b").addComponent<Picky>("all", engine::framephase::kAll, &journal);
    auto& late = engine::createObject("c").addComponent<OnlyLateBelowAnother>(&journal);
    const Journal frame{"all.fixed", "update-only.update", "all.update", "all.late", "late-only.late"};
    for (int i = 0; i < 3; ++i) {
        journal.clear();
        engine.frame(0.02f);
        EXPECT_EQ(journal, frame) << "frame " << i;
    }
    update.sceneObject().setActive(false);
    late.setEnabled(false);
    journal.clear();
    engine.frame(0.02f);
    EXPECT_EQ(journal, (Journal{"all.fixed", "all.update", "all.late"}));
    update.sceneObject().setActive(true);
    late.setEnabled(true);
    for (int i = 0; i < 2; ++i) {
        journal.clear();
        engine.frame(0.02f);
        EXPECT_EQ(journal, frame) << "after switching on, frame " << i;
    }
}
