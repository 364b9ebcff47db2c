// A fresh engine per test (in-memory store, echo muted) and a component that
// writes every engine call it receives into a shared journal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace enginetest {

using Journal = std::vector<std::string>;

// Journal lines read "<frame> <id>.<call>", the frame being Time::frameCount().
struct Recorder : engine::Cloneable<Recorder> {
    Recorder(std::string id, Journal* journal) : id(std::move(id)), journal(journal) {}
    std::string id;
    // Not owned: the journal has to outlive this recorder, because note() still writes through the
    // pointer when disable and destroy calls arrive.
    Journal* journal;
    std::function<void(Recorder&)> onUpdate;  // runs inside update()

    void note(const char* call) const {
        // For example, recorder "a" updated while the frame count is 3 adds "3 a.update".
        journal->push_back(std::to_string(engine::Time::frameCount()) + " " + id + "." + call);
    }
    std::string_view typeName() const override { return "Recorder"; }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override {
        note("update");
        // Noted first, so anything the callback causes to be journalled comes after this
        // recorder's own update line.
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("late"); }
    void onPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onQuit() override { note("quit"); }
    void onDestroy() override { note("destroy"); }
};

class EngineTest : public ::testing::Test {
protected:
    // Settings are filled here rather than in SetUp(), so a derived fixture can still change them
    // before EngineTest::SetUp() builds the engine from them.
    EngineTest() {
        engine::Log::setEcho(false);
        settings.storePath = ":memory:";
        settings.fixedStep = 0.02f;
    }
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(settings); }
    void TearDown() override { engine_.reset(); }

    engine::Engine& engine() { return *engine_; }
    // Advances n frames of equal length; the default matches fixedStep.
    void frames(int n, float seconds = 0.02f) {
        for (int i = 0; i < n; ++i) engine_->frame(seconds);
    }
    Recorder& record(engine::SceneObject& o, std::string id) {
        return o.addComponent<Recorder>(std::move(id), &journal);
    }

    engine::EngineSettings settings;
    Journal journal;

private:
    // Declared after journal, so it is destroyed first and recorders can still write while the
    // engine goes down.
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace enginetest
