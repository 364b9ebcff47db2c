// A scroll area: a viewport (its own rectangle, which clips what lies under
// it) over a content child that is moved by dragging and by the wheel,
// within the content's bounds. The content is anchored at the viewport's top
// (or left) edge; scrolling only while scrolling is enabled.
#pragma once

#include <string_view>

#include "ui/ChildRef.h"
#include "ui/DeferredLayout.h"
#include "ui/Part.h"
#include "ui/PointerHandler.h"
#include "ui/RectTransform.h"

namespace ui {

class ScrollArea : public engine::Cloneable<ScrollArea, Part>, public PointerHandler {
public:
    Role role() const override { return Role::ScrollArea; }
    ChildRef<RectTransform> content{"Content"};
    bool vertical = true;
    bool horizontal = false;
    bool scrollingEnabled = true;
    float wheelStep = 60.0f;  // canvas units per wheel notch

    // Distance scrolled from the top-left, in canvas units.
    Vec2 scrollOffset() const {
        settleLayout();
        return offset_;
    }
    void setScrollOffset(Vec2 offset);
    void scrollToTop() { setScrollOffset(Vec2{0.0f}); }
    // The largest offset the content allows (as of the last layout).
    Vec2 maxScrollOffset() const;

    bool takesDrag() const override;
    void beginDrag(const PointerEvent&) override {}
    void drag(const PointerEvent& e) override;
    bool takesScroll() const override { return takesDrag(); }
    void scroll(Vec2 amount) override;

    // The canvas layout reports the viewport's rectangle before laying out
    // the content, and calls again once the content is laid out.
    void laidOut(const Rect& viewport);
    void contentLaidOut();

    std::string_view typeName() const override { return "ScrollArea"; }

private:
    void place();
    Vec2 offset_{0.0f};
    Vec2 viewport_{0.0f};
    Vec2 contentSize_{0.0f};
};

}  // namespace ui
