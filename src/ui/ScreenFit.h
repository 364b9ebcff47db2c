// The one rule for laying a design out on any window, landscape or portrait:
// the design, made for a reference size, scales by the smaller of the
// window's width and height factors, so that it fits both ways (nothing is
// cut off at the sides of a narrow window nor at the bottom of a wide one);
// and text is never drawn smaller than kMinTextPixels, however small that
// scale. Canvases lay out by it (Canvas::fitBothWays, minTextPixels);
// anything else drawn over the game (a bar, a badge) uses the same two calls.
#pragma once

#include "ui/Geometry.h"

namespace ui {

inline constexpr float kMinTextPixels = 12.0f;

// Pixels per design unit for a window of that size; 1 for a size that is not positive.
float fitScale(Vec2 window, Vec2 reference);
// A font size in design units that reads at least minPixels at that scale.
float readableSize(float designedSize, float scale, float minPixels = kMinTextPixels);

}  // namespace ui
