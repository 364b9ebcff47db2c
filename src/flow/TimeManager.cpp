/*
 * Turns a stack of time scale requests into the engine's time scale, once per update. Events push,
 * pop or clear requests or change the normal scale; update() takes its target from the top request
 * and hands the result to ApplyTimeScale, which writes to the engine. start() captures the step
 * sizes that later scales multiply.
 */
#include "flow/TimeManager.h"

#include <algorithm>

#include "engine/Time.h"

namespace PassengerOrvellan {

void TimeManager::start() {
    TargetTimeScale = NormalTimescale;
    _timeScaleProperties = {};
    _initialFixedDeltaTime = engine::Time::fixedDeltaTime();
    _initialMaximumDeltaTime = engine::Time::maximumDeltaTime();
}

void TimeManager::onEnable() {
    Core::Utilities::EventRegister::EventStartListening<TimeScaleEvent>(this);
    Core::Utilities::EventRegister::EventStartListening<FreezeFrameEvent>(this);
}

void TimeManager::onDisable() {
    Core::Utilities::EventRegister::EventStopListening<TimeScaleEvent>(this);
    Core::Utilities::EventRegister::EventStopListening<FreezeFrameEvent>(this);
}

void TimeManager::update() {
    const float unscaled = engine::Time::unscaledDeltaTime();
    if (!_timeScaleProperties.empty()) {
        _currentProperty = _timeScaleProperties.top();
        TargetTimeScale = _currentProperty.TimeScale;
        LerpTimescale = _currentProperty.Lerp;
        LerpSpeed = _currentProperty.LerpSpeed;
        _currentProperty.Duration -= unscaled;
        // The request was copied out above, so the shortened duration has to be stored back or it
        // would never run out.
        _timeScaleProperties.top() = _currentProperty;
        // Only the top request ages; those beneath keep their remaining time until they are
        // uncovered. An expired one still sets the scale for this frame, as its target was read
        // before the pop.
        if (_currentProperty.Duration <= 0.0f && !_currentProperty.Infinite) Unfreeze();
    } else {
        TargetTimeScale = NormalTimescale;
    }

    if (LerpTimescale) {
        const float current = engine::Time::timeScale();
        // The clamp stops a long frame from overshooting: at speed 5, a 0.1 s frame covers half
        // the distance, while 0.3 s would give 1.5 and is cut to 1.
        const float t = std::clamp(unscaled * LerpSpeed, 0.0f, 1.0f);
        ApplyTimeScale(current + (TargetTimeScale - current) * t);
    } else {
        ApplyTimeScale(TargetTimeScale);
    }
}

void TimeManager::SetTimeScale(float newTimeScale) {
    _timeScaleProperties = {};
    ApplyTimeScale(newTimeScale);
}

void TimeManager::SetTimeScale(const TimeScaleProperties& properties) { _timeScaleProperties.push(properties); }

void TimeManager::ResetTimeScale() { SetTimeScale(NormalTimescale); }

// Drops the newest request only; with none left it applies the normal scale at once instead of
// waiting for update().
void TimeManager::Unfreeze() {
    if (!_timeScaleProperties.empty())
        _timeScaleProperties.pop();
    else
        ResetTimeScale();
}

void TimeManager::SetNormalTimeScale(float newNormalTimeScale) { NormalTimescale = newNormalTimeScale; }

void TimeManager::ApplyTimeScale(float newValue) {
    engine::Time::setTimeScale(newValue);
    // At scale 0 no step passes at all; the engine keeps its last positive steps.
    if (newValue > 0.0f) {
        // Multiplying the steps captured in start() keeps changes from compounding and the step
        // rate per real second constant: 0.02 at scale 0.5 becomes 0.01.
        engine::Time::setFixedDeltaTime(_initialFixedDeltaTime * newValue);
        engine::Time::setMaximumDeltaTime(_initialMaximumDeltaTime * newValue);
    }
    CurrentTimeScale = engine::Time::timeScale();
}

void TimeManager::OnEvent(const TimeScaleEvent& e) {
    switch (e.method) {
        case TimeScaleMethods::Set:
            SetNormalTimeScale(e.timeScale);
            break;
        case TimeScaleMethods::For:
            SetTimeScale(TimeScaleProperties{e.timeScale, e.duration, e.lerp, e.lerpSpeed, e.infinite});
            break;
        case TimeScaleMethods::Reset:
            ResetTimeScale();
            break;
        case TimeScaleMethods::Unfreeze:
            Unfreeze();
            break;
    }
}

void TimeManager::OnEvent(const FreezeFrameEvent& e) {
    _frozenTimeLeft = e.duration;
    // The duration is counted in unscaled time, so the freeze can end although the game's own time
    // stands still.
    SetTimeScale(TimeScaleProperties{0.0f, e.duration, false, 0.0f, false});
}

}  // namespace PassengerOrvellan
