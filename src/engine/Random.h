// One seedable random source with our own range functions, so a seeded headless
// run is the same on every machine (the standard distributions are not).
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EEDu);

    void seed(std::uint64_t seed);
    std::uint32_t nextU32();
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int range(int min, int maxExclusive);
    // Uniform float in [min, maxInclusive].
    float range(float min, float maxInclusive);
    // Uniform float in [0, 1).
    float value01();

    // The engine's shared source (seeded by the front ends).
    static Random& shared();

private:
    std::uint64_t s_[4];
};

}  // namespace engine
