/*
 * Turns anchors, pivot and sizes into a rectangle in canvas units, and builds the mapping from
 * those units to pixels. resolve() reads the parent's finished rectangle and placement, so parents
 * must be resolved first. The local scale enters only the placement, never the rectangle.
 */
#include "ui/RectTransform.h"

#include "engine/SceneObject.h"

namespace ui {

Rect Placement::apply(const Rect& r) const {
    const Vec2 a = apply(r.min());
    return {a.x, a.y, r.width * scale.x, r.height * scale.y};
}

RectPlace RectPlace::stretched(float left, float top, float right, float bottom) {
    // With left 10 and right 30, the x size delta is -40 and the position -10; in a parent 200
    // wide, resolve() gives x from 10 to 170.
    return {{0.0f, 0.0f},
            {1.0f, 1.0f},
            {0.5f, 0.5f},
            {(left - right) * 0.5f, (top - bottom) * 0.5f},
            {-(left + right), -(top + bottom)}};
}

void RectTransform::setPlace(const RectPlace& p) {
    anchorMin = p.anchorMin;
    anchorMax = p.anchorMax;
    pivot = p.pivot;
    anchoredPosition = p.anchoredPosition;
    sizeDelta = p.sizeDelta;
}

void RectTransform::resolve(const Rect& parentRect, const Placement& parentPlacement) {
    parentRect_ = parentRect;
    const Vec2 parentMin = parentRect.min();
    const Vec2 parentSize = parentRect.size();
    const RectPlace here = hasPortrait && parentPlacement.portrait
                               ? portraitPlace
                               : RectPlace{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    const Vec2 lo = parentMin + here.anchorMin * parentSize;
    const Vec2 hi = parentMin + here.anchorMax * parentSize;
    const Vec2 size = (hi - lo) + here.sizeDelta;
    const Vec2 pivotAt = lo + (hi - lo) * here.pivot + here.anchoredPosition;
    const Vec2 min = pivotAt - here.pivot * size;
    rect_ = {min.x, min.y, size.x, size.y};

    // Scaling about the pivot: pixel = parent(pivot + s * (p - pivot)).
    const auto& scale3 = sceneObject().transform().localScale;
    const Vec2 s{scale3.x, scale3.y};
    placement_.scale = parentPlacement.scale * s;
    placement_.portrait = parentPlacement.portrait;
    // Keeps the pivot fixed: at p = pivotAt the scale terms cancel, leaving the pixel the parent's
    // own mapping gives.
    placement_.offset = parentPlacement.offset + parentPlacement.scale * (pivotAt - s * pivotAt);
}

}  // namespace ui
