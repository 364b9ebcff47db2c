// An infinite plane (unit normal and the signed distance of the origin along
// it), with the ray intersection the camera rig uses to find the floor point
// under a screen point.
#pragma once

#include <cmath>
#include <glm/glm.hpp>

#include "engine/Ray.h"

namespace engine {

struct Plane {
    Plane() = default;
    // The plane through a point with that normal (normalised here).
    Plane(const glm::vec3& normal, const glm::vec3& point)
        : normal(glm::normalize(normal)), distance(-glm::dot(glm::normalize(normal), point)) {}

    // Signed distance of a point: positive on the side the normal points to.
    float distanceTo(const glm::vec3& point) const { return glm::dot(normal, point) + distance; }

    // True when the ray meets the plane ahead of its origin; enter is the
    // distance along the ray. A ray parallel to the plane or pointing away
    // from it misses (enter is then 0).
    bool raycast(const Ray& ray, float& enter) const {
        const float along = glm::dot(ray.direction, normal);
        const float from = -distanceTo(ray.origin);
        enter = 0.0f;
        if (std::abs(along) < 1e-7f) return false;
        const float t = from / along;
        if (t < 0.0f) return false;
        enter = t;
        return true;
    }

    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

}  // namespace engine
