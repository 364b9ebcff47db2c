/*
 * Walks the children in order, writing a running offset along one axis into each RectTransform.
 */
#include "ui/LayoutGroup.h"

#include "engine/SceneObject.h"
#include "ui/RectTransform.h"

namespace ui {

void LayoutGroup::arrange(engine::SceneObject& object) {
    const int axis = vertical ? 1 : 0;
    float at = paddingStart;
    bool first = true;
    for (auto* child : object.children()) {
        if (!child->activeSelf() || child->destroyed()) continue;
        auto* r = child->getComponent<RectTransform>();
        if (!r) continue;
        // Skipped children leave no gap, as spacing is added only between placed ones.
        if (!first) at += spacing;
        first = false;
        r->anchorMin[axis] = 0.0f;
        r->anchorMax[axis] = 0.0f;
        r->pivot[axis] = 0.0f;
        r->anchoredPosition[axis] = at;
        // Heights 40 and 60, unscaled, with spacing 10 and paddings of 5 land at 5 and 55; the
        // total is 120.
        at += r->sizeDelta[axis] * child->transform().localScale[axis];
    }
    at += paddingEnd;
    if (fitContent)
        if (auto* own = object.getComponent<RectTransform>()) own->sizeDelta[axis] = at;
}

}  // namespace ui
