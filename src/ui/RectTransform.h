// The rectangle of a widget, placed in its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 its top-left corner,
// 1,1 its bottom-right). With both anchors at one point the widget has the
// size `sizeDelta`; with the anchors apart it stretches with the parent and
// `sizeDelta` is added to the stretched size. The pivot is the point of the
// widget (in fractions of its own size) that sits at the anchor point plus
// `anchoredPosition`; scaling (the object's local scale) happens about it.
//
// Canvas::layout resolves every rectangle; rect() is then in canvas units and
// screenRect() in pixels.
#pragma once

#include <string_view>

#include "ui/DeferredLayout.h"
#include "ui/Geometry.h"
#include "ui/Part.h"

namespace ui {

// A mapping from canvas units to pixels: pixel = offset + scale * unit.
struct Placement {
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
    bool portrait = false;  // laid out for a window taller than wide
    Vec2 apply(Vec2 p) const { return offset + scale * p; }
    Rect apply(const Rect& r) const;
};

// Where a rectangle sits in its parent's (the fields above).
struct RectPlace {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};
    // Fills the parent, less the given margins on each side.
    static RectPlace stretched(float left, float top, float right, float bottom);
};

class RectTransform : public engine::Cloneable<RectTransform, Part> {
public:
    Role role() const override { return Role::Rect; }
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};
    // Where it sits instead in a window taller than wide; none: the same.
    bool hasPortrait = false;
    RectPlace portraitPlace;

    // Both anchors at one point.
    void setAnchor(Vec2 at) { anchorMin = anchorMax = at; }
    // Fills the parent, less the given margins on each side.
    void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0) {
        setPlace(RectPlace::stretched(left, top, right, bottom));
    }
    void setPlace(const RectPlace& p);

    // Resolves this rectangle in the parent's; `parentPlacement` maps the
    // parent's units to pixels. Canvas::layout calls it top-down.
    void resolve(const Rect& parentRect, const Placement& parentPlacement);
    // The rectangle in canvas units as of the last layout (before scaling).
    const Rect& rect() const {
        settleLayout();
        return rect_;
    }
    // The rectangle in pixels as of the last layout, scaling included.
    Rect screenRect() const {
        settleLayout();
        return placement_.apply(rect_);
    }
    // How this widget's children map to pixels.
    const Placement& placement() const {
        settleLayout();
        return placement_;
    }

    // The parent's rectangle of the last layout (the scroll area reads its content against it).
    const Rect& parentRect() const {
        settleLayout();
        return parentRect_;
    }

    std::string_view typeName() const override { return "RectTransform"; }

private:
    Rect rect_;
    Rect parentRect_;
    Placement placement_;
};

}  // namespace ui
