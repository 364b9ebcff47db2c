// What the logic agents ask of the presentation: the animation controller's
// "run" flag and the take-off effect of landing vehicles.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace PassengerOrvellan::VirtualAgents {

// The object's animation controller, or null.
engine::Animator* FindAnimator(engine::SceneObject& object);
bool GetRunFlag(const engine::Animator& animator);
void SetRunFlag(engine::Animator& animator, bool run);

// Shows the named one-shot effect at a position; the effects manager installs
// it, and without one effects are not shown.
using EffectSink = void (*)(std::string_view effect, const glm::vec3& position);
void SetEffectSink(EffectSink sink);
// "SpaceshipDust" at the vehicle.
void ShowTakeOffEffect(engine::SceneObject& vehicle);

}  // namespace PassengerOrvellan::VirtualAgents
