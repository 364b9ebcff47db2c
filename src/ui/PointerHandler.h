// What a widget does with pointers the interface routes to it. A press goes
// to the nearest widget under the pointer, or above it, that takes presses;
// a drag to the nearest that takes drags (a scroll area), which then cancels
// the press; the wheel to the nearest that scrolls.
#pragma once

#include "ui/Geometry.h"

namespace ui {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.0f};       // pixels
    Vec2 pressPosition{0.0f};  // where the press began
    Vec2 delta{0.0f};          // movement since the last event
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool takesPress() const { return false; }
    virtual void pointerDown(const PointerEvent&) {}
    // overSelf: released over this widget (a click); false also when cancelled.
    virtual void pointerUp(const PointerEvent&, bool overSelf) { (void)overSelf; }

    virtual bool takesDrag() const { return false; }
    virtual void beginDrag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void endDrag(const PointerEvent&) {}

    virtual bool takesScroll() const { return false; }
    virtual void scroll(Vec2 amount) { (void)amount; }
};

}  // namespace ui
