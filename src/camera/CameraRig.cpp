/*
 * Keeps a goal view (lookPosition_, cameraPosition_, zoomDist_) apart from the eased view the
 * camera shows. Pans, zooms and tracking change the goal at once; lateUpdate then moves the real
 * camera towards it with two damped springs. A zoom first recomputes the goal camera position,
 * then the pan bounds, then holds the look point inside them, because the bounds depend on
 * distance and angle. setUp must have found the camera and built the floor plane before floor
 * points can be measured. Measuring bounds and trying framings borrow the real camera's transform
 * and put it back.
 */
#include "camera/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace PassengerOrvellan {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// The shortest rotation that turns unit vector `from` into unit vector `to`.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float d = glm::dot(from, to);
    // For opposite vectors 1 + d and the cross product both vanish, so the formula below would
    // normalize a zero quaternion. A half turn about any perpendicular axis does instead; the z
    // axis steps in when `from` lies along x and the first cross product is zero.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 0, 1), from);
        return glm::angleAxis(std::numbers::pi_v<float>, glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(from, to);
    // (1 + cos, sin * axis) points the same way as the half-angle quaternion, so normalizing is
    // enough. For a right angle, d = 0 and |c| = 1 give (0.707, 0.707 * axis), a 90 degree turn.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

float logBase(float value, float base) { return std::log(value) / std::log(base); }
}  // namespace

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    // The floor on the smooth time avoids dividing by zero; with a damp factor of 0 the result
    // lands practically on the target within one ordinary frame.
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / t;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    glm::vec3 result = target + (change + temp) * k;
    // A positive dot product means the step went past the target. It then stops there and drops
    // its velocity, so the next call does not start by moving away.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

// Runs its body once; later calls return at ready_. The floor plane is built here and not rebuilt,
// so floorY has to be set beforehand.
bool CameraRig::setUp() {
    if (ready_) return true;
    cachedCamera_ = sceneObject().getComponent<engine::Camera>();
    if (!cachedCamera_) {
        // lateUpdate calls this every frame, so the flag keeps a missing camera from filling the
        // log.
        if (!missingCameraLogged_)
            engine::Log::error("CameraRig on \"" + sceneObject().name() + "\" has no Camera beside it; it stays still");
        missingCameraLogged_ = true;
        return false;
    }
    m_FloorPlane = engine::Plane(kUp, glm::vec3(0.0f, floorY, 0.0f));

    const engine::Transform& cam = sceneObject().transform();
    float enter = 0.0f;
    const engine::Ray forward(cam.position(), cam.forward());
    // The authored camera defines the starting view: the look point is where its forward ray meets
    // the floor, or the world origin if it does not. Goal and eased values start equal, so nothing
    // drifts on the first frame.
    lookPosition_ = currentLookPosition_ =
        m_FloorPlane.raycast(forward, enter) ? forward.point(enter) : glm::vec3(0.0f);
    cameraPosition_ = cam.position();

    // Each rotation turns straight up into the direction from the look point back to the camera,
    // hence the negated forward. The "min zoom" one belongs to the furthest distance, the "max
    // zoom" one to the nearest.
    m_MinZoomRotation = fromToRotation(kUp, -cam.forward());
    const engine::SceneObject* zoomed = zoomedCamAngle.get();
    m_MaxZoomRotation = fromToRotation(kUp, -(zoomed ? zoomed->transform().forward() : cam.forward()));
    zoomDist_ = rawZoomDist_ = glm::distance(currentLookPosition_, cameraPosition_);
    ready_ = true;
    return true;
}

void CameraRig::Prepare() {
    if (setUp()) RecalculateBoundingRect();
}

void CameraRig::start() { Prepare(); }

glm::vec3 CameraRig::GetToCamVector() const {
    const float range = furthestZoom - nearestZoom;
    // An empty or inverted zoom range counts as fully zoomed out, which avoids a division by zero.
    // During an overshoot t stays clamped, so the angle holds while the distance still gives.
    const float t = range > 0.0f ? std::clamp((zoomDist_ - nearestZoom) / range, 0.0f, 1.0f) : 1.0f;
    // Eases out, so the angle changes fastest near the nearest zoom. Between 15 and 40, a distance
    // of 27.5 gives t = 0.5 and s = 0.75, already three quarters of the way to the furthest angle.
    const float s = 1.0f - (1.0f - t) * (1.0f - t);
    return glm::slerp(m_MaxZoomRotation, m_MinZoomRotation, s) * kUp;
}

float CameraRig::CalculateZoomRatio() const {
    const float range = furthestZoom - nearestZoom;
    return range > 0.0f ? std::clamp((zoomDist_ - nearestZoom) / range, 0.0f, 1.0f) : 1.0f;
}

// On failure `point` is left untouched, so callers must check the result before using it.
bool CameraRig::FloorPointUnder(const glm::vec2& screen, glm::vec3& point) const {
    const engine::Camera* camera = cachedCamera_.get();
    if (!camera) return false;
    const engine::Ray ray = camera->screenPointToRay(screen);
    float enter = 0.0f;
    if (!m_FloorPlane.raycast(ray, enter)) return false;
    point = ray.point(enter);
    return true;
}

glm::vec3 CameraRig::floorHitOrOrigin(const glm::vec2& screen) const {
    glm::vec3 p(0.0f);
    return FloorPointUnder(screen, p) ? p : glm::vec3(0.0f);
}

// Measures how far the view reaches over the floor from its centre and shrinks the map by that
// much, giving the area in which the look point may move.
void CameraRig::RecalculateBoundingRect() {
    engine::Camera* camera = cachedCamera_.get();
    if (!camera) return;
    if (camera->orthographic) {
        lookBounds_ = mapSize;
        return;
    }
    // Seen from where the rig is heading, not from where the eased camera is now.
    engine::Transform& cam = sceneObject().transform();
    // Rays are cast through the real camera, so it has to stand at the goal view while the corners
    // are measured.
    const glm::vec3 realPosition = cam.position();
    cam.setPosition(cameraPosition_);
    cam.lookAt(lookPosition_, kUp);

    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    const glm::vec3 bottom = floorHitOrOrigin({0.0f, 0.0f});
    const glm::vec3 top = floorHitOrOrigin({0.0f, h});
    const glm::vec3 centre = floorHitOrOrigin({w * 0.5f, h * 0.5f});
    // Offset from the view centre to its bottom left corner. On a map from x = -10 to 10, o.x = -4
    // lets the look point range from -6 to 6. With o.x = -14, west is 4 and east is -4; the min
    // and fabs below turn that into -4 to 4.
    const glm::vec3 o = bottom - centre;
    const float above = (top - centre).z;
    // Where the map is narrower (or shallower) than the view, the look point
    // may go as far as keeps the whole map in view instead.
    const float west = mapSize.xMin() - o.x, east = mapSize.xMax() + o.x;
    const float south = mapSize.yMin() - o.z, north = mapSize.yMax() - above;
    lookBounds_ =
        FloorRect{std::min(west, east), std::min(south, north), std::fabs(east - west), std::fabs(north - south)};

    // The rotation is rebuilt by aiming at the eased look point, which is where lateUpdate leaves
    // the camera aimed.
    cam.setPosition(realPosition);
    cam.lookAt(currentLookPosition_, kUp);
}

// Tries distances by setting the rig's own goal fields and the real camera, so the kept values
// must be put back at the end. frameAt tests one distance; the search below it picks which.
CameraRig::Framing CameraRig::FrameArea(const FloorRect& area, const FloorRect& safe, float upTo) {
    Framing best;
    engine::Camera* camera = cachedCamera_.get();
    if (!setUp() || !camera) return best;
    const float keptZoom = zoomDist_;
    const glm::vec3 keptLook = lookPosition_, keptCamera = cameraPosition_;
    engine::Transform& cam = sceneObject().transform();
    const glm::vec3 realPosition = cam.position();
    const glm::vec3 corners[4] = {{area.xMin(), floorY, area.yMin()},
                                  {area.xMax(), floorY, area.yMin()},
                                  {area.xMin(), floorY, area.yMax()},
                                  {area.xMax(), floorY, area.yMax()}};
    const glm::vec2 safeMiddle(safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f);
    // At one distance: the look point that centres the corners in the safe
    // rectangle (a few steps, as the perspective is not linear), and whether they fit.
    const auto frameAt = [&](float zoom) {
        Framing f;
        f.zoom = zoom;
        f.look = glm::vec3(area.x + area.width * 0.5f, floorY, area.y + area.height * 0.5f);
        zoomDist_ = zoom;
        // Aims the camera at the current trial and collects the viewport box around the four
        // corners. It fails if a corner is not in front of the camera, where its projected
        // position would mean nothing.
        const auto project = [&](glm::vec2& lo, glm::vec2& hi) {
            placeCamera();
            cam.setPosition(cameraPosition_);
            cam.lookAt(lookPosition_, kUp);
            lo = glm::vec2(1e9f);
            hi = glm::vec2(-1e9f);
            bool behind = false;
            for (const glm::vec3& c : corners) {
                const glm::vec3 v = camera->worldToViewportPoint(c);
                behind = behind || v.z <= 0.0f;
                lo = glm::min(lo, glm::vec2(v));
                hi = glm::max(hi, glm::vec2(v));
            }
            return !behind;
        };
        glm::vec2 lo(0.0f), hi(0.0f);
        for (int step = 0; step < 4; ++step) {
            lookPosition_ = f.look;
            if (!project(lo, hi)) return f;
            float enter = 0.0f;
            const engine::Ray toCorners = camera->viewportPointToRay((lo + hi) * 0.5f);
            const engine::Ray toMiddle = camera->viewportPointToRay(safeMiddle);
            if (!m_FloorPlane.raycast(toCorners, enter)) return f;
            const glm::vec3 atCorners = toCorners.point(enter);
            if (!m_FloorPlane.raycast(toMiddle, enter)) return f;
            // Shifts the look point by the floor gap between the middle of the corners and the
            // middle of the safe rectangle. If those rays land at x = 3 and x = 1, the look point
            // moves by 2.
            f.look += atCorners - toMiddle.point(enter);
            f.look.y = floorY;
        }
        // Where the bounds of this distance let the look point be.
        lookPosition_ = f.look;
        placeCamera();
        RecalculateBoundingRect();
        f.look = glm::vec3(lookBounds_.clampX(f.look.x), floorY, lookBounds_.clampY(f.look.z));
        lookPosition_ = f.look;
        // Holding the look point to the bounds may have pushed corners out of the safe rectangle,
        // so the fit is judged on a fresh projection.
        if (!project(lo, hi)) return f;
        f.takesIn = lo.x >= safe.xMin() && hi.x <= safe.xMax() && lo.y >= safe.yMin() && hi.y <= safe.yMax();
        return f;
    };
    // Bisects between a distance that fails and one that fits, relying on larger distances fitting
    // once a smaller one does. From 15 and 40 it tries 27.5; if that fits, 21.25 comes next.
    // `best` then holds the nearest fit found so far.
    float near = nearestZoom, far = std::max(upTo, nearestZoom);
    best = frameAt(near);
    if (!best.takesIn) {
        best = frameAt(far);
        if (best.takesIn)
            for (int i = 0; i < 20; ++i) {  // to a few centimetres
                const Framing middle = frameAt((near + far) * 0.5f);
                if (middle.takesIn) {
                    far = middle.zoom;
                    best = middle;
                } else {
                    near = middle.zoom;
                }
            }
    }
    zoomDist_ = keptZoom;
    lookPosition_ = keptLook;
    cameraPosition_ = keptCamera;
    cam.setPosition(realPosition);
    cam.lookAt(currentLookPosition_, kUp);
    return best;
}

void CameraRig::ApplyFraming(const Framing& framing) {
    // A default Framing has zoom 0 and is ignored; the negated test also turns away NaN.
    if (!(framing.zoom > 0.0f)) return;
    // Zoom comes first, since PanTo clamps to the bounds that SetZoom has just measured.
    SetZoom(framing.zoom);
    PanTo(framing.look);
}

void CameraRig::PanTo(const glm::vec3& position) {
    lookPosition_ = glm::vec3(lookBounds_.clampX(position.x), floorY, lookBounds_.clampY(position.z));
    placeCamera();
}

void CameraRig::PanCamera(const glm::vec3& panDelta) {
    const glm::vec3 l = lookPosition_ + panDelta;
    lookPosition_ = glm::vec3(lookBounds_.clampX(l.x), l.y, lookBounds_.clampY(l.z));
    placeCamera();
}

void CameraRig::SmoothTo(const glm::vec3& position, float speed) {
    // Capped at 1 so a long frame lands on the point instead of passing it. Speed 5 over 0.02 s
    // covers a tenth of the way.
    const float t = std::min(engine::Time::deltaTime() * speed, 1.0f);
    lookPosition_ = glm::mix(lookPosition_, glm::vec3(position.x, floorY, position.z), t);
    placeCamera();
}

void CameraRig::TrackObject(engine::SceneObject* objectToTrack) {
    trackingObject_ = objectToTrack;
    if (objectToTrack) PanTo(objectToTrack->transform().position());
}

void CameraRig::SetZoom(float newZoom) {
    if (!std::isfinite(newZoom)) {
        engine::Log::error("CameraRig: ignored zoom " + std::to_string(newZoom));
        return;
    }
    if (!springyZoom) {
        zoomDist_ = rawZoomDist_ = std::clamp(newZoom, nearestZoom, furthestZoom);
    } else {
        // The raw distance keeps what was asked for, so relative zooms and ZoomDecay build on it,
        // while zoomDist_ is squeezed by a logarithm outside the range. With the defaults, 49
        // shows as 40 + log10(10) = 41. The + 1 makes the squeeze start from zero at the limit.
        rawZoomDist_ = newZoom;
        if (newZoom > furthestZoom)
            zoomDist_ = furthestZoom + logBase(std::min(newZoom, maxZoom) - furthestZoom + 1.0f, zoomLogFactor);
        else if (newZoom < nearestZoom)
            zoomDist_ = nearestZoom - logBase(nearestZoom - newZoom + 1.0f, zoomLogFactor);
        else
            zoomDist_ = newZoom;
    }
    // The bounds are those of the new distance and angle, so the camera's aim
    // moves there before they are measured.
    placeCamera();
    RecalculateBoundingRect();
    // A zero pan holds the look point to the new bounds and places the camera again.
    PanCamera(glm::vec3(0.0f));
}

// Removes a share of the raw overshoot per frame. From 46 with a limit of 40, speed 20 and dt =
// 0.05, the full 6 goes; for longer frames the max and min stop at the limit rather than cross it.
void CameraRig::ZoomDecay() {
    if (!springyZoom) return;
    const float dt = engine::Time::deltaTime();
    if (rawZoomDist_ > furthestZoom)
        SetZoom(std::max(furthestZoom, rawZoomDist_ - (rawZoomDist_ - furthestZoom) * zoomRecoverSpeed * dt));
    else if (rawZoomDist_ < nearestZoom)
        SetZoom(std::min(nearestZoom, rawZoomDist_ + (nearestZoom - rawZoomDist_) * zoomRecoverSpeed * dt));
}

// Runs in the late step and settles the goal, including a tracked object's position, before easing
// towards it.
void CameraRig::lateUpdate() {
    if (!setUp()) return;
    RecalculateBoundingRect();
    if (engine::SceneObject* tracked = trackingObject_.get()) {
        PanTo(tracked->transform().position());
        // An object that turns inactive still gets this last pan, then tracking ends and the view
        // stays there.
        if (!tracked->activeInHierarchy()) StopTracking();
    } else if (trackingObject_ != engine::ObjectRef()) {
        StopTracking();  // destroyed
    }
    const float dt = engine::Time::deltaTime();
    engine::Transform& cam = sceneObject().transform();
    // Look point and camera position have separate springs and velocities. The aim is set after
    // both have moved, so it matches this frame's position.
    currentLookPosition_ = SmoothDamp(currentLookPosition_, lookPosition_, m_CurrentLookVelocity, lookDampFactor, dt);
    cam.setPosition(SmoothDamp(cam.position(), cameraPosition_, m_CurrentCamVelocity, movementDampFactor, dt));
    cam.lookAt(currentLookPosition_, kUp);
    if (engine::Camera* ui = UICamera.get(); ui && cachedCamera_->orthographic)
        ui->orthographicSize = cachedCamera_->orthographicSize;  // world-space interface at the same scale
    if (engine::SceneObject* listener = sceneObject().findChild(kAudioListenerName))
        listener->transform().setPosition(currentLookPosition_);
}

}  // namespace PassengerOrvellan
