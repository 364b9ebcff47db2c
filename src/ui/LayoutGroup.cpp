/*
 * Runs one offset along the stacking axis, writing each child's place from it and, if asked, the
 * object's own length.
 */
#include "ui/LayoutGroup.h"

#include "engine/SceneObject.h"
#include "ui/RectTransform.h"

namespace ui {

// Inactive, destroyed or rectangle-less children take neither room nor spacing. With paddingStart
// 10, spacing 5 and unscaled lengths 40 and 20, children land at 10 and 55.
void LayoutGroup::arrange(engine::SceneObject& object, bool portrait) {
    const int axis = vertical ? 1 : 0;
    float at = paddingStart;
    bool first = true;
    for (auto* child : object.children()) {
        if (!child->activeSelf() || child->destroyed()) continue;
        auto* r = child->getComponent<RectTransform>();
        if (!r) continue;
        if (!first) at += spacing;
        first = false;
        // A row with a place of its own in a tall window is stacked by that place.
        const bool own = portrait && r->hasPortrait;
        (own ? r->portraitPlace.anchorMin : r->anchorMin)[axis] = 0.0f;
        (own ? r->portraitPlace.anchorMax : r->anchorMax)[axis] = 0.0f;
        (own ? r->portraitPlace.pivot : r->pivot)[axis] = 0.0f;
        (own ? r->portraitPlace.anchoredPosition : r->anchoredPosition)[axis] = at;
        // Scaled length: 40 at scale 0.5 advances by 20.
        at += (own ? r->portraitPlace.sizeDelta : r->sizeDelta)[axis] * child->transform().localScale[axis];
    }
    at += paddingEnd;
    if (fitContent)
        if (auto* own = object.getComponent<RectTransform>()) {
            own->sizeDelta[axis] = at;
            // Both places get this length, whichever orientation was stacked.
            if (own->hasPortrait) own->portraitPlace.sizeDelta[axis] = at;
        }
}

}  // namespace ui
