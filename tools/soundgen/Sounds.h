// The station's sounds, as the generator makes them: the one-shot effects the
// game plays by name and the looping station music, each a WAV file's bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace station::tools::sound {

// (file name under assets/sounds/, WAV bytes), in a fixed order.
std::vector<std::pair<std::string, std::string>> StationSounds();

// The music's length in seconds (it loops without a seam).
double MusicSeconds();

}  // namespace station::tools::sound
