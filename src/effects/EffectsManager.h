// The run's effects: pooled particle effects at scene objects (spawned only
// when their target is on screen), the money text rising over a money burst,
// the award burst flying to the top bar, the tap sparkle and the wave behind
// a changed value; and the list of what is live, which the front end draws.
//
// Until a table is configured (ConfigureEffects, done as the station scene
// loads) no particle effect has a spawner and spawning one does nothing; the
// interface's effects (bursts, sparkles, waves) need no table.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "effects/EffectKinds.h"
#include "effects/EffectsTable.h"
#include "effects/LiveEffect.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "ui/Geometry.h"

namespace engine {
class AudioSource;
}

namespace PassengerOrvellan {

class AwardBar;

class EffectsManager {
public:
    // The run's effects manager, made on first use; it ends with the run.
    static EffectsManager& instance();
    // The run's manager if one was made, else null (nothing is made).
    static EffectsManager* existing();

    // Seconds a value waits before its wave may play again, and the divisor of
    // that wait while an upgrade button is held.
    float ShowPorpertyEFInterval = 0.5f;
    int maxEFNum = 3;
    // The tap sparkle's plane: the points p with n . p = -floorDis, n the interface camera's forward axis.
    float floorDis = -20.0f;
    // Where the last particle effect was spawned.
    glm::vec3 spawnPosition{0.0f};

    // Takes the table's spawners (the first of each kind is used) and makes
    // their templates. Needs a running engine.
    void Configure(const EffectsTable& table);
    bool configured() const { return configured_; }
    const ParticleSpawner* spawnerOf(ParticleName name) const;

    // A copy of the kind's effect at the parent (plus the spawner's offset),
    // named "PE_<kind>", following the parent when isFlow, back to its pool
    // after the spawner's lifetime; a money burst raises the green "+money"
    // over it. Nothing at all when the parent is off screen (margin 0.1) or
    // the kind has no spawner. The copy, or null.
    engine::SceneObject* SpawnParticleEffect(engine::SceneObject& parent, ParticleName name, bool isFlow,
                                             const std::string& money = "0", bool isExpression = false,
                                             const std::string& picName = "");
    engine::SceneObject* SpawnParticleExpressionEffect(engine::SceneObject& parent, ParticleName name,
                                                       const std::string& angryName);

    // Eight coins or diamonds fly to the top bar, whose counter waits for
    // them, and the award sound plays. The burst's object.
    engine::SceneObject* SpawnBoomAward(BoomAwardType type);

    // The sparkle at the pointer, on the interface camera's plane.
    void ShowClickButtonEF_K();
    // Three waves at a point of the interface (pixels).
    void ShowPorpertyIconWaveEF_K(ui::Vec2 position);

    // Is the point on the main camera's screen with this margin (a fraction
    // of the view on both axes)? Never a point behind the camera. height is
    // not used: the same margin applies to both axes.
    static bool IsInView(const glm::vec3& worldPos, float width, float height);

    // The top bar the bursts fly to; null: none.
    void setAwardBar(AwardBar* bar) { bar_ = bar; }
    AwardBar* awardBar() const { return bar_; }

    // What is live now, in the order the effects were spawned.
    std::vector<LiveEffect> LiveEffects() const;
    void track(const LiveEffectSource* source);
    void untrack(const LiveEffectSource* source);

    // The effects' own random source, apart from the game's shared one, so
    // effects never change what the station does.
    engine::Random& random() { return random_; }

private:
    // The effects' objects: the templates, the world text canvas and the top
    // effect canvas; made again after a scene change removed them.
    engine::SceneObject& root();
    engine::SceneObject* topCanvas();

    bool configured_ = false;
    std::map<ParticleName, ParticleSpawner> spawnersDic;
    std::map<ParticleName, engine::ObjectRef> templates_;
    engine::ObjectRef textTemplate_;
    engine::ObjectRef root_, gameWorldCanvas_, topEffectCanvas_;
    AwardBar* bar_ = nullptr;
    std::vector<const LiveEffectSource*> live_;
    engine::Random random_{0xEFFEC75u};
    bool warnedNoUiCamera_ = false;
};

// Reads the shipped table under the assets root into the run's effects
// manager and audio manager; throws EffectsError naming what is wrong.
// The audio manager plays the music of the source given (null: none).
void ConfigureEffects(const std::string& assetsRoot, engine::AudioSource* music = nullptr);

}  // namespace PassengerOrvellan
