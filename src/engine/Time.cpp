/*
 * Answers every time query from the Clock of the engine that is current at the moment of the call,
 * so nothing is cached here and a change of engine shows at once. The setters write to that same
 * Clock. Those for the scale and the two steps check their value first: a bad one is logged and
 * the old value stays in force.
 */
#include "engine/Time.h"

#include <cmath>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
Clock& clock() { return Engine::current().clock(); }

bool validStep(float step, const char* what) {
    if (std::isfinite(step) && step > 0.0f) return true;
    Log::error(std::string("Time: ignored ") + what + " " + std::to_string(step) + " (must be a positive number)");
    return false;
}
}  // namespace

// Code run inside a fixed step gets the fixed step's length, so the same call is right in both
// kinds of update.
float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
double Time::time() { return clock().time; }
double Time::realtimeSinceStartup() { return clock().realtimeSinceStartup; }
float Time::timeScale() { return clock().timeScale; }

void Time::setTimeScale(float scale) {
    // Zero passes here, unlike in validStep, because a scale of 0 is how the game is paused.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::error("Time: ignored time scale " + std::to_string(scale) + " (must be 0 or more)");
        return;
    }
    clock().timeScale = scale;
}

float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
void Time::setFixedDeltaTime(float step) {
    if (validStep(step, "fixed step")) clock().fixedDeltaTime = step;
}
float Time::maximumDeltaTime() { return clock().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float step) {
    if (validStep(step, "maximum step")) clock().maximumDeltaTime = step;
}
long Time::frameCount() { return clock().frameCount; }
int Time::targetFrameRate() { return clock().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { clock().targetFrameRate = fps; }

}  // namespace engine
