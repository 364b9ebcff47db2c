// The effects table (assets/effects/Effects.json): one spawner per kind of
// particle effect, in order (a second spawner of a kind is never used), and
// the clip of every named sound.
//
//   {"ParticleSpawners": [{"name": "MoneyBlast", "offset": [0, 1.5, 0], "lifetime": 2.0}, ...],
//    "AudioRes": [{"name": "Tap", "clip": "Tap"}, ...]}
//
// A damaged table is a load error (EffectsError) naming the file and what is
// wrong: an unknown kind or sound, a kind the game spawns or a sound it plays
// that the table lacks, a field of the wrong type.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "effects/EffectKinds.h"

namespace PassengerOrvellan {

class EffectsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ParticleSpawner {
    ParticleName name = ParticleName::MoneyBlast;
    glm::vec3 offset{0.0f};  // added to the target's position
    float lifetime = 0.0f;   // seconds before the copy goes back to its pool; 0: never by time
};

struct AudioRes {
    AudioName name = AudioName::Tap;
    std::string clip;  // the sound file's name, without its folder and ".wav"
};

struct EffectsTable {
    std::vector<ParticleSpawner> spawners;  // in the file's order, duplicates kept
    std::vector<AudioRes> audio;
};

// Reads and checks the table text; source names it in errors.
EffectsTable ParseEffectsTable(std::string_view text, const std::string& source);
// Reads and checks the file.
EffectsTable LoadEffectsTable(const std::filesystem::path& file);
// The shipped table under the assets root.
std::filesystem::path EffectsTablePath(const std::filesystem::path& assetsRoot);

}  // namespace PassengerOrvellan
