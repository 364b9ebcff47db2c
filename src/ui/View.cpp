/*
 * Moves a view through Hidden, Showing, Visible and Hiding; update advances the two animated
 * states in unscaled time. The look at rest is recorded before an animation moves anything, and
 * pose works out each step from that record, so errors don't add up. Listeners may call show or
 * hide from inside a signal, so the state is checked again after onShow and onHide.
 */
#include "ui/View.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "ui/PopupQueue.h"
#include "ui/RectTransform.h"
#include "ui/UserInterface.h"
#include "ui/ViewRegistry.h"

namespace ui {

const std::string& View::name() const { return viewName.empty() ? sceneObject().name() : viewName; }

void View::onCreate() {
    registered_ = false;
    posed_ = false;
    animAlpha_ = 1.0f;
    if (hiddenAtStart) sceneObject().setActive(false);
    // Read after the setActive above, so a view hidden at start begins as Hidden without emitting
    // any signal.
    state_ = sceneObject().activeSelf() ? State::Visible : State::Hidden;
    UserInterface::get().views().add(*this);
    registered_ = true;
}

void View::onDestroy() {
    // Uses instance() rather than get(), which would make a new interface during teardown.
    if (registered_)
        if (auto* ui = UserInterface::instance()) ui->views().remove(*this);
    registered_ = false;
}

void View::show() {
    if (state_ == State::Visible || state_ == State::Showing) return;
    if (auto* ui = UserInterface::instance()) ui->views().showing(*this);
    beginShow(true);
}

void View::showInstantly() {
    if (state_ == State::Visible) return;
    if (auto* ui = UserInterface::instance()) ui->views().showing(*this);
    beginShow(false);
}

void View::beginShow(bool animate) {
    const bool wasHidden = state_ == State::Hidden;
    // Only a hidden view stands at rest. One called back while Hiding is partly moved, and
    // recording that would make the displaced look its resting one.
    if (wasHidden && !posed_) {
        if (auto* r = sceneObject().getComponent<RectTransform>()) restPosition_ = r->anchoredPosition;
        restScale_ = sceneObject().transform().localScale;
        posed_ = true;
    }
    state_ = State::Showing;
    startedFrame_ = engine::Time::frameCount();
    waited_ = 0.0f;
    t_ = 0.0f;
    sceneObject().setActive(true);
    onShow.emit();
    if (state_ != State::Showing) return;  // a listener hid it again
    if (!animate || (startDelay <= 0.0f && showAnimation.duration <= 0.0f)) {
        finishShow();
        return;
    }
    // Takes the animation's starting look at once, so the view isn't seen at rest before its first
    // update.
    pose(showAnimation, 1.0f);
    // During the delay the view is transparent even if its animation has no fade.
    if (startDelay > 0.0f) animAlpha_ = 0.0f;
}

void View::finishShow() {
    pose(showAnimation, 0.0f);
    state_ = State::Visible;
    onShown.emit();
}

void View::hide() {
    if (state_ == State::Hidden || state_ == State::Hiding) return;
    // Recorded afresh because the view may have been moved while visible. Halfway through Showing,
    // the earlier record stands.
    if (state_ == State::Visible) {
        if (auto* r = sceneObject().getComponent<RectTransform>()) restPosition_ = r->anchoredPosition;
        restScale_ = sceneObject().transform().localScale;
        posed_ = true;
    }
    state_ = State::Hiding;
    startedFrame_ = engine::Time::frameCount();
    t_ = 0.0f;
    onHide.emit();
    if (state_ != State::Hiding) return;
    if (hideAnimation.duration <= 0.0f || !sceneObject().activeInHierarchy()) finishHide();
}

void View::hideInstantly() {
    if (state_ == State::Hidden) return;
    if (state_ != State::Hiding) {
        state_ = State::Hiding;
        onHide.emit();
        if (state_ != State::Hiding) return;
    }
    finishHide();
}

void View::finishHide() {
    pose(hideAnimation, 0.0f);  // back at rest for the next show
    animAlpha_ = 1.0f;
    // Lets the next show record the rest again, in case the object is moved while hidden.
    posed_ = false;
    // State and object are settled before the queue and the listeners are told, so they can show
    // the view again.
    state_ = State::Hidden;
    sceneObject().setActive(false);
    if (category == PopupQueue::kPopupCategory) PopupQueue::popupHidden(name());
    onHidden.emit();
}

// With scale 0.8, offset (0, 100) and k = 0.5, the view is drawn at 0.9 of its resting scale, 50
// from its place, and at half opacity if it fades.
void View::pose(const ViewAnimation& a, float k) {
    animAlpha_ = a.fade ? 1.0f - k : 1.0f;
    if (!posed_) return;
    const float s = 1.0f + (a.scale - 1.0f) * k;
    sceneObject().transform().localScale = restScale_ * s;
    if (auto* r = sceneObject().getComponent<RectTransform>()) r->anchoredPosition = restPosition_ + a.offset * k;
}

void View::update() {
    if (engine::Time::frameCount() == startedFrame_) return;
    float dt = engine::Time::unscaledDeltaTime();
    if (state_ == State::Showing) {
        if (waited_ < startDelay) {
            waited_ += dt;
            if (waited_ < startDelay) return;
            // Time left over from the delay goes to the animation: a delay of 0.5 with 0.53 waited
            // leaves 0.03.
            dt = waited_ - startDelay;
            animAlpha_ = showAnimation.fade ? 0.0f : 1.0f;
        }
        t_ += dt;
        // Also catches a duration of zero before the division below.
        if (t_ >= showAnimation.duration) {
            finishShow();
            return;
        }
        pose(showAnimation, 1.0f - ease(showAnimation.easing, t_ / showAnimation.duration));
    } else if (state_ == State::Hiding) {
        t_ += dt;
        if (t_ >= hideAnimation.duration) {
            finishHide();
            return;
        }
        pose(hideAnimation, ease(hideAnimation.easing, t_ / hideAnimation.duration));
    }
}

}  // namespace ui
