// xoshiro256** seeded through splitmix64, with range functions of our own so
// that a seed gives the same numbers with every compiler and library.
#include "engine/Random.h"

#include <algorithm>

namespace engine {

namespace {
// Advances x through the reference, so repeated calls give a sequence from one seed.
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Steps the four-word state in place; a state of all zeros would stay zero for good.
std::uint64_t next64(std::uint64_t (&s)[4]) {
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}
}  // namespace

Random::Random(std::uint64_t seed) { this->seed(seed); }

// Four successive x values differ and the mixing maps different inputs to different outputs, so at
// most one word can be zero.
void Random::seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& word : s_) word = splitmix64(x);
}

std::uint32_t Random::nextU32() { return static_cast<std::uint32_t>(next64(s_) >> 32); }

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Subtracting in 64 bits avoids int overflow; range(-2, 3) gives span 5.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: exactly uniform over [0, span).
    std::uint64_t m = static_cast<std::uint64_t>(nextU32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span. For span 5 it is 1, so only low == 0 is drawn again. Testing low
        // < span first usually spares the division.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(nextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::range(float min, float maxInclusive) {
    // 24 random bits over [0, 2^24 - 1] so both ends can come out.
    constexpr float kTop = static_cast<float>((1u << 24) - 1u);
    const float u = static_cast<float>(next64(s_) >> 40) / kTop;
    const float v = min + (maxInclusive - min) * u;
    // Guards against rounding past an end, and accepts min above maxInclusive.
    return std::clamp(v, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

// The largest result is (2^24 - 1) / 2^24, so 1 never comes out.
float Random::value01() { return static_cast<float>(next64(s_) >> 40) * (1.0f / static_cast<float>(1u << 24)); }

// All callers draw from one sequence, so an extra draw anywhere shifts the numbers the others get.
Random& Random::shared() {
    static Random source;
    return source;
}

}  // namespace engine
