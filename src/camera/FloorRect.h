// A rectangle on the floor: x and z (called y here, as a 2D rectangle's
// second axis), with the origin at its smallest corner.
#pragma once

#include <algorithm>

namespace PassengerOrvellan {

struct FloorRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float xMax() const { return x + width; }
    float yMin() const { return y; }
    float yMax() const { return y + height; }
    // Clamps without asserting: an empty or inverted rectangle holds the value at its minimum.
    float clampX(float v) const { return std::max(xMin(), std::min(v, xMax())); }
    float clampY(float v) const { return std::max(yMin(), std::min(v, yMax())); }
    bool operator==(const FloorRect&) const = default;
};

}  // namespace PassengerOrvellan
