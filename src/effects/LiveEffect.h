// One live effect as the front end draws it, and what every effect component
// offers the effects manager's list.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "ui/Geometry.h"

namespace PassengerOrvellan {

struct LiveEffect {
    // World effects stand at a scene point; interface effects at a point of
    // the interface (pixels, origin at the top-left corner, y down).
    enum class Plane { World, Interface };

    std::string_view kind;  // a particle kind's name, or "Text", "Coin", "Diamond", "Click", "Wave"
    Plane plane = Plane::World;
    glm::vec3 world{0.0f};
    ui::Vec2 screen{0.0f};
    float age = 0.0f;    // seconds since it was spawned
    float alpha = 1.0f;  // 0 transparent to 1 opaque
    float scale = 1.0f;
    float spin = 0.0f;         // degrees turned about its upright axis (a coin's face)
    std::string_view text;     // what a text shows
    std::string_view picture;  // a mood face's picture
};

// An effect component: adds what it shows now to the list.
class LiveEffectSource {
public:
    virtual void describe(std::vector<LiveEffect>& out) const = 0;

protected:
    ~LiveEffectSource() = default;
};

}  // namespace PassengerOrvellan
