// A view: a part of a screen that is shown and hidden as a whole, known by
// its category and name ("Transport" / "MainMenu"). The interface finds views
// by those two (ViewRegistry), and the navigation graph shows and hides them.
//
// Showing waits `startDelay` seconds, then plays the show animation (fade,
// scale and slide from their start values to the view's resting look);
// hiding plays the hide animation and then deactivates the object. A view is
// visible from the moment it is asked to show until it is asked to hide.
// Showing a view of an exclusive category hides the others of it. While a
// view waits or animates it takes no pointers. Animations run in real time.
#pragma once

#include <string>
#include <string_view>

#include "ui/Geometry.h"
#include "ui/Part.h"
#include "ui/Signal.h"
#include "ui/Tween.h"

namespace ui {

// How a view comes and goes: from (show) or to (hide) these values.
struct ViewAnimation {
    float duration = 0.0f;  // 0: at once
    Ease easing = Ease::OutQuad;
    bool fade = false;   // from (or to) fully transparent
    float scale = 1.0f;  // from (or to) this scale
    Vec2 offset{0.0f};   // from (or to) this far from its place
};

class View : public engine::Cloneable<View, Part> {
public:
    Role role() const override { return Role::View; }
    enum class State { Hidden, Showing, Visible, Hiding };

    std::string category;
    // Empty: the object's name.
    std::string viewName;
    float startDelay = 0.0f;
    ViewAnimation showAnimation;
    ViewAnimation hideAnimation;
    // Hidden when the screen is built (shown later by name).
    bool hiddenAtStart = false;

    Signal<> onShow;    // asked to show (before the delay)
    Signal<> onShown;   // show animation over
    Signal<> onHide;    // asked to hide
    Signal<> onHidden;  // hide animation over, object deactivated

    const std::string& name() const;
    void setName(std::string name) { viewName = std::move(name); }

    void show();
    void hide();
    // No delay, no animation.
    void showInstantly();
    void hideInstantly();

    State state() const { return state_; }
    bool isVisible() const { return state_ == State::Showing || state_ == State::Visible; }
    bool isHidden() const { return !isVisible(); }
    // Opacity the view's widgets are drawn with (animation and set fade together).
    float alpha() const { return animAlpha_ * fade_; }
    float fade() const { return fade_; }
    void setFade(float a) { fade_ = a; }
    // Takes pointers: visible and not waiting or animating.
    bool takesPointers() const { return state_ == State::Visible; }

    void onCreate() override;
    void onDestroy() override;
    void update() override;
    std::string_view typeName() const override { return "View"; }

private:
    void beginShow(bool animate);
    void finishShow();
    void finishHide();
    void pose(const ViewAnimation& a, float k);  // k: 0 at rest, 1 fully away

    State state_ = State::Visible;
    long startedFrame_ = -1;  // the frame show or hide was asked in (its time was spent before)
    bool registered_ = false;
    float waited_ = 0.0f;
    float t_ = 0.0f;
    float animAlpha_ = 1.0f;
    float fade_ = 1.0f;
    Vec2 restPosition_{0.0f};
    glm::vec3 restScale_{1.0f};
    bool posed_ = false;
};

}  // namespace ui
