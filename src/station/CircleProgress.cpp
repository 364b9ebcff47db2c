#include "station/CircleProgress.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ViewCheck.h"
#include "ui/ProgressIndicator.h"

namespace PassengerOrvellan {

void CircleProgress::SetProgressData(engine::SceneObject* target, engine::SceneObject* canvas) {
    objectToFollow = target;
    targetCanvas = canvas;
    RepositionProgress();
    sceneObject().setActive(true);
    if (engine::Shape* track = progressBg.get(sceneObject())) track->sceneObject().setActive(false);
}

void CircleProgress::OnProgressChanged(float fill) {
    fill_ = std::clamp(fill, 0.0f, 1.0f);
    if (engine::Shape* track = progressBg.get(sceneObject())) track->sceneObject().setActive(fill_ != 0.0f);
    if (engine::Shape* ring = progressTarget.get(sceneObject())) ring->fill = fill_;
    // A widget that also carries an indicator (a bar, a text) shows the same value.
    if (auto* indicator = Indicator()) {
        indicator->setMaxValue(1.0f);
        indicator->setValue(fill_);
    }
}

ui::ProgressIndicator* CircleProgress::Indicator() {
    const std::uint64_t version = sceneObject().scene().structureVersion();
    if (indicatorSearched_ != version) {
        indicator_ = sceneObject().getComponentInChildren<ui::ProgressIndicator>(true);
        indicatorSearched_ = version;
    }
    return indicator_;
}

void CircleProgress::RepositionProgress() {
    const engine::SceneObject* target = objectToFollow.get();
    if (!target) return;
    sceneObject().transform().setPosition(target->transform().position() + glm::vec3(0.0f, kRaise, 0.0f));
}

void CircleProgress::SetImagesEnabled(bool enabled) {
    for (auto* part : {progressBg.get(sceneObject()), progressTarget.get(sceneObject())})
        if (part && part->enabled() != enabled) part->setEnabled(enabled);
}

void CircleProgress::lateUpdate() {
    // Following the target and hiding off screen only matter to a picture.
    if (engine::Engine::current().drawsNothing()) return;
    const engine::SceneObject* target = objectToFollow.get();
    // The place above the target, worked out once for the check and the move.
    const glm::vec3 above = target ? target->transform().position() + glm::vec3(0.0f, kRaise, 0.0f) : glm::vec3(0.0f);
    const bool shown = target && engine::isInView(above, kViewMargin);
    SetImagesEnabled(shown);
    if (shown) sceneObject().transform().setPosition(above);
}

}  // namespace PassengerOrvellan
