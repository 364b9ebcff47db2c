// A pooled copy of a particle effect: its kind, its age and (for a mood face)
// its picture, for the front end to draw.
#pragma once

#include <string>

#include "effects/EffectKinds.h"
#include "effects/LiveEffect.h"
#include "engine/Component.h"

namespace PassengerOrvellan {

class ParticleEffect : public engine::Cloneable<ParticleEffect>, public LiveEffectSource {
public:
    ParticleName kind = ParticleName::MoneyBlast;
    float age = 0.0f;
    std::string picture;

    // Starts again as a fresh effect (a copy taken from its pool).
    void Restart(const std::string& face) {
        age = 0.0f;
        picture = face;
    }

    void describe(std::vector<LiveEffect>& out) const override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    std::string_view typeName() const override { return "ParticleEffect"; }
};

}  // namespace PassengerOrvellan
