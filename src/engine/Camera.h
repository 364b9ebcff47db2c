// The camera: how the scene is seen, and the conversions between the world,
// the viewport and the screen.
//
// Spaces:
// - camera space: the camera at the origin looking along +z, x right, y up
//   (the camera object's position and rotation; its scale does not count);
// - viewport: x and y from 0 to 1 across the view, (0, 0) the bottom left,
//   z the distance in front of the camera along its forward axis;
// - screen: the viewport in pixels of the screen (Screen::width(), height()),
//   (0, 0) the bottom left; front ends with y down flip it when they pass
//   pointer positions in.
//
// An orthographic camera sees a box: orthographicSize is half the view height
// in world units, the width follows from the aspect. A perspective camera sees
// a frustum of vertical angle fieldOfView (degrees). Rays through screen points
// start on the near plane.
//
// The main camera is the first enabled camera, on an active object tagged
// "MainCamera", in the order the cameras were enabled (Camera::main()).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/RaycastHit.h"
#include "engine/ViewFrame.h"

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The current engine's main camera, or null.
    static Camera* main();
    // Every enabled camera of the current engine, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // The screen the camera draws to, in pixels (at least 1 x 1).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height

    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // z is the distance in front of the camera.
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 screenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 viewportToScreenPoint(const glm::vec3& viewport) const;

    Ray viewportPointToRay(const glm::vec2& viewport) const;
    Ray screenPointToRay(const glm::vec2& screen) const;

    // Every box collider the ray through a screen point hits within the far
    // plane, nearest first; and the nearest alone.
    std::vector<RaycastHit> raycastAllFromScreen(const glm::vec2& screen) const;
    std::optional<RaycastHit> raycastFromScreen(const glm::vec2& screen) const;

    // In front of the camera, with viewport x and y both in [-margin, 1 + margin].
    bool isInView(const glm::vec3& world, float margin) const;
    // The same check for many points: the camera's placement and lens as they are now.
    ViewFrame viewFrame() const;

    // Camera space of a world point, and the matrices of the view (for drawing).
    glm::vec3 worldToCameraPoint(const glm::vec3& world) const;
    glm::mat4 worldToCameraMatrix() const;
    // Camera space to clip space, OpenGL style: depth from -1 (near) to 1 (far).
    glm::mat4 projectionMatrix() const;

    std::string_view typeName() const override { return "Camera"; }
    void onEnable() override;
    void onDisable() override;

private:
    // Viewport x, y of a camera-space point (the projection without depth).
    glm::vec2 project(const glm::vec3& cameraPoint) const;
    // Half the view's height and width at a depth (the depth is ignored when orthographic).
    glm::vec2 halfSizeAt(float depth) const;
};

}  // namespace engine
