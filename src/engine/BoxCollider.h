// A box collider: a box in its object's local space (centre and size, under
// the object's position, rotation and scale, parents included) that ray casts
// hit. The component's enabled flag switches it; colliders on inactive objects
// are skipped.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/RaycastHit.h"

namespace engine {

class BoxCollider final : public Cloneable<BoxCollider> {
public:
    BoxCollider() = default;
    BoxCollider(const glm::vec3& center, const glm::vec3& size) : center(center), size(size) {}
    // A copy (instantiate) joins the physics list on its own creation.
    BoxCollider(const BoxCollider& other) : Cloneable(other), center(other.center), size(other.size) {}
    BoxCollider& operator=(const BoxCollider&) = delete;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // The axis-aligned world box around the collider as it stands.
    Bounds worldBounds() const;
    // The eight world corners of the (possibly turned) box.
    std::array<glm::vec3, 8> worldCorners() const;

    // Where the ray enters this box within maxDistance. A ray that starts
    // inside the box, or a box squashed flat by a zero scale, is not hit.
    // Ignores the enabled and active flags (Physics checks those).
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const;

    std::string_view typeName() const override { return "BoxCollider"; }
    unsigned framePhases() const override { return 0; }  // asked by ray casts, no work a frame
    void onCreate() override;
    void onDestroy() override;

private:
    friend class Physics;
    std::size_t physicsIndex_ = 0;  // position in the scene's collider list
    bool registered_ = false;
};

}  // namespace engine
