// The order of one frame and the front end's backends: the input source fills
// the input state first, the renderer sees the frame after its destroys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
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
