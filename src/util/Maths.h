// Small numeric helpers. RoundToDecimal is the one the station's rules use
// (agents' remaining distances); the rest are general conveniences.
#pragma once

#include <cmath>
#include <glm/fwd.hpp>

namespace Core::Utilities {

class Maths {
public:
    // The integer nearest to value x 10 x n (halves to the even neighbour),
    // divided by 10 x n: n = 2 gives the nearest multiple of 0.05. n = 0 would
    // divide by zero and gives the nearest integer instead.
    // Inline: every agent asks it on every logic tick.
    static float RoundToDecimal(float value, int n) {
        // std::nearbyint rounds halves to even in the default rounding mode.
        if (n == 0) return std::nearbyint(value);
        const float factor = 10.0f * static_cast<float>(n);
        return std::nearbyint(value * factor) / factor;
    }

    // True when percent >= a uniform integer from 0 to 99 (engine's shared source).
    static bool Chance(int percent);
    // Moves current toward target by at most maxDelta, never past it.
    static float Approach(float current, float target, float maxDelta);
    // Maps value from [fromMin, fromMax] to [toMin, toMax] (not clamped); an
    // empty source range gives toMin.
    static float Remap(float value, float fromMin, float fromMax, float toMin, float toMax);
    // An angle in degrees brought into (-360, 360) and clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // The multiple of step nearest to value (halves to even); step 0 returns value.
    static float RoundToClosest(float value, float step);
    // Unit vector on the XY plane at the angle in degrees (0 along +X, counter-clockwise).
    static glm::vec2 DirectionFromAngle(float degrees);
    // Degrees of a direction on the XY plane, in [0, 360).
    static float AngleFromDirection(const glm::vec2& direction);
    // point rotated about pivot by rotation.
    static glm::vec3 RotateAroundPivot(const glm::vec3& point, const glm::vec3& pivot, const glm::quat& rotation);
};

}  // namespace Core::Utilities
