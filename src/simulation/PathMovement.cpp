/*
 * Moves an object along its Path waypoints. Of the three frame hooks, only the one matching
 * UpdateMode calls Move(), which sits out any delay, takes a step and, on arrival, advances the
 * index. update() replaces the one in Path, so arrival is tested in Move() alone.
 */
#include "simulation/PathMovement.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace Core::Utilities {

// Interpolates linearly between keys, which must be in ascending order: keys (0, 0) and (1, 2)
// give 0.5 at t = 0.25. Outside the keys the end values hold.
float MovementCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (t > t1) continue;
        const auto& [t0, v0] = keys[i - 1];
        return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    }
    return keys.back().second;
}

void PathMovement::start() {
    Path::start();
    // Read after Path::start(), which may have just moved the object to the first waypoint.
    m_legStart = sceneObject().transform().position();
    m_waitLeft = 0.0f;
}

void PathMovement::update() {
    if (UpdateMode == UpdateModes::Update) Move(engine::Time::deltaTime());
}
void PathMovement::fixedUpdate() {
    if (UpdateMode == UpdateModes::FixedUpdate) Move(engine::Time::fixedDeltaTime());
}
void PathMovement::lateUpdate() {
    if (UpdateMode == UpdateModes::LateUpdate) Move(engine::Time::deltaTime());
}

float PathMovement::SpeedNow(const glm::vec3& position) const {
    const float leg = glm::distance(m_legStart, CurrentPoint());
    const float ahead = glm::distance(position, CurrentPoint());
    // The share of the leg still ahead, 1 at its start and 0 at the goal: with 1 of 4 units left
    // it is 0.25, and the curve is read at 0.75.
    const float share = leg > 0.0f ? std::clamp(ahead / leg, 0.0f, 1.0f) : 0.0f;
    switch (AccelerationType) {
        case AccelerationTypes::ConstantSpeed:
            return MovementSpeed;
        case AccelerationTypes::EaseOut:
            return MovementSpeed * std::max(share, kEaseOutFloor);
        case AccelerationTypes::AnimationCurve:
            return MovementSpeed * std::max(0.0f, Acceleration.Evaluate(1.0f - share));
    }
    return MovementSpeed;
}

void PathMovement::Move(float dt) {
    if (PathElements.empty() || EndReached() || !CanMove()) return;
    if (m_waitLeft > 0.0f) {
        m_waitLeft -= dt;
        if (m_waitLeft > 0.0f) return;
        // With 0.01 s of waiting left and a step of 0.03 s, 0.02 s remain for moving.
        dt = -m_waitLeft;  // the rest of the step goes to moving
        m_waitLeft = 0.0f;
    }
    auto& transform = sceneObject().transform();
    const glm::vec3 position = transform.position();
    const glm::vec3 toGoal = CurrentPoint() - position;
    const float distance = glm::length(toGoal);
    const float step = std::min(SpeedNow(position) * dt, distance);
    if (distance > 0.0f) transform.setPosition(position + toGoal * (step / distance));
    if (glm::distance(transform.position(), CurrentPoint()) < MinDistanceToGoal) {
        transform.setPosition(CurrentPoint());
        // The delay belongs to the waypoint just reached, so it must be read before Advance()
        // changes the index.
        m_waitLeft = PathElements[static_cast<std::size_t>(m_currentIndex)].Delay;
        m_legStart = CurrentPoint();
        Advance();
    }
}

void PathMovement::Advance() {
    const int last = static_cast<int>(PathElements.size()) - 1;
    // Takes precedence over CycleOption: stepping past either end finishes the path, with the
    // index left on the last waypoint reached.
    if (StopAtBounds && last > 0) {
        const int next = m_currentIndex + m_direction;
        if (next < 0 || next > last) {
            SetEnded();
            return;
        }
        m_currentIndex = next;
        return;
    }
    Path::Advance();
}

}  // namespace Core::Utilities
