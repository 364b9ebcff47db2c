// The running engine's clock: what Time reads. The Engine advances it once per
// frame; tests may read it directly.
#pragma once

namespace engine {

struct Clock {
    float deltaTime = 0.0f;          // this frame's scaled step
    float unscaledDeltaTime = 0.0f;  // this frame's real step
    double time = 0.0;               // sum of the scaled steps
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    long frameCount = 0;
    int targetFrameRate = -1;  // stored for the front ends; -1 means the platform default
    double fixedAccumulator = 0.0;
    long fixedStepCount = 0;   // fixed steps run since start
    bool inFixedStep = false;  // deltaTime reads the fixed step while fixedUpdate runs
};

}  // namespace engine
