// CircleProgress: the ring that floats over a service counter while it
// serves, filling clockwise as the service runs. Each counter copies it from
// its owner's progress template onto the owner's world-space canvas (the
// "GameWorldCanvas" object) and drives it (Counter.h).
//
// The ring stands 2.8 m over the object it follows and keeps there every
// frame. Its two images are rings that face the camera: progressBg, the dark
// track, shown only while there is progress to show, and progressTarget, the
// fill. Off screen (10% margin) both are switched off. Parts are kept by
// their paths under the widget, so every copy drives its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Shape.h"
#include "ui/ChildRef.h"

namespace ui {
class ProgressIndicator;
}

namespace PassengerOrvellan {

class CircleProgress : public engine::Cloneable<CircleProgress> {
public:
    static constexpr float kRaise = 2.8f;       // metres over the followed object
    static constexpr float kViewMargin = 0.1f;  // of the viewport, around the screen

    engine::ObjectRef targetCanvas;
    engine::ObjectRef objectToFollow;
    ui::ChildRef<engine::Shape> progressBg;
    ui::ChildRef<engine::Shape> progressTarget;

    // Follows the target on the canvas: placed, shown, its track hidden until progress comes.
    void SetProgressData(engine::SceneObject* target, engine::SceneObject* canvas);
    // Fill 0 to 1 (kept in that range); the track shows unless the fill is 0.
    void OnProgressChanged(float fill);
    void RepositionProgress();
    float Fill() const { return fill_; }

    void lateUpdate() override;
    std::string_view typeName() const override { return "CircleProgress"; }

private:
    void SetImagesEnabled(bool enabled);
    // The indicator under the widget, searched again only when the scene's
    // hierarchy changed since the last search.
    ui::ProgressIndicator* Indicator();

    float fill_ = 0.0f;
    ui::ProgressIndicator* indicator_ = nullptr;
    std::uint64_t indicatorSearched_ = 0;  // the scene's structure version of that search; 0: never
};

}  // namespace PassengerOrvellan
