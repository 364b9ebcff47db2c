/*
 * Answers whether world points are on screen through the main camera, looked up anew on each call,
 * point by point or as one ViewFrame for many.
 */
#include "engine/ViewCheck.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

bool MainCameraView::isInView(const glm::vec3& world, float margin) const {
    if (const Camera* camera = Camera::main()) {
        // Rearms the error, so each spell without a main camera logs it once, whichever method
        // meets it first.
        warned_ = false;
        return camera->isInView(world, margin);
    }
    if (!warned_) {
        warned_ = true;
        Log::error(
            "isInView: there is no main camera (an enabled Camera tagged \"MainCamera\"); "
            "every point counts as in view");
    }
    return true;
}

bool MainCameraView::frame(ViewFrame& out) const {
    if (const Camera* camera = Camera::main()) {
        warned_ = false;
        out = camera->viewFrame();
        return true;
    }
    if (!warned_) {
        warned_ = true;
        Log::error(
            "isInView: there is no main camera (an enabled Camera tagged \"MainCamera\"); "
            "every point counts as in view");
    }
    // A default ViewFrame has everything set, so its contains() accepts any point, matching
    // isInView without a camera.
    out = ViewFrame{};
    return true;
}

bool isInView(const glm::vec3& world, float margin) { return Engine::current().viewCheck().isInView(world, margin); }

}  // namespace engine
