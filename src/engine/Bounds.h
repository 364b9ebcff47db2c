// An axis-aligned box in world space: what a collider covers, as a centre and
// a size. Used for quick overlap tests (queue spacing) and culling.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    Bounds() = default;
    Bounds(const glm::vec3& center, const glm::vec3& size) : center(center), size(size) {}

    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - extents(); }
    glm::vec3 max() const { return center + extents(); }

    // Faces count as inside.
    bool contains(const glm::vec3& p) const {
        const glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Touching boxes intersect.
    bool intersects(const Bounds& o) const {
        const glm::vec3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }

    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

}  // namespace engine
