// What one logic tick tells every agent: the game time, the frame's step, how
// to tell whether a point is on screen, and whether the forced tutorial runs.
// The agent manager fills it once per frame.
#pragma once

#include "engine/ViewCheck.h"

namespace engine {
class Scene;
}

namespace PassengerOrvellan::VirtualNodes {

struct AgentTick {
    double time = 0.0;                        // game time of this frame
    float deltaTime = 0.0f;                   // the frame's scaled step
    const engine::ViewCheck* view = nullptr;  // null: everything is on screen
    bool guideRunning = false;                // the forced tutorial runs (vehicles stop longer)
    const engine::Scene* scene = nullptr;     // the running scene (null: looked up where needed)
    // The view check taken once for the tick, when it has that form.
    engine::ViewFrame viewFrame;
    bool hasViewFrame = false;

    // Takes the view check's frame (call once view is set).
    void TakeViewFrame() { hasViewFrame = !view || view->frame(viewFrame); }
    bool InView(const glm::vec3& point, float margin) const {
        return hasViewFrame ? viewFrame.contains(point, margin) : !view || view->isInView(point, margin);
    }
};

}  // namespace PassengerOrvellan::VirtualNodes
