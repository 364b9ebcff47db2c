/*
 * Rectangle clipping and hex colour parsing, both without shared state.
 */
#include "ui/Geometry.h"

#include <algorithm>

namespace ui {

Rect Rect::intersect(const Rect& o) const {
    const float l = std::max(x, o.x);
    const float t = std::max(y, o.y);
    const float r = std::min(right(), o.right());
    const float b = std::min(bottom(), o.bottom());
    // Rectangles that do not meet would give a negative size; the clamp makes it zero, so empty()
    // holds.
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // The length check keeps i + 2 in range: "#FF8000" runs i = 0, 2, 4 and gives 255, 128, 0,
    // with alpha left at 255.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]);
        const int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return rgba(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace ui
