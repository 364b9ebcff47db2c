#include "engine/Shape.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

Colour Colour::scaled(float f) const {
    // Clamped before the cast, as a float outside the byte's range has no defined conversion: 200
    // at 1.5 gives 255, not 300. Fractions are cut off, and alpha is left as it was.
    auto c = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v * f, 0.0f, 255.0f)); };
    return {c(r), c(g), c(b), a};
}

std::optional<Colour> Colour::parse(std::string_view text) {
    // Takes "#rrggbb" or "#rrggbbaa" in either letter case; without the last pair alpha stays 255.
    // The length is tested first, so text[0] is never read from an empty text.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // i stands on the first digit of each pair, 1, 3, 5 and 7, so i / 2 gives bytes 0 to 3. In
    // "#ff8000" the pair "80" becomes 8 * 16 + 0 = 128.
    for (std::size_t i = 1; i < text.size(); i += 2) {
        int value = 0;
        for (char ch : text.substr(i, 2)) {
            const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                       : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        bytes[i / 2] = static_cast<std::uint8_t>(value);
    }
    return Colour{bytes[0], bytes[1], bytes[2], bytes[3]};
}

namespace {

// Needs at least three corners, the first three not in one line, or the normal has no direction.
// Faces share no corners: each appends its own run and stores where it starts and how many it has.
void addFace(ShapeMesh& m, std::initializer_list<glm::vec3> corners, bool top) {
    ShapeFace f;
    f.first = static_cast<std::uint16_t>(m.corners.size());
    f.count = static_cast<std::uint8_t>(corners.size());
    f.top = top;
    m.corners.insert(m.corners.end(), corners);
    // These references are taken after the insert, which may move the vector's storage.
    const glm::vec3& a = m.corners[f.first];
    const glm::vec3& b = m.corners[f.first + 1];
    const glm::vec3& c = m.corners[f.first + 2];
    f.normal = glm::normalize(glm::cross(b - a, c - a));
    m.faces.push_back(f);
}

// The front (+z) end is narrowed about the middle and lowered towards the
// base by the taper; at (1, 1) a plain box.
void buildBox(ShapeMesh& m, glm::vec3 lo, glm::vec3 hi, glm::vec2 taper) {
    // With x from -1 to 1, y from 0 to 2 and a taper of (0.5, 0.5), the front end runs from -0.5
    // to 0.5 and its top lies at 1, while the back keeps its full size.
    const float mid = (lo.x + hi.x) * 0.5f, half = (hi.x - lo.x) * 0.5f * taper.x;
    const float fl = mid - half, fr = mid + half, ft = lo.y + (hi.y - lo.y) * taper.y;
    const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {fr, lo.y, hi.z}, {fl, lo.y, hi.z},
                            {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {fr, ft, hi.z},   {fl, ft, hi.z}};
    addFace(m, {p[4], p[7], p[6], p[5]}, true);   // top
    addFace(m, {p[0], p[1], p[2], p[3]}, false);  // bottom
    addFace(m, {p[0], p[4], p[5], p[1]}, false);  // -z
    addFace(m, {p[2], p[6], p[7], p[3]}, false);  // +z
    addFace(m, {p[3], p[7], p[4], p[0]}, false);  // -x
    addFace(m, {p[1], p[5], p[6], p[2]}, false);  // +x
}

void buildPrism(ShapeMesh& m, glm::vec3 size, glm::vec3 o, int sides) {
    // Fewer than three sides would enclose no area.
    sides = std::clamp(sides, 3, 32);
    const float rx = size.x * 0.5f, rz = size.z * 0.5f;
    auto at = [&](int i, float y) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        // Different x and z sizes give an oval outline. The minus on z makes the corners run
        // counter-clockwise seen from above, which the outward normals of the sides rely on.
        return glm::vec3(o.x + rx * std::cos(a), o.y + y, o.z - rz * std::sin(a));
    };
    for (int i = 0; i < sides; ++i) addFace(m, {at(i, 0), at(i + 1, 0), at(i + 1, size.y), at(i, size.y)}, false);
    // Top and bottom as fans over the centre, so every face stays small and convex.
    const glm::vec3 topCentre(o.x, o.y + size.y, o.z);
    for (int i = 0; i < sides; ++i) addFace(m, {topCentre, at(i, size.y), at(i + 1, size.y)}, true);
}

// The ridge runs along x above the middle of the depth, so the slopes are four-cornered and the
// gables are triangles.
void buildRoof(ShapeMesh& m, glm::vec3 size, glm::vec3 o) {
    const float x0 = o.x - size.x * 0.5f, x1 = o.x + size.x * 0.5f;
    const float z0 = o.z - size.z * 0.5f, z1 = o.z + size.z * 0.5f;
    const float y0 = o.y, y1 = o.y + size.y;
    addFace(m, {{x0, y0, z0}, {x0, y1, o.z}, {x1, y1, o.z}, {x1, y0, z0}}, true);  // -z slope
    addFace(m, {{x1, y0, z1}, {x1, y1, o.z}, {x0, y1, o.z}, {x0, y0, z1}}, true);  // +z slope
    addFace(m, {{x0, y0, z1}, {x0, y1, o.z}, {x0, y0, z0}}, false);                // gable -x
    addFace(m, {{x1, y0, z0}, {x1, y1, o.z}, {x1, y0, z1}}, false);                // gable +x
}

void buildPatch(ShapeMesh& m, glm::vec3 size, glm::vec3 o) {
    const float x0 = o.x - size.x * 0.5f, x1 = o.x + size.x * 0.5f;
    const float z0 = o.z - size.z * 0.5f, z1 = o.z + size.z * 0.5f;
    addFace(m, {{x0, o.y, z0}, {x0, o.y, z1}, {x1, o.y, z1}, {x1, o.y, z0}}, true);
}

}  // namespace

const std::vector<Shape*>& Shape::all() { return Engine::current().scene().shapes(); }

// The scene calls onEnable and onDisable in turns, so a shape is listed at
// most once. A passenger's shapes go on and off as it joins and leaves the
// pool: the list is searched from its newest end, and what follows the shape
// moves up by one, keeping the order the painter draws in.
void Shape::onEnable() { sceneObject().scene().shapes().push_back(this); }

void Shape::onDisable() {
    auto& list = sceneObject().scene().shapes();
    const auto it = std::find(list.rbegin(), list.rend(), this);
    if (it != list.rend()) list.erase(std::next(it).base());
}

const ShapeMesh& Shape::mesh() const {
    const Key key{kind, size, offset, sides, taper};
    // The returned reference is to mesh_ itself, so a later call after a changed field rewrites
    // what an earlier caller still holds.
    if (key == built_) return mesh_;
    built_ = key;
    mesh_.corners.clear();
    mesh_.faces.clear();
    switch (kind) {
        case ShapeKind::Box: {
            // No half height, so the box stands on its offset: size (2, 3, 4) at the origin spans
            // (-1, 0, -2) to (1, 3, 2).
            const glm::vec3 half(size.x * 0.5f, 0, size.z * 0.5f);
            // A taper is kept above nothing: a face must keep an area for its normal.
            const glm::vec2 taper = glm::clamp(this->taper, glm::vec2(0.05f), glm::vec2(1.0f));
            buildBox(mesh_, offset - half, offset + half + glm::vec3(0, size.y, 0), taper);
            break;
        }
        case ShapeKind::Prism:
            buildPrism(mesh_, size, offset, sides);
            break;
        case ShapeKind::Roof:
            buildRoof(mesh_, size, offset);
            break;
        case ShapeKind::Patch:
            buildPatch(mesh_, size, offset);
            break;
        case ShapeKind::Ball:
        case ShapeKind::Ring:
            // These two kinds have one corner and no faces, so code that walks faces finds nothing
            // for them.
            mesh_.corners.push_back(offset);  // drawn facing the camera around its centre
            break;
    }
    return mesh_;
}

}  // namespace engine
