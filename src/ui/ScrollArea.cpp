/*
 * Scrolls by writing the content's anchored position, with the offset held between zero and the
 * content's excess over the viewport. Layout calls laidOut, then contentLaidOut; the sizes stored
 * there bound later drags and wheel steps.
 */
#include "ui/ScrollArea.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "ui/Canvas.h"

namespace ui {

Vec2 ScrollArea::maxScrollOffset() const {
    return {horizontal ? std::max(0.0f, contentSize_.x - viewport_.x) : 0.0f,
            vertical ? std::max(0.0f, contentSize_.y - viewport_.y) : 0.0f};
}

void ScrollArea::setScrollOffset(Vec2 offset) {
    const Vec2 hi = maxScrollOffset();
    offset_ = {std::clamp(offset.x, 0.0f, hi.x), std::clamp(offset.y, 0.0f, hi.y)};
    place();
}

bool ScrollArea::takesDrag() const { return scrollingEnabled && (vertical || horizontal) && isActiveAndEnabled(); }

void ScrollArea::drag(const PointerEvent& e) {
    const Canvas* canvas = Canvas::of(sceneObject());
    const float scale = canvas ? canvas->scale() : 1.0f;
    // Divided by the canvas scale to get canvas units: a delta of 30 at scale 2 lowers the offset
    // by 15, so the content follows the pointer.
    setScrollOffset(offset_ - e.delta / scale);
}

void ScrollArea::scroll(Vec2 amount) { setScrollOffset(offset_ - amount * wheelStep); }

void ScrollArea::place() {
    RectTransform* c = content.get(sceneObject());
    if (!c) return;
    c->anchorMin = {0.0f, 0.0f};
    // A scrolling axis has both anchors at the start, so sizeDelta alone sets the content's size;
    // the other axis stretches with the viewport.
    c->anchorMax = {horizontal ? 0.0f : 1.0f, vertical ? 0.0f : 1.0f};
    c->pivot = {0.0f, 0.0f};
    c->anchoredPosition = -offset_;
}

void ScrollArea::laidOut(const Rect& viewport) {
    viewport_ = viewport.size();
    place();
}

void ScrollArea::contentLaidOut() {
    if (RectTransform* c = content.get(sceneObject())) contentSize_ = c->rect().size();
    // Content that shrank (rows removed) pulls the offset back in bounds.
    const Vec2 hi = maxScrollOffset();
    // setScrollOffset does the clamping: content shrinking to 350 in a viewport of 300 pulls an
    // offset of 200 back to 50.
    if (offset_.x > hi.x || offset_.y > hi.y) setScrollOffset(offset_);
}

}  // namespace ui
