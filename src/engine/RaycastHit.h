// One hit of a ray cast against a box collider.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class BoxCollider;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0.0f;   // along the ray, world units
    glm::vec3 point{0.0f};   // world
    glm::vec3 normal{0.0f};  // world, unit, of the face the ray entered
};

}  // namespace engine
