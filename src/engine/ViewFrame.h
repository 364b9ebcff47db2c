// One frame's answer to "is this point on screen?" in a form that checks many
// points without a call each: the main camera's placement and lens taken once
// (or "everything is in view"). The camera's own check is this one, so both
// give the same answer to the bit.
#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct ViewFrame {
    // Depths closer to the camera plane than this count as this close, so a
    // point in the camera's own plane projects far off the view.
    static constexpr float kMinDepth = 1e-6f;

    bool everything = true;  // no camera to judge by: every point is in view
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::quat toCamera{1.0f, 0.0f, 0.0f, 0.0f};  // world to the camera's axes
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float tanHalfFieldOfView = 1.0f;
    float aspect = 1.0f;

    // The camera-space point's viewport x and y.
    glm::vec2 project(const glm::vec3& p) const {
        float depth = p.z;
        if (!orthographic && std::abs(depth) < kMinDepth) depth = depth < 0.0f ? -kMinDepth : kMinDepth;
        const float halfHeight = orthographic ? orthographicSize : depth * tanHalfFieldOfView;
        const glm::vec2 half{halfHeight * aspect, halfHeight};
        return {0.5f + 0.5f * p.x / half.x, 0.5f + 0.5f * p.y / half.y};
    }

    // In front of the camera, its viewport x and y both in [-margin, 1 + margin].
    bool contains(const glm::vec3& world, float margin) const {
        if (everything) return true;
        const glm::vec3 toPoint = world - position;
        if (!(glm::dot(forward, toPoint) > 0.0f)) return false;
        const glm::vec2 v = project(toCamera * toPoint);
        return v.x >= -margin && v.x <= 1.0f + margin && v.y >= -margin && v.y <= 1.0f + margin;
    }
};

}  // namespace engine
