// Splits a simple polygon (the outline of an area, on the ground plane x/z)
// into triangles by ear clipping. Either winding works; a polygon with fewer
// than three points, or a degenerate one, gives no triangles.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace PassengerOrvellan::MeshCreator {

class Triangulator {
public:
    explicit Triangulator(std::vector<glm::vec2> points) : m_points(std::move(points)) {}

    // Indices into the points, three per triangle.
    std::vector<int> Triangulate() const;
    // Signed area: positive for counter-clockwise points.
    float Area() const;

private:
    bool Snip(int u, int v, int w, int n, const std::vector<int>& order) const;
    static bool InsideTriangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& p);

    std::vector<glm::vec2> m_points;
};

}  // namespace PassengerOrvellan::MeshCreator
