// The triangles of a node's area in the area's local coordinates, with their
// summed area: random points are drawn from them, weighted by area.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace PassengerOrvellan::MeshCreator {

struct Triangle {
    glm::vec3 a{0.0f}, b{0.0f}, c{0.0f};
    float area = 0.0f;

    Triangle() = default;
    // The area by Heron's formula from the three side lengths.
    Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
};

struct MeshObject {
    std::vector<Triangle> triangles;
    float completeArea = 0.0f;

    void Add(const Triangle& triangle) {
        triangles.push_back(triangle);
        completeArea += triangle.area;
    }
};

}  // namespace PassengerOrvellan::MeshCreator
