/*
 * Gives the simulation a narrow way to reach the animator's run flag and to request effects,
 * without depending on the code that draws them.
 */
#include "simulation/AgentAnimation.h"

#include "engine/Animator.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan::VirtualAgents {

namespace {
// One sink for the whole program: setting another replaces it, and null turns effects off.
EffectSink s_effectSink = nullptr;
constexpr std::string_view kTakeOffEffect = "SpaceshipDust";
constexpr std::string_view kRunFlag = "run";
}  // namespace

engine::Animator* FindAnimator(engine::SceneObject& object) { return object.getComponent<engine::Animator>(); }
bool GetRunFlag(const engine::Animator& animator) { return animator.getBool(kRunFlag); }
void SetRunFlag(engine::Animator& animator, bool run) { animator.setBool(kRunFlag, run); }

void SetEffectSink(EffectSink sink) { s_effectSink = sink; }

void ShowTakeOffEffect(engine::SceneObject& vehicle) {
    // Only the vehicle's current position is passed on, not the vehicle.
    if (s_effectSink) s_effectSink(kTakeOffEffect, vehicle.transform().position());
}

}  // namespace PassengerOrvellan::VirtualAgents
