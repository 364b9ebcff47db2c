// PathMovement: moves its object along its waypoints (a Path of its own).
//
// Movement law, per leg from the waypoint left to the current one:
// - ConstantSpeed: MovementSpeed all the way;
// - EaseOut: MovementSpeed times the share of the leg still ahead, never
//   below kEaseOutFloor of it, so the object slows into each waypoint;
// - AnimationCurve: MovementSpeed times Acceleration evaluated at the share of
//   the leg already covered (0 to 1; the curve's values are clamped at 0).
// A step never carries the object past the waypoint. Within
// MinDistanceToGoal of it the object is put on it, stays the waypoint's Delay
// seconds, then heads for the next one. StopAtBounds stops at whichever end
// it reaches (as OnlyOnce, but in either direction). UpdateMode picks the
// frame phase it moves in.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "simulation/Path.h"

namespace Core::Utilities {

// A curve through points (time, value), straight between them, flat outside.
struct MovementCurve {
    std::vector<std::pair<float, float>> keys;  // in ascending time
    float Evaluate(float t) const;
};

class PathMovement : public engine::Cloneable<PathMovement, Path> {
public:
    enum class AccelerationTypes { ConstantSpeed, EaseOut, AnimationCurve };
    enum class UpdateModes { Update, FixedUpdate, LateUpdate };
    static constexpr float kEaseOutFloor = 0.1f;

    float MovementSpeed = 1.0f;
    AccelerationTypes AccelerationType = AccelerationTypes::ConstantSpeed;
    MovementCurve Acceleration;
    UpdateModes UpdateMode = UpdateModes::Update;
    // The fourth cycle option: stop at either end.
    bool StopAtBounds = false;

    // Seconds left of the current waypoint's wait.
    float WaitLeft() const { return m_waitLeft; }

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    std::string_view typeName() const override { return "PathMovement"; }

protected:
    void Advance() override;

private:
    void Move(float dt);
    float SpeedNow(const glm::vec3& position) const;

    glm::vec3 m_legStart{0.0f};
    float m_waitLeft = 0.0f;
};

}  // namespace Core::Utilities
