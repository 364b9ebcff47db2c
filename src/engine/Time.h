// Time as the game reads it: scaled and unscaled frame time, game time, real
// time since start, the time scale, the fixed step and the longest step.
// The values belong to the running Engine (see Engine.h).
#pragma once

namespace engine {

class Time {
public:
    static float deltaTime();          // scaled frame time (capped by maximumDeltaTime x scale)
    static float unscaledDeltaTime();  // real frame time
    static double time();              // game time: sum of scaled frame times
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float step);
    static long frameCount();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
};

}  // namespace engine
