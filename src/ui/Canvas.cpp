/*
 * Turns a tree of scene objects into a flat list of placed graphics, which drawing and pointer
 * tests then read without walking the tree again. layout() picks the scale and rebuilds nodes_
 * through the recursive walk(), parents before children, so the list is in drawing order.
 * collect() reads it forwards and hitTest() backwards. Both settle a postponed layout first, so
 * they don't answer from an outdated list.
 */
#include "ui/Canvas.h"

#include <cmath>

#include "ui/Graphic.h"
#include "ui/LayoutGroup.h"
#include "ui/RectTransform.h"
#include "ui/ScreenFit.h"
#include "ui/ScrollArea.h"
#include "ui/Text.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace ui {

Canvas* Canvas::of(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

void Canvas::onEnable() { UserInterface::get().addCanvas(*this); }

void Canvas::onDisable() {
    // Uses instance() and not get(), so a canvas disabled when no interface exists does nothing.
    if (auto* ui = UserInterface::instance()) ui->removeCanvas(*this);
}

void Canvas::layout(Vec2 screenSize) {
    // A layout of the whole interface put off is made first, so that it never
    // runs inside this one's walk.
    settleLayout();
    screen_ = screenSize;
    const float w = referenceSize.x > 0.0f ? screenSize.x / referenceSize.x : 1.0f;
    const float h = referenceSize.y > 0.0f ? screenSize.y / referenceSize.y : 1.0f;
    // The blend is done on logarithms, so opposite factors cancel: twice the width and half the
    // height at match 0.5 give a scale of 1, where a plain average would give 1.25.
    scale_ = fitBothWays ? fitScale(screenSize, referenceSize)
                         : std::exp(std::log(w) * (1.0f - match) + std::log(h) * match);
    // A window of zero width or height can make the scale zero or NaN, which would break the
    // divisions below.
    if (!(scale_ > 0.0f) || !std::isfinite(scale_)) scale_ = 1.0f;
    nodes_.clear();
    // The root is in canvas units: a 1440 by 2560 window at scale 2 gives 720 by 1280.
    const Rect root{0.0f, 0.0f, screenSize.x / scale_, screenSize.y / scale_};
    Placement placement;
    placement.scale = Vec2{scale_};
    placement.portrait = screenSize.y > screenSize.x;
    const Rect screen{0.0f, 0.0f, screenSize.x, screenSize.y};
    for (auto* child : sceneObject().children()) walk(*child, root, placement, screen, 1.0f, true, 1);
}

void Canvas::walk(engine::SceneObject& object, const Rect& parentRect, const Placement& parentPlacement,
                  const Rect& clip, float alpha, bool hits, int depth) {
    if (!object.activeInHierarchy() || object.destroyed()) return;

    // One look at each component serves the whole node: its role says what it is.
    RectTransform* rt = nullptr;
    View* view = nullptr;
    ScrollArea* scroll = nullptr;
    LayoutGroup* group = nullptr;
    // An index, not a pointer, because nodes_ may reallocate as it grows. This object's graphics
    // lie together from here, as its children are walked later.
    const std::size_t firstGraphic = nodes_.size();
    int graphics = 0;
    for (const auto& c : object.components()) {
        auto* part = dynamic_cast<Part*>(c.get());
        if (!part) continue;
        switch (part->role()) {
            case Part::Role::Rect:
                if (!rt) rt = static_cast<RectTransform*>(part);
                break;
            case Part::Role::View:
                if (!view) view = static_cast<View*>(part);
                break;
            case Part::Role::ScrollArea:
                if (!scroll) scroll = static_cast<ScrollArea*>(part);
                break;
            case Part::Role::LayoutGroup:
                if (!group) group = static_cast<LayoutGroup*>(part);
                break;
            case Part::Role::Graphic:
                if (part->enabled()) {
                    // Placed below, once the rectangle is known.
                    nodes_.push_back({object.ref(), static_cast<Graphic*>(part), {}, clip, 0.0f, 1.0f, false, depth});
                    ++graphics;
                }
                break;
        }
    }
    if (view) {
        // Nested views multiply: 0.5 inside 0.5 draws at 0.25. Once a view refuses pointers,
        // nothing below it can take them again.
        alpha *= view->alpha();
        hits = hits && view->takesPointers();
    }
    // Runs before the children are walked, so their rectangles are resolved after the group has
    // arranged them.
    if (group && group->enabled()) group->arrange(object, parentPlacement.portrait);

    Rect rect = parentRect;
    Placement placement = parentPlacement;
    if (rt) {
        rt->resolve(parentRect, parentPlacement);
        rect = rt->rect();
        placement = rt->placement();
    }
    const Rect pixels = placement.apply(rect);

    for (int i = 0; i < graphics; ++i) {
        Node& n = nodes_[firstGraphic + i];
        // The pixel floor is converted to local units: 20 pixels at scale 2 is 10 units.
        n.graphic->fitTo(rect.size(), minTextPixels > 0.0f ? minTextPixels / placement.scale.y : 0.0f);
        n.rect = pixels;
        n.alpha = alpha;
        n.scale = placement.scale.y;
        n.hits = hits;
    }

    Rect childClip = clip;
    if (scroll && scroll->enabled()) {
        // Intersected with the inherited clip, so a nested scroll area cannot show beyond the
        // outer one. The object's own graphics keep the outer clip.
        childClip = clip.intersect(pixels);
        scroll->laidOut(rect);
    }
    for (auto* child : object.children()) walk(*child, rect, placement, childClip, alpha, hits, depth + 1);
    if (scroll && scroll->enabled()) scroll->contentLaidOut();
}

void Canvas::collect(DrawList& out) const {
    settleLayout();
    out.screenSize = screen_;
    out.scale = scale_;
    for (const Node& n : nodes_) {
        // The object reference is tested before n.graphic, a raw pointer, is used, since the
        // object may have gone after the layout.
        if (!n.object || n.alpha <= 0.0f) continue;
        if (n.rect.intersect(n.clip).empty() && !n.rect.empty()) continue;  // scrolled out of sight
        DrawItem item;
        item.graphic = n.graphic;
        item.rect = n.rect;
        item.clip = n.clip;
        item.color = n.graphic->color.withAlpha(n.alpha);
        item.style = n.graphic->style;
        item.depth = n.depth;
        n.graphic->describe(item);
        // describe() fills these sizes in widget units, while the rectangle is already in pixels,
        // so they are scaled after it.
        item.fontSize *= n.scale;
        item.outlineWidth *= n.scale;
        out.items.push_back(item);
    }
}

Graphic* Canvas::hitTest(Vec2 point) const {
    settleLayout();
    // Backwards, because what is drawn last lies on top.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& n = *it;
        if (!n.hits || n.alpha <= 0.0f || !n.clip.contains(point) || !n.rect.contains(point)) continue;
        // Enabled state is asked again here, as a graphic may have been switched off after the
        // layout.
        if (!n.object || !n.graphic->raycastTarget || !n.graphic->isActiveAndEnabled()) continue;
        return n.graphic;
    }
    return nullptr;
}

}  // namespace ui
