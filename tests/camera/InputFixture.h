// A fresh engine on a 1080 x 1920 portrait screen with an input controller,
// frames that take a fixed real time, and a journal of the gestures raised.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/InputController.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace cameratest {

// The constructor only fills in the settings and SetUp builds the engine from them, so a derived
// fixture can still change them in its own constructor. A derived SetUp has to call this one
// before it creates objects or reads the controller, which is null until then.
class InputTest : public ::testing::Test {
protected:
    // Twenty frames a second; tests work out expected distances from it, so changing it changes
    // their numbers.
    static constexpr float kFrame = 0.05f;

    InputTest() {
        engine::Log::setEcho(false);
        settings.storePath = ":memory:";
        settings.device.screenWidth = 1080;
        settings.device.screenHeight = 1920;
    }
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>(settings);
        controllerObject = &engine::createObject("InputController");
        controller = &controllerObject->addComponent<PassengerOrvellan::InputController>();
    }
    void TearDown() override { engine_.reset(); }

    engine::Engine& engine() { return *engine_; }
    engine::InputState& input() { return engine_->input(); }

    // One frame of kFrame seconds (or `seconds`) in which the front end reports `report`.
    void step(const std::function<void(engine::InputState&)>& report = {}, float seconds = kFrame) {
        // Begins the input frame before the report writes to it, and runs the engine last, so that
        // the engine sees this frame's input.
        input().beginFrame();
        if (report) report(input());
        engine_->frame(seconds);
    }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }

    // Writes "<event> <pointer>" lines: pointer "m0" is mouse button 0, "t3" finger 3.
    void journalGestures() {
        auto name = [](const PassengerOrvellan::PointerActionInfo& p) {
            if (auto* t = dynamic_cast<const PassengerOrvellan::TouchInfo*>(&p))
                return "t" + std::to_string(t->touchId);
            if (auto* m = dynamic_cast<const PassengerOrvellan::MouseButtonInfo*>(&p))
                return "m" + std::to_string(m->mouseButtonId);
            return std::string("?");
        };
        // The returned handler keeps the bare pointer to the event name, not a copy of the text,
        // so only pass string literals or text that outlives the handlers.
        auto note = [this, name](const char* what) {
            return [this, name, what](const PassengerOrvellan::PointerActionInfo& p) {
                journal.push_back(std::string(what) + " " + name(p));
            };
        };
        // All handlers append to one journal, so a test can check the order between different
        // events as well as their number.
        controller->pressed.add(note("pressed"));
        controller->released.add(note("released"));
        controller->tapped.add(note("tapped"));
        controller->startedDrag.add(note("startedDrag"));
        controller->startedHold.add(note("startedHold"));
        controller->pinched.add([this](const PassengerOrvellan::PinchInfo& p) {
            journal.push_back("pinched t" + std::to_string(p.touch1.touchId) + " t" + std::to_string(p.touch2.touchId));
        });
    }

    engine::EngineSettings settings;
    engine::SceneObject* controllerObject = nullptr;
    PassengerOrvellan::InputController* controller = nullptr;
    std::vector<std::string> journal;

private:
    // Null outside SetUp to TearDown, so engine(), input() and step() can be used only between
    // them.
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace cameratest
