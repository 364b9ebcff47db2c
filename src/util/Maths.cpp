/*
 * Stateless helpers for numbers, angles in degrees and rotation; only Chance touches shared state,
 * by drawing from the common random source.
 */
#include "util/Maths.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Random.h"

namespace Core::Utilities {

bool Maths::Chance(int percent) { return percent >= engine::Random::shared().range(0, 100); }

// Stops at the target: 9 towards 10 by 3 gives 10, not 12.
float Maths::Approach(float current, float target, float maxDelta) {
    if (current < target) return std::min(current + maxDelta, target);
    return std::max(current - maxDelta, target);
}

float Maths::Remap(float value, float fromMin, float fromMax, float toMin, float toMax) {
    // An empty source range would divide by zero. Values outside the range are extrapolated, not
    // clamped.
    if (fromMax == fromMin) return toMin;
    return toMin + (value - fromMin) * (toMax - toMin) / (fromMax - fromMin);
}

float Maths::ClampAngle(float angle, float min, float max) {
    // fmod keeps the sign, so -370 becomes -10, not 350.
    angle = std::fmod(angle, 360.0f);
    return std::clamp(angle, std::min(min, max), std::max(min, max));
}

float Maths::RoundToClosest(float value, float step) {
    if (step == 0.0f) return value;
    return std::nearbyint(value / step) * step;
}

glm::vec2 Maths::DirectionFromAngle(float degrees) {
    const float r = glm::radians(degrees);
    return {std::cos(r), std::sin(r)};
}

float Maths::AngleFromDirection(const glm::vec2& direction) {
    float degrees = glm::degrees(std::atan2(direction.y, direction.x));
    if (degrees < 0.0f) degrees += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which would leave [0, 360).
    return degrees >= 360.0f ? 0.0f : degrees;
}

glm::vec3 Maths::RotateAroundPivot(const glm::vec3& point, const glm::vec3& pivot, const glm::quat& rotation) {
    return pivot + rotation * (point - pivot);
}

}  // namespace Core::Utilities
