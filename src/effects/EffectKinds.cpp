/*
 * Looks names up by exact spelling; an unknown one gives an empty optional.
 */
#include "effects/EffectKinds.h"

#include <algorithm>

namespace PassengerOrvellan {
namespace {
template <class Enum, std::size_t N>
std::optional<Enum> find(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    // The index becomes the enum value, so each name array must keep its enum's order: "Happy" at
    // 2 is ParticleName::Happy.
    return static_cast<Enum>(it - names.begin());
}
}  // namespace

std::optional<ParticleName> ParticleNameOf(std::string_view name) { return find<ParticleName>(kParticleNames, name); }
std::optional<AudioName> AudioNameOf(std::string_view name) { return find<AudioName>(kAudioNames, name); }

}  // namespace PassengerOrvellan
