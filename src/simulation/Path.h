// Path: waypoints relative to an object's home position. It keeps track of
// the current waypoint and advances once the object comes within
// MinDistanceToGoal of it; it does not move the object (PathMovement does).
//
// Advancing: with a single waypoint nothing changes. Loop adds the direction
// to the index and wraps at both ends; BackAndForth turns the direction to +1
// at the first waypoint and -1 at the last, then steps; OnlyOnce steps forward
// and, on reaching the last waypoint, ends (direction 0).
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace Core::Utilities {

struct PathMovementElement {
    glm::vec3 PathElementPosition{0.0f};  // offset from the home position
    float Delay = 0.0f;                   // seconds to stay at this waypoint (PathMovement)
};

class Path : public engine::Cloneable<Path> {
public:
    enum class CycleOptions { BackAndForth = 0, Loop = 1, OnlyOnce = 2 };
    enum class MovementDirection { Ascending = 0, Descending = 1 };

    CycleOptions CycleOption = CycleOptions::BackAndForth;
    MovementDirection LoopInitialMovementDirection = MovementDirection::Ascending;
    std::vector<PathMovementElement> PathElements;
    float MinDistanceToGoal = 0.1f;

    bool CanMove() const { return m_canMove; }
    void SetCanMove(bool canMove) { m_canMove = canMove; }
    bool EndReached() const { return m_endReached; }
    int Direction() const { return m_direction; }

    int CurrentIndex() const { return m_currentIndex; }
    // World position of the current waypoint.
    glm::vec3 CurrentPoint() const;
    // The current waypoint's offset from the home position.
    glm::vec3 CurrentPositionRelative() const;
    // Turns back and advances once.
    void ChangeDirection();
    void UpdateOriginalTransformPosition(const glm::vec3& position) { m_originalPosition = position; }
    glm::vec3 GetOriginalTransformPosition() const { return m_originalPosition; }
    void SetOriginalTransformPositionStatus(bool status) { m_originalPositionSet = status; }
    bool GetOriginalTransformPositionStatus() const { return m_originalPositionSet; }
    // The distance from the object to the current waypoint at the last check.
    float DistanceToNextPoint() const { return m_distanceToNextPoint; }

    void start() override;
    void update() override;
    std::string_view typeName() const override { return "Path"; }

protected:
    // Measures the distance to the current waypoint and advances when close
    // enough; true when it advanced.
    bool CheckGoal();
    virtual void Advance();
    void SetEnded() {
        m_direction = 0;
        m_endReached = true;
    }
    int m_currentIndex = 0;
    int m_direction = 1;

private:
    bool m_canMove = false;
    bool m_endReached = false;
    glm::vec3 m_originalPosition{0.0f};
    bool m_originalPositionSet = false;
    float m_distanceToNextPoint = 0.0f;
};

}  // namespace Core::Utilities
