// "Is this point on screen?", as the effects and the logic agents ask it: a
// seam, so that a headless run or a test can answer without a camera.
//
// The rule (MainCameraView): a world point is in view when it lies in front of
// the main camera and its viewport x and y both lie in [-margin, 1 + margin].
// The engine holds one ViewCheck (Engine::viewCheck(); the main camera's by
// default); engine::isInView() asks it.
#pragma once

#include <glm/glm.hpp>

#include "engine/ViewFrame.h"

namespace engine {

class ViewCheck {
public:
    virtual ~ViewCheck() = default;
    virtual bool isInView(const glm::vec3& world, float margin) const = 0;
    // This frame's check in the form that needs no call a point (ViewFrame.h),
    // when this check has one; false leaves the frame as it is, and each point
    // is then asked of isInView.
    virtual bool frame(ViewFrame&) const { return false; }
};

// Through the current main camera. Without one nothing can be judged off
// screen: every point counts as in view (said once in the log).
class MainCameraView final : public ViewCheck {
public:
    bool isInView(const glm::vec3& world, float margin) const override;
    bool frame(ViewFrame& out) const override;

private:
    mutable bool warned_ = false;
};

// Every point is in view (headless runs that should not thin anything out).
class EverythingInView final : public ViewCheck {
public:
    bool isInView(const glm::vec3&, float) const override { return true; }
    bool frame(ViewFrame& out) const override {
        out = ViewFrame{};
        return true;
    }
};

// The running engine's view check.
bool isInView(const glm::vec3& world, float margin);

}  // namespace engine
