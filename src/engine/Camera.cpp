/*
 * Maps points between world, camera space, viewport and screen, turns screen points into rays for
 * picking, and builds the drawing matrices. Screen conversions only scale by the pixel size and
 * pass through the viewport, where the lens comes in. World to viewport goes through a ViewFrame
 * and the way back through halfSizeAt, so both have to describe the same lens. Enabling and
 * disabling keep the scene's camera list, which main() searches.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"

namespace engine {

Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    // Cameras leave this list in onDisable, so only the tag is checked here.
    for (Camera* c : Engine::current().scene().cameras())
        if (c->sceneObject().tag() == kMainCameraTag) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Engine::current().scene().cameras(); }

void Camera::onEnable() {
    auto& list = sceneObject().scene().cameras();
    // No camera is listed twice. One that is enabled again goes to the back, behind other cameras
    // with the main tag.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::onDisable() {
    auto& list = sceneObject().scene().cameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The floor of 1 keeps aspect() and screenToViewportPoint from dividing by zero.
int Camera::pixelWidth() const { return std::max(1, Screen::width()); }
int Camera::pixelHeight() const { return std::max(1, Screen::height()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::vec2 Camera::halfSizeAt(float depth) const {
    // With a size of 5 on a 1080 x 1920 screen the orthographic half size is (2.8125, 5). At 60
    // degrees and depth 10 the perspective half height is 10 * tan(30), about 5.77.
    const float halfHeight = orthographic ? orthographicSize : depth * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::worldToCameraPoint(const glm::vec3& world) const {
    const Transform& t = sceneObject().transform();
    // For a unit quaternion the conjugate is the inverse, so this undoes the rotation after the
    // position is taken off.
    return glm::conjugate(t.rotation()) * (world - t.position());
}

glm::vec2 Camera::project(const glm::vec3& p) const { return viewFrame().project(p); }

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 p = worldToCameraPoint(world);
    const glm::vec2 v = project(p);
    return {v.x, v.y, p.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 half = halfSizeAt(viewport.z);
    // Viewport 0 to 1 becomes -1 to 1 around the middle: x = 0.75 lies half of half.x to the
    // right.
    const glm::vec3 p{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z};
    const Transform& t = sceneObject().transform();
    return t.position() + t.rotation() * p;
}

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 onNear = viewportToWorldPoint({viewport, nearClipPlane});
    if (orthographic) return Ray(onNear, sceneObject().transform().forward());
    // The direction runs from the camera through the near-plane point, so nearClipPlane must not
    // be 0: the two points would coincide and leave no direction.
    return Ray(onNear, onNear - sceneObject().transform().position());
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 v = screenToViewportPoint({screen, 0.0f});
    return viewportPointToRay({v.x, v.y});
}

std::vector<RaycastHit> Camera::raycastAllFromScreen(const glm::vec2& screen) const {
    const Ray ray = screenPointToRay(screen);
    // The ray already starts on the near plane, so only the span between the planes remains: 999.7
    // with the default planes.
    return sceneObject().scene().physics().raycastAll(ray, farClipPlane - nearClipPlane);
}

std::optional<RaycastHit> Camera::raycastFromScreen(const glm::vec2& screen) const {
    const Ray ray = screenPointToRay(screen);
    return sceneObject().scene().physics().raycast(ray, farClipPlane - nearClipPlane);
}

bool Camera::isInView(const glm::vec3& world, float margin) const { return viewFrame().contains(world, margin); }

// Reads the transform and works out the tangent once for many points. The result is a snapshot:
// take a new one after the camera moves or its lens changes.
ViewFrame Camera::viewFrame() const {
    const Transform& t = sceneObject().transform();
    const glm::quat rotation = t.rotation();
    ViewFrame f;
    f.everything = false;
    f.position = t.position();
    f.forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    f.toCamera = glm::conjugate(rotation);
    f.orthographic = orthographic;
    f.orthographicSize = orthographicSize;
    f.tanHalfFieldOfView = std::tan(glm::radians(fieldOfView) * 0.5f);
    f.aspect = aspect();
    return f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = sceneObject().transform();
    // Scale is left out so that the matrix agrees with worldToCameraPoint.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    // Camera space looks along +z, so w is the depth itself; near maps to -1, far to 1.
    const float n = nearClipPlane, f = farClipPlane;
    // Starts from zero, not identity, because the perspective case needs m[3][3] to stay 0.
    // Indices are column first, then row.
    glm::mat4 m(0.0f);
    const glm::vec2 half = halfSizeAt(1.0f);
    if (orthographic) {
        m[0][0] = 1.0f / half.x;
        m[1][1] = 1.0f / half.y;
        m[2][2] = 2.0f / (f - n);
        m[3][2] = -(f + n) / (f - n);
        m[3][3] = 1.0f;
    } else {
        // The half size at depth 1 is enough, as the later division by w, the depth, scales it for
        // other depths.
        m[0][0] = 1.0f / half.x;
        m[1][1] = 1.0f / half.y;
        // With near 1 and far 3 this is 2 and m[3][2] is -3: depth 1 gives -1 / 1 = -1, depth 3
        // gives 3 / 3 = 1.
        m[2][2] = (f + n) / (f - n);
        m[2][3] = 1.0f;
        m[3][2] = -2.0f * f * n / (f - n);
    }
    return m;
}

}  // namespace engine
