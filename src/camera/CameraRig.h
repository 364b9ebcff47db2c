// The station camera: a look point on the floor and a camera position derived
// from it, eased towards every frame; the look point kept inside bounds made
// from the map and the visible area; zoom between a nearest and a furthest
// distance with an elastic overshoot that springs back. Works with an
// orthographic camera (the zoom of the view is then the camera's size, set by
// the input scheme) and a perspective one (the zoom is the distance).
//
// Sits on the camera's scene object, beside the engine Camera it drives. The
// viewing direction turns from the camera's initial direction (furthest zoom)
// to the forward axis of zoomedCamAngle (nearest zoom). A child object named
// "AudioListener" is kept at the looked-at point.
//
// Depends on the engine (camera, transform, time).
#pragma once

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/FloorRect.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Plane.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

class CameraRig : public engine::Component {
public:
    static constexpr std::string_view kAudioListenerName = "AudioListener";

    // Settings.
    float lookDampFactor = 0.0f;      // seconds to ease the look point
    float movementDampFactor = 0.0f;  // seconds to ease the camera position
    float nearestZoom = 15.0f;
    float furthestZoom = 40.0f;
    float maxZoom = 60.0f;  // the furthest distance an overshoot reacts to
    float zoomLogFactor = 10.0f;
    float zoomRecoverSpeed = 20.0f;  // per second
    float floorY = 0.0f;
    engine::ObjectRef zoomedCamAngle;  // none: the initial direction at every zoom
    FloorRect mapSize{-10.0f, -10.0f, 20.0f, 20.0f};
    bool springyZoom = true;
    engine::ComponentRef<engine::Camera> UICamera;  // with an orthographic camera, always the same size

    // Looks at a floor point at once (the camera still eases there), inside the bounds.
    void PanTo(const glm::vec3& position);
    // Moves the look point by a delta, inside the bounds.
    void PanCamera(const glm::vec3& panDelta);
    // One step towards a floor point, by speed x the frame time; not held to the bounds.
    void SmoothTo(const glm::vec3& position, float speed);
    void TrackObject(engine::SceneObject* objectToTrack);
    void StopTracking() { trackingObject_ = {}; }

    void SetZoom(float newZoom);
    void ZoomCameraRelative(float zoomDelta) { SetZoom(rawZoomDist_ + zoomDelta); }
    // One step of the spring back from an overshoot; called every frame by the input scheme.
    void ZoomDecay();
    // 0 at the nearest zoom, 1 at the furthest.
    float CalculateZoomRatio() const;
    void RecalculateBoundingRect();
    // How the rig would frame a floor area: the nearest distance, from
    // nearestZoom up to `upTo` (`upTo` when none does), at which the area's
    // corners all fall inside `safe` (a rectangle of the viewport, 0 to 1 from
    // the bottom left), with the look point that centres them there as far as
    // the bounds of that distance allow. Moves nothing.
    struct Framing {
        float zoom = 0.0f;
        glm::vec3 look{0.0f};
        bool takesIn = false;
    };
    Framing FrameArea(const FloorRect& area, const FloorRect& safe, float upTo);
    // Zooms and looks as framed (the look point held inside the bounds).
    void ApplyFraming(const Framing& framing);

    // Sets the rig up from its camera and settings if that has not happened
    // yet (the rig's first frame does it) and computes the bounds: for
    // components that use the rig on their own first frame, before the rig's.
    void Prepare();

    const glm::vec3& lookPosition() const { return lookPosition_; }
    const glm::vec3& currentLookPosition() const { return currentLookPosition_; }
    const glm::vec3& cameraPosition() const { return cameraPosition_; }
    const FloorRect& lookBounds() const { return lookBounds_; }
    float zoomDist() const { return zoomDist_; }
    float rawZoomDist() const { return rawZoomDist_; }
    engine::SceneObject* trackingObject() const { return trackingObject_.get(); }
    engine::Camera* cachedCamera() const { return cachedCamera_.get(); }
    const engine::Plane& floorPlane() const { return m_FloorPlane; }

    // The floor point under a screen point, if the ray through it meets the floor.
    bool FloorPointUnder(const glm::vec2& screen, glm::vec3& point) const;

    std::string_view typeName() const override { return "CameraRig"; }
    void start() override;
    void lateUpdate() override;

private:
    bool setUp();
    glm::vec3 GetToCamVector() const;
    void placeCamera() { cameraPosition_ = lookPosition_ + GetToCamVector() * zoomDist_; }
    glm::vec3 floorHitOrOrigin(const glm::vec2& screen) const;

    glm::vec3 m_CurrentLookVelocity{0.0f};
    glm::vec3 m_CurrentCamVelocity{0.0f};
    glm::quat m_MinZoomRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_MaxZoomRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Plane m_FloorPlane;
    glm::vec3 lookPosition_{0.0f};
    glm::vec3 currentLookPosition_{0.0f};
    glm::vec3 cameraPosition_{0.0f};
    FloorRect lookBounds_;
    float zoomDist_ = 0.0f;
    float rawZoomDist_ = 0.0f;
    engine::ObjectRef trackingObject_;
    engine::ComponentRef<engine::Camera> cachedCamera_;
    bool ready_ = false;
    bool missingCameraLogged_ = false;
};

// The critically damped spring that eases the rig: current towards target in
// dt seconds with smooth time T (at least 0.0001 s), velocity carried between
// calls; never overshoots.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt);

}  // namespace PassengerOrvellan
