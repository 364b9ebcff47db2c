// Owner of the engine's time scale: requests stack, the newest rules until it
// runs out (in real time) or is unfrozen, then the one beneath, then the
// normal scale. Requests arrive through TimeScaleEvent and FreezeFrameEvent.
#pragma once

#include <stack>

#include "engine/Component.h"
#include "flow/TimeScaleEvents.h"
#include "util/EventManager.h"

namespace PassengerOrvellan {

struct TimeScaleProperties {
    float TimeScale = 1.0f;
    float Duration = 0.0f;  // seconds of real time
    bool Lerp = false;
    float LerpSpeed = 0.0f;
    bool Infinite = false;
};

class TimeManager : public engine::Cloneable<TimeManager>,
                    public Core::Utilities::EventListener<TimeScaleEvent>,
                    public Core::Utilities::EventListener<FreezeFrameEvent> {
public:
    float NormalTimescale = 1.0f;
    float CurrentTimeScale = 1.0f;
    float TargetTimeScale = 1.0f;
    bool LerpTimescale = true;
    float LerpSpeed = 5.0f;  // scene setting

    void SetTimeScale(float newTimeScale);
    void SetTimeScale(const TimeScaleProperties& properties);
    void ResetTimeScale();
    void Unfreeze();
    void SetNormalTimeScale(float newNormalTimeScale);
    void ApplyTimeScale(float newValue);

    std::size_t pendingRequests() const { return _timeScaleProperties.size(); }
    float frozenTimeLeft() const { return _frozenTimeLeft; }

    std::string_view typeName() const override { return "TimeManager"; }
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void OnEvent(const TimeScaleEvent& event) override;
    void OnEvent(const FreezeFrameEvent& event) override;

private:
    std::stack<TimeScaleProperties> _timeScaleProperties;
    float _frozenTimeLeft = -1.0f;
    TimeScaleProperties _currentProperty;
    float _initialFixedDeltaTime = 0.02f;
    float _initialMaximumDeltaTime = 0.3333333f;
};

}  // namespace PassengerOrvellan
