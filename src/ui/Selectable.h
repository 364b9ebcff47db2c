// The base of buttons and toggles: a graphic that can be pressed, with an
// interactable switch and the state the renderer shows (normal, pressed,
// disabled). A press that is cancelled (the widget turned off, hidden or
// made non-interactable while held, or the press became a scroll) ends with
// pointerUp and no click.
#pragma once

#include "ui/DrawList.h"
#include "ui/Graphic.h"
#include "ui/PointerHandler.h"

namespace ui {

class Selectable : public Graphic, public PointerHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool pressed() const { return held_; }
    ControlState state() const;

    bool takesPress() const override { return interactable_ && isActiveAndEnabled(); }
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool overSelf) override;

    // Ends a press without a click (see above).
    void cancelPress();

    void onDisable() override { cancelPress(); }

protected:
    Selectable() = default;
    Selectable(const Selectable& o) : Graphic(o), PointerHandler(o), interactable_(o.interactable_) {}

    virtual void onPress(const PointerEvent& e) = 0;
    virtual void onRelease(const PointerEvent& e, bool click) = 0;

private:
    bool interactable_ = true;
    bool held_ = false;
    int pressedBy_ = 0;  // the pointer holding it, while held
    PointerEvent last_;
};

}  // namespace ui
