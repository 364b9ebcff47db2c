// What a scene object looks like: a small solid of flat faces (a box, which
// may taper towards its front, a prism, a gabled roof), a round ball, a flat
// patch on the floor, or a ring that faces the camera, with its colours. The engine keeps no pictures of its own; a
// front end draws every enabled shape through the main camera (the desktop game's painter), and the headless runner
// draws nothing.
//
// Solids stand on their local y = 0 plane (offset moves them), so a hall of
// size (20, 6, 12) is 6 high from the floor up. The mesh is built in local
// space on first use and again only when the shape's fields change.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct Colour {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    static constexpr Colour rgb(std::uint32_t hex, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                static_cast<std::uint8_t>(hex), alpha};
    }
    Colour scaled(float f) const;
    // "#RRGGBB" or "#RRGGBBAA"; nothing for any other text.
    static std::optional<Colour> parse(std::string_view text);
    bool operator==(const Colour&) const = default;
};

enum class ShapeKind : std::uint8_t {
    Box,    // size.x by size.y (height) by size.z; its front (+z) end may be narrower and lower (taper)
    Prism,  // an upright prism of `sides` sides inscribed in the size's ellipse (a cylinder, a pillar)
    Roof,   // a gabled roof: the ridge runs along x at height size.y
    Ball,   // a round ball of diameter size.x, its centre at offset (heads, lamps)
    Patch,  // a flat rectangle on the floor, size.x by size.z (paving, roads, bays, lane marks)
    Ring,   // a ring of outer diameter size.x and band width size.z facing the camera, centred at offset,
            // drawn clockwise from the top for `fill` of its turn (progress over a counter)
};

// A face of a mesh: `count` corners from `first` in the mesh's corner list,
// counter-clockwise seen from outside.
struct ShapeFace {
    std::uint16_t first = 0;
    std::uint8_t count = 0;
    bool top = false;  // a roof face: drawn in the top colour
    glm::vec3 normal{0, 1, 0};
};

struct ShapeMesh {
    std::vector<glm::vec3> corners;
    std::vector<ShapeFace> faces;
};

class Shape final : public Cloneable<Shape> {
public:
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    int sides = 8;  // Prism
    // Box: the front end's width and height as shares of the back's (1, 1 a
    // plain box; a ship's bow narrows to a point, a train's nose slopes down).
    glm::vec2 taper{1.0f};
    float fill = 1.0f;  // Ring: the share of the turn drawn, 0 to 1
    Colour colour;      // walls, or the whole patch or ball
    Colour topColour;   // roofs; used when hasTopColour, else the colour 15% darker
    bool hasTopColour = false;
    bool castShadow = true;  // a soft ellipse on the floor under it
    int layer = 0;           // patches: lower layers are drawn first (paving under roads under marks)

    // Every enabled shape of the current engine's scene, in the order they were enabled.
    static const std::vector<Shape*>& all();

    const ShapeMesh& mesh() const;
    Colour roofColour() const { return hasTopColour ? topColour : colour.scaled(0.85f); }

    std::string_view typeName() const override { return "Shape"; }
    unsigned framePhases() const override { return 0; }  // drawn by the front end, no work a frame
    void onEnable() override;
    void onDisable() override;

private:
    struct Key {
        ShapeKind kind;
        glm::vec3 size, offset;
        int sides;
        glm::vec2 taper;
        bool operator==(const Key&) const = default;
    };
    mutable ShapeMesh mesh_;
    mutable Key built_{ShapeKind::Ball, glm::vec3(-1), glm::vec3(0), -1, glm::vec2(-1)};
};

}  // namespace engine
