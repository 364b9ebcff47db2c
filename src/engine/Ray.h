// A ray: an origin and a unit direction, in world space unless said otherwise.
// Rays come from cameras (through screen points) and go to the physics casts.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    Ray() = default;
    // The direction is normalised; a zero direction stays zero (the ray hits nothing).
    Ray(const glm::vec3& origin, const glm::vec3& direction)
        : origin(origin), direction(glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0.0f)) {}

    glm::vec3 point(float distance) const { return origin + direction * distance; }

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
