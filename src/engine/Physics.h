// Ray casts against the box colliders of a scene. Every BoxCollider joins its
// scene's list when created and leaves it when destroyed; a cast considers
// those that are enabled on active, not destroyed objects.
//
// Usage: engine::Engine::current().scene().physics().raycastAll(ray).
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Ray.h"
#include "engine/RaycastHit.h"

namespace engine {

class BoxCollider;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Every collider the ray enters within maxDistance, nearest first.
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity) const;
    // The same into a list the caller keeps (cleared first), so a warm cast allocates nothing.
    void raycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = kInfinity) const;
    // The nearest hit.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity) const;

    std::size_t colliderCount() const { return colliders_.size(); }

private:
    friend class BoxCollider;
    void add(BoxCollider& collider);
    void remove(BoxCollider& collider);
    std::vector<BoxCollider*> colliders_;
};

}  // namespace engine
