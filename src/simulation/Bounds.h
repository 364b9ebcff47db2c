// An axis-aligned box (centre and size), as an agent's collider gives it: the
// queue-spacing test grows two boxes and asks whether they touch.
#pragma once

#include <glm/glm.hpp>

namespace PassengerOrvellan::VirtualNodes {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 min() const { return center - size * 0.5f; }
    glm::vec3 max() const { return center + size * 0.5f; }
    // Grows the size by amount in every dimension (half of it on each side).
    void Expand(float amount) { size += glm::vec3(amount); }
    // Overlap on every axis; boxes that only touch count as overlapping.
    bool Intersects(const Bounds& other) const {
        const glm::vec3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

}  // namespace PassengerOrvellan::VirtualNodes
