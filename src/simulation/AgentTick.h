// What one logic tick tells every agent: the game time, the frame's step, how
// to tell whether a point is on screen, and whether the forced tutorial runs.
// The agent manager fills it once per frame.
#pragma once

namespace engine {
class ViewCheck;
}

namespace PassengerOrvellan::VirtualNodes {

struct AgentTick {
    double time = 0.0;                        // game time of this frame
    float deltaTime = 0.0f;                   // the frame's scaled step
    const engine::ViewCheck* view = nullptr;  // null: everything is on screen
    bool guideRunning = false;                // the forced tutorial runs (vehicles stop longer)
};

}  // namespace PassengerOrvellan::VirtualNodes
