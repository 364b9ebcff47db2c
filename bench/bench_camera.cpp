// A frame of the station camera under a player's hands: the input state
// filled as a front end does, the input controller's gestures, the station
// scheme panning or zooming the rig, and the rig easing a perspective camera
// (three floor rays for its bounds every frame). Target: a warm frame
// allocates nothing ("allocs_per_frame", counted by AllocationCounter.h).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "camera/CameraRig.h"
#include "camera/InputController.h"
#include "camera/PassengerOrvellanInputSchemeSwitcher.h"
#include "camera/PassengerOrvellanKeyboardMouseInput.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace {

enum class Hands { OneFingerDrag, TwoFingerPinch, WheelAndKeys };

void BM_CameraFrame(benchmark::State& state) {
    const auto hands = static_cast<Hands>(state.range(0));
    engine::Log::setEcho(false);
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    settings.device.screenWidth = 1080;
    settings.device.screenHeight = 1920;
    engine::Engine engine(settings);

    engine::createObject("InputController").addComponent<PassengerOrvellan::InputController>();
    auto& cameraObject = engine::createObject("Main Camera");
    cameraObject.transform().setPosition({0, 20, -20});
    cameraObject.transform().lookAt({0, 0, 0});
    cameraObject.addComponent<engine::Camera>();
    auto& rig = cameraObject.addComponent<PassengerOrvellan::CameraRig>();
    rig.mapSize = {-200, -200, 400, 400};
    rig.lookDampFactor = rig.movementDampFactor = 0.2f;
    auto& schemes = engine::createObject("InputSchemes");
    schemes.addComponent<PassengerOrvellan::PassengerOrvellanInputSchemeSwitcher>();
    engine::createObject("KeyboardMouse", &schemes)
        .addComponent<PassengerOrvellan::PassengerOrvellanKeyboardMouseInput>()
        .cameraRig = &rig;

    engine::InputState& input = engine.input();
    long frame = 0;
    auto oneFrame = [&] {
        input.beginFrame();
        // Back and forth, so the look point stays inside the map.
        const float swing = (frame / 30) % 2 == 0 ? 12.0f : -12.0f;
        const float y = 900.0f + swing * static_cast<float>(frame % 30);
        switch (hands) {
            case Hands::OneFingerDrag:
                if (frame == 0)
                    input.touchBegan(0, {540, y});
                else
                    input.touchMoved(0, {540, y});
                break;
            case Hands::TwoFingerPinch:
                if (frame == 0) input.touchBegan(1, {300, 900});
                if (frame == 0)
                    input.touchBegan(0, {700, y});
                else
                    input.touchMoved(0, {700, y});
                break;
            case Hands::WheelAndKeys:
                input.setMousePosition({540, y});
                input.addWheel({0, swing > 0 ? 1.0f : -1.0f});
                input.setKey(engine::KeyCode::RightArrow, swing > 0);
                input.setKey(engine::KeyCode::LeftArrow, swing < 0);
                break;
        }
        engine.frame(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 120; ++i) oneFrame();  // warm: everything started, lists at their size

    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) oneFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(rig.lookPosition());
}
BENCHMARK(BM_CameraFrame)
    ->ArgName("hands")
    ->Arg(static_cast<int>(Hands::OneFingerDrag))
    ->Arg(static_cast<int>(Hands::TwoFingerPinch))
    ->Arg(static_cast<int>(Hands::WheelAndKeys))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
