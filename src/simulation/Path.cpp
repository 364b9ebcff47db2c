/*
 * Tracks which waypoint an object is heading for, measured from a stored home position. start()
 * fixes that position and places the object on the first waypoint; update() then runs CheckGoal(),
 * which steps the index through the virtual Advance(), so a subclass can replace the stepping
 * rule. Once the path has ended, CheckGoal() does nothing more.
 */
#include "simulation/Path.h"

#include "engine/SceneObject.h"

namespace Core::Utilities {

glm::vec3 Path::CurrentPositionRelative() const {
    if (PathElements.empty()) return glm::vec3(0.0f);
    return PathElements[static_cast<std::size_t>(m_currentIndex)].PathElementPosition;
}

glm::vec3 Path::CurrentPoint() const { return m_originalPosition + CurrentPositionRelative(); }

void Path::start() {
    m_canMove = true;
    m_endReached = false;
    m_direction = LoopInitialMovementDirection == MovementDirection::Descending ? -1 : 1;
    auto& transform = sceneObject().transform();
    // The home position is taken once. A second start() then keeps it rather than adopting
    // wherever the object has got to, unless the status flag was cleared.
    if (!m_originalPositionSet) {
        m_originalPosition = transform.position();
        m_originalPositionSet = true;
    }
    m_currentIndex = 0;
    if (!PathElements.empty()) transform.setPosition(CurrentPoint());
}

void Path::update() { CheckGoal(); }

bool Path::CheckGoal() {
    if (PathElements.empty() || m_endReached || !m_canMove) return false;
    m_distanceToNextPoint = glm::distance(sceneObject().transform().position(), CurrentPoint());
    if (m_distanceToNextPoint >= MinDistanceToGoal) return false;
    Advance();
    return true;
}

void Path::Advance() {
    const int count = static_cast<int>(PathElements.size());
    if (count <= 1) return;
    const int last = count - 1;
    switch (CycleOption) {
        case CycleOptions::Loop:
            m_currentIndex += m_direction;
            if (m_currentIndex < 0) m_currentIndex = last;
            if (m_currentIndex > last) m_currentIndex = 0;
            break;
        case CycleOptions::BackAndForth:
            // The direction is corrected before the step, so the index stays in range: three
            // waypoints give 0, 1, 2, 1, 0.
            if (m_currentIndex <= 0) m_direction = 1;
            if (m_currentIndex >= last) m_direction = -1;
            m_currentIndex += m_direction;
            break;
        case CycleOptions::OnlyOnce:
            if (m_currentIndex >= last) {
                SetEnded();
            } else {
                ++m_currentIndex;
            }
            break;
    }
}

void Path::ChangeDirection() {
    m_direction = -m_direction;
    Advance();
}

}  // namespace Core::Utilities
