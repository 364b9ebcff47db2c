/*
 * Follows one pointer's press from down to release and ends it through onRelease, whose flag tells
 * a click from a cancelled press.
 */
#include "ui/Selectable.h"

#include "ui/DrawList.h"

namespace ui {

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) cancelPress();
}

ControlState Selectable::state() const {
    if (!interactable_) return ControlState::Disabled;
    return pressed() ? ControlState::Pressed : ControlState::Normal;
}

void Selectable::pointerDown(const PointerEvent& e) {
    // A second pointer is ignored while one holds the widget, so pressedBy_ keeps naming the
    // pointer whose release counts.
    if (pressed() || !takesPress()) return;
    held_ = true;
    pressedBy_ = e.pointerId;
    last_ = e;
    onPress(e);
}

void Selectable::pointerUp(const PointerEvent& e, bool overSelf) {
    if (!held_ || pressedBy_ != e.pointerId) return;
    held_ = false;
    onRelease(e, overSelf && interactable_);
}

void Selectable::cancelPress() {
    if (!pressed()) return;
    PointerEvent e = last_;
    // Cleared before the callback, so a nested cancelPress finds no press and does not report the
    // release twice.
    held_ = false;
    onRelease(e, false);
}

}  // namespace ui
