#include "simulation/AgentAnimation.h"

#include "engine/SceneObject.h"

namespace PassengerOrvellan::VirtualAgents {

namespace {
EffectSink s_effectSink = nullptr;
constexpr std::string_view kTakeOffEffect = "SpaceshipDust";
}  // namespace

engine::Animator* FindAnimator(engine::SceneObject&) { return nullptr; }
bool GetRunFlag(const engine::Animator&) { return false; }
void SetRunFlag(engine::Animator&, bool) {}

void SetEffectSink(EffectSink sink) { s_effectSink = sink; }

void ShowTakeOffEffect(engine::SceneObject& vehicle) {
    if (s_effectSink) s_effectSink(kTakeOffEffect, vehicle.transform().position());
}

}  // namespace PassengerOrvellan::VirtualAgents
