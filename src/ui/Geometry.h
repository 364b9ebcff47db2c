// Rectangles and colours of the interface.
//
// Screen space is in pixels with the origin at the top-left corner and y
// growing downwards, as the window, the mouse and the renderer see it. A
// canvas lays its widgets out in its own units (see Canvas) and scales them to
// pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace ui {

using Vec2 = glm::vec2;

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open: a point on the right or bottom edge belongs to the next rectangle.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    // The common part of two rectangles (empty when they do not meet).
    Rect intersect(const Rect& o) const;
    bool empty() const { return width <= 0.0f || height <= 0.0f; }
    bool operator==(const Rect&) const = default;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA"; nothing for any other text.
    static std::optional<Color> parse(std::string_view text);
    Color withAlpha(float alpha) const { return {r, g, b, a * alpha}; }
    bool operator==(const Color&) const = default;
};

}  // namespace ui
