/*
 * Triangulates the outline given by an object's children and draws random points from it. Creation
 * fills an empty meshObject through CreateMesh; GetRandomPoint then picks a triangle by area and a
 * point inside it. The triangles are kept in local space, so a later move, turn or scaling of the
 * object carries the area along.
 */
#include "simulation/AreaMeshCreator.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "simulation/Triangulator.h"
#include "util/IListExtensions.h"

namespace PassengerOrvellan::MeshCreator {

Triangle::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) : a(a), b(b), c(c) {
    const float x = glm::distance(a, b), y = glm::distance(b, c), z = glm::distance(c, a);
    const float s = (x + y + z) * 0.5f;
    // Heron's formula: sides 3, 4 and 5 give s = 6, q = 36 and area 6. Rounding can push q below 0
    // for a sliver, which then counts as no area.
    const float q = s * (s - x) * (s - y) * (s - z);
    area = q > 0.0f ? std::sqrt(q) : 0.0f;
}

void AreaMeshCreator::onCreate() {
    if (meshObject.triangles.empty() && outSidePointsParent) CreateMesh();
}

std::vector<glm::vec3> AreaMeshCreator::GetPoints() const {
    std::vector<glm::vec3> points;
    if (const auto* parent = outSidePointsParent.get())
        for (const auto* child : parent->children()) points.push_back(child->transform().position());
    return points;
}

void AreaMeshCreator::ForcePointsFlat() {
    if (auto* parent = outSidePointsParent.get())
        for (auto* child : parent->children()) child->transform().localPosition.y = 0.0f;
}

engine::SceneObject& AreaMeshCreator::pointsCenter() {
    if (auto* parent = outSidePointsParent.get()) return *parent;
    auto& made = engine::createObject("pointsCenter", &sceneObject());
    outSidePointsParent = &made;
    return made;
}

void AreaMeshCreator::CreateMesh() {
    meshObject = {};
    const glm::mat4 toLocal = glm::inverse(sceneObject().transform().worldMatrix());
    std::vector<glm::vec3> local;
    std::vector<glm::vec2> flat;
    for (const auto& p : GetPoints()) {
        local.push_back(glm::vec3(toLocal * glm::vec4(p, 1.0f)));
        // Only x and z shape the triangles; the heights stay in the corners and so in the drawn
        // points.
        flat.emplace_back(local.back().x, local.back().z);
    }
    const auto indices = Triangulator(flat).Triangulate();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        meshObject.Add(Triangle(local[static_cast<std::size_t>(indices[i])],
                                local[static_cast<std::size_t>(indices[i + 1])],
                                local[static_cast<std::size_t>(indices[i + 2])]));
    // Written as a negation so that NaN fails too. The emptied mesh makes GetRandomPoint fall back
    // to the object's position.
    if (!(meshObject.completeArea > 0.0f)) {
        meshObject = {};
        engine::Log::error("AreaMeshCreator: the outline of " + sceneObject().name() + " (" +
                           std::to_string(local.size()) + " points) encloses no area");
    }
}

glm::vec3 AreaMeshCreator::GetRandomPoint() const {
    const auto& transform = sceneObject().transform();
    if (meshObject.triangles.empty()) return transform.position();
    const Triangle& t = Core::Extensions::IListExtensions::WeightedSelection(
        meshObject.triangles, meshObject.completeArea, [](const Triangle& tri) { return tri.area; });
    auto& random = engine::Random::shared();
    float u = random.range(0.0f, 1.0f);
    float v = random.range(0.0f, 1.0f);
    // Folds the unit square onto the triangle: u 0.8 and v 0.7 become 0.2 and 0.3, leaving 0.5 for
    // c. Unfolded, c's weight would be -0.5 and the point would lie outside.
    if (u + v >= 1.0f) {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    const glm::vec3 local = u * t.a + v * t.b + (1.0f - u - v) * t.c;
    return glm::vec3(transform.worldMatrix() * glm::vec4(local, 1.0f));
}

}  // namespace PassengerOrvellan::MeshCreator
