/*
 * Answers geometry questions about one box and keeps it in its scene's physics from creation to
 * destruction. Each query asks for the object's world matrix anew, so a moved, turned or scaled
 * object needs no update call. Bounds and corners carry the local box out to the world; the ray
 * cast brings the ray into local space instead, where the box lines up with the axes.
 */
#include "engine/BoxCollider.h"

#include <cmath>

#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

void BoxCollider::onCreate() { sceneObject().scene().physics().add(*this); }
void BoxCollider::onDestroy() { sceneObject().scene().physics().remove(*this); }

Bounds BoxCollider::worldBounds() const {
    const glm::mat4 m = sceneObject().transform().worldMatrix();
    const glm::vec3 c(m * glm::vec4(center, 1.0f));
    // Each world half-extent sums the absolute contributions of the three local axes.
    const glm::vec3 h = size * 0.5f;
    glm::vec3 e(0.0f);
    // A 2 x 2 x 2 box turned 45 degrees about y gets an x half-extent of 0.707 + 0 + 0.707 =
    // 1.414, so its bounds are 2.83 wide.
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(glm::vec3(m[axis])) * std::abs(h[axis]);
    return Bounds(c, e * 2.0f);
}

std::array<glm::vec3, 8> BoxCollider::worldCorners() const {
    const glm::mat4 m = sceneObject().transform().worldMatrix();
    const glm::vec3 h = size * 0.5f;
    std::array<glm::vec3, 8> out{};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the high side on x, y and z: corner 5 is (+x, -y, +z).
        const glm::vec3 local = center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        out[static_cast<std::size_t>(i)] = glm::vec3(m * glm::vec4(local, 1.0f));
    }
    return out;
}

std::optional<RaycastHit> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
    const glm::mat4 m = sceneObject().transform().worldMatrix();
    if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) return std::nullopt;
    const glm::mat4 inverse = glm::inverse(m);
    // In local space the ray keeps its parameter: local point(t) maps to world point(t).
    const glm::vec3 origin(inverse * glm::vec4(ray.origin, 1.0f));
    // Normalising this direction would break the shared parameter, and enter could no longer be
    // used on the world ray.
    const glm::vec3 direction(inverse * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 lo = center - glm::abs(size) * 0.5f;
    const glm::vec3 hi = center + glm::abs(size) * 0.5f;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: the ray either misses or the axis sets no limit.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        float sign = -1.0f;  // entering through the low face: its normal points down the axis
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // The latest entry over the axes is the real one; on a tie the earlier axis keeps the
        // normal.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    // enter < 0: the ray starts inside (or the box lies behind it).
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return std::nullopt;

    RaycastHit hit;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.distance = enter;
    hit.point = ray.point(enter);
    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = enterSign;
    // The inverse transpose keeps the normal square to its face under uneven scale.
    hit.normal = glm::normalize(glm::transpose(glm::mat3(inverse)) * localNormal);
    return hit;
}

}  // namespace engine
