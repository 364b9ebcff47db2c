/*
 * Keeps an unordered list of colliders and tests a ray against each usable one in turn. Each
 * collider stores its own position in the list, which add() and remove() must keep in step with
 * the vector.
 */
#include "engine/Physics.h"

#include <algorithm>

#include "engine/BoxCollider.h"
#include "engine/SceneObject.h"

namespace engine {

void Physics::add(BoxCollider& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    collider.physicsIndex_ = colliders_.size();
    colliders_.push_back(&collider);
}

void Physics::remove(BoxCollider& collider) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    // The last collider fills the gap, so removal needs no search: taking B from [A, B, C] leaves
    // [A, C] with C's index now 1.
    const std::size_t at = collider.physicsIndex_;
    BoxCollider* last = colliders_.back();
    colliders_[at] = last;
    last->physicsIndex_ = at;
    colliders_.pop_back();
}

void Physics::raycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance) const {
    hits.clear();
    // Turns away a zero direction; a unit direction passes.
    if (glm::length(ray.direction) < 0.5f) return;
    for (BoxCollider* c : colliders_) {
        const SceneObject& o = c->sceneObject();
        if (!c->enabled() || !o.activeInHierarchy() || o.destroyed()) continue;
        if (auto hit = c->raycast(ray, maxDistance)) hits.push_back(*hit);
    }
    // Equal distances keep list order, and raycast() below keeps the first of equals, so its
    // result matches the first entry here.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance) const {
    std::vector<RaycastHit> hits;
    raycastAll(ray, hits, maxDistance);
    return hits;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance) const {
    std::optional<RaycastHit> best;
    if (glm::length(ray.direction) < 0.5f) return best;
    for (BoxCollider* c : colliders_) {
        const SceneObject& o = c->sceneObject();
        if (!c->enabled() || !o.activeInHierarchy() || o.destroyed()) continue;
        if (auto hit = c->raycast(ray, maxDistance); hit && (!best || hit->distance < best->distance)) best = hit;
    }
    return best;
}

}  // namespace engine
