// What one logic tick tells every agent: the game time, the frame's step, how
// to tell whether a point is on screen, and whether the forced tutorial runs.
// The agent manager fills it once per frame.
#pragma once

#include <glm/glm.hpp>

namespace PassengerOrvellan::VirtualNodes {

// On screen with a margin (a share of the screen added on every side).
class InViewTest {
public:
    virtual ~InViewTest() = default;
    virtual bool IsInView(const glm::vec3& world, float margin) const = 0;
};

// No camera: everything counts as on screen.
class EverythingInView final : public InViewTest {
public:
    bool IsInView(const glm::vec3&, float) const override { return true; }
};

struct AgentTick {
    double time = 0.0;       // game time of this frame
    float deltaTime = 0.0f;  // the frame's scaled step
    const InViewTest* view = nullptr;
    bool guideRunning = false;  // the forced tutorial runs (vehicles stop longer)
};

}  // namespace PassengerOrvellan::VirtualNodes
