/*
 * Cuts a polygon into triangles by repeatedly removing a corner whose triangle holds no other
 * remaining point. Triangulate puts the point indices in counter-clockwise order using the sign of
 * Area, then lets Snip judge successive corners. Snip and InsideTriangle rely on that order, as
 * they read a positive cross product as a left turn.
 */
#include "simulation/Triangulator.h"

namespace PassengerOrvellan::MeshCreator {

namespace {
constexpr float kEpsilon = 1e-7f;
float cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

float Triangulator::Area() const {
    const int n = static_cast<int>(m_points.size());
    float a = 0.0f;
    // p trails q and starts at the last point, so the closing edge is counted. A unit square sums
    // to 2 and gives 1.
    for (int p = n - 1, q = 0; q < n; p = q++) a += m_points[p].x * m_points[q].y - m_points[q].x * m_points[p].y;
    return a * 0.5f;
}

bool Triangulator::InsideTriangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& p) {
    // Points on an edge count as inside, so a touching point blocks the cut.
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// u, v and w are positions in order, not point indices.
bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& order) const {
    const glm::vec2& a = m_points[order[u]];
    const glm::vec2& b = m_points[order[v]];
    const glm::vec2& c = m_points[order[w]];
    if (cross(a, b, c) < kEpsilon) return false;  // reflex or flat corner: not an ear
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(a, b, c, m_points[order[p]])) return false;
    }
    return true;
}

std::vector<int> Triangulator::Triangulate() const {
    std::vector<int> indices;
    const int n = static_cast<int>(m_points.size());
    if (n < 3) return indices;
    // Walk the points counter-clockwise.
    std::vector<int> order(n);
    const bool ccw = Area() > 0.0f;
    for (int i = 0; i < n; ++i) order[i] = ccw ? i : n - 1 - i;

    int remaining = n;
    int guard = 2 * remaining;  // no ear found in a full round: not a simple polygon
    for (int v = remaining - 1; remaining > 2;) {
        // Triangles already cut are dropped too, so the result is complete or empty.
        if (guard-- <= 0) return {};
        // Erasing the last position leaves v equal to remaining, hence the wrap to 0.
        int u = v;
        if (remaining <= u) u = 0;
        v = u + 1;
        if (remaining <= v) v = 0;
        int w = v + 1;
        if (remaining <= w) w = 0;
        if (!Snip(u, v, w, remaining, order)) continue;
        indices.push_back(order[u]);
        indices.push_back(order[v]);
        indices.push_back(order[w]);
        order.erase(order.begin() + v);
        --remaining;
        guard = 2 * remaining;
    }
    return indices;
}

}  // namespace PassengerOrvellan::MeshCreator
