/*
 * Computes the design's scale for a window and the font size that stays readable at it.
 */
#include "ui/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace ui {

float fitScale(Vec2 window, Vec2 reference) {
    if (!(window.x > 0.0f && window.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
    const float s = std::min(window.x / reference.x, window.y / reference.y);
    return std::isfinite(s) ? s : 1.0f;
}

float readableSize(float designedSize, float scale, float minPixels) {
    if (!(scale > 0.0f)) return designedSize;
    // At scale 0.5 with 12 pixels wanted, a 10 unit font becomes 24.
    return std::max(designedSize, minPixels / scale);
}

}  // namespace ui
