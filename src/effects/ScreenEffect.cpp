#include "effects/ScreenEffect.h"

#include "effects/EffectsManager.h"
#include "engine/Time.h"

namespace PassengerOrvellan {

void ScreenEffect::describe(std::vector<LiveEffect>& out) const {
    if (age < 0.0f) return;
    LiveEffect e;
    e.kind = kind;
    e.plane = LiveEffect::Plane::Interface;
    e.screen = screen;
    e.world = world;
    e.age = age;
    out.push_back(e);
}

void ScreenEffect::onEnable() { EffectsManager::instance().track(this); }

void ScreenEffect::onDisable() {
    if (auto* effects = EffectsManager::existing()) effects->untrack(this);
}

// Interface effects run on the real clock: a paused station still sparkles.
void ScreenEffect::update() { age += engine::Time::unscaledDeltaTime(); }

}  // namespace PassengerOrvellan
