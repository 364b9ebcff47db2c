/*
 * Keeps a particle effect on the manager's list while it is enabled and ages it by the engine's
 * frame time.
 */
#include "effects/ParticleEffect.h"

#include "effects/EffectsManager.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace PassengerOrvellan {

void ParticleEffect::describe(std::vector<LiveEffect>& out) const {
    LiveEffect e;
    e.kind = NameOf(kind);
    e.plane = LiveEffect::Plane::World;
    e.world = sceneObject().transform().position();
    e.age = age;
    // A view of this component's own string, good only until that string changes or the component
    // goes.
    e.picture = picture;
    out.push_back(e);
}

void ParticleEffect::onEnable() { EffectsManager::instance().track(this); }

void ParticleEffect::onDisable() {
    if (auto* effects = EffectsManager::existing()) effects->untrack(this);
}

void ParticleEffect::update() { age += engine::Time::deltaTime(); }

}  // namespace PassengerOrvellan
