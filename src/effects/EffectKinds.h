// The names of the effects and sounds the game asks for.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace PassengerOrvellan {

// The kinds of pooled particle effect.
enum class ParticleName {
    BlastRainbow = 0,
    Angry = 1,
    Happy = 2,
    MoneyBlast = 3,
    ExplosionWhite = 4,
    SpaceshipDust = 5
};

// What an award burst throws at the top bar.
enum class BoomAwardType { Money = 0, Diamond = 1 };

// The game's named one-shot sounds.
enum class AudioName { LvUp = 0, Build = 1, CourierCarComing = 2, Tap = 3, GetAward = 4, Purchase = 5 };

inline constexpr std::array<std::string_view, 6> kParticleNames{"BlastRainbow", "Angry",          "Happy",
                                                                "MoneyBlast",   "ExplosionWhite", "SpaceshipDust"};
inline constexpr std::array<std::string_view, 6> kAudioNames{"LvUp", "Build",    "CourierCarComing",
                                                             "Tap",  "GetAward", "Purchase"};

inline std::string_view NameOf(ParticleName n) { return kParticleNames[static_cast<std::size_t>(n)]; }
inline std::string_view NameOf(AudioName n) { return kAudioNames[static_cast<std::size_t>(n)]; }

std::optional<ParticleName> ParticleNameOf(std::string_view name);
std::optional<AudioName> AudioNameOf(std::string_view name);

// The kinds the game's callers spawn (money at counters and machines, dust
// behind spaceships, the flash of a revealed building, the crowd's faces):
// each must have a spawner.
inline constexpr std::array<ParticleName, 5> kUsedParticles{ParticleName::MoneyBlast, ParticleName::SpaceshipDust,
                                                            ParticleName::ExplosionWhite, ParticleName::Angry,
                                                            ParticleName::Happy};

}  // namespace PassengerOrvellan
