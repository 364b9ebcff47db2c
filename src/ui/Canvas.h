// A canvas: the root of a tree of widgets, laid out for a screen size.
//
// Widgets are laid out in canvas units and scaled to pixels: the canvas is
// designed for `referenceSize` and scales by the screen's width against it,
// its height, or between the two in proportion (`match` 0 width, 1 height,
// with the geometric blend in between), so a phone layout keeps its look on
// any window; or, with `fitBothWays`, by the smaller of the two factors
// (ScreenFit.h), so the design fits a narrow window and a wide one alike.
// Texts never get smaller than `minTextPixels` (0: no floor). In a window
// taller than wide, widgets with a portrait rectangle take it. layout() resolves every rectangle and fits every text;
// then collect() lists what to draw and hitTest() answers what a pointer is over. Objects without a RectTransform fill
// their parent. Inactive objects and their children are skipped; scroll areas clip what lies under them; views fade
// what lies under them.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "ui/DeferredLayout.h"
#include "ui/DrawList.h"
#include "ui/Geometry.h"
#include "ui/RectTransform.h"

namespace ui {

class Graphic;

class Canvas : public engine::Cloneable<Canvas> {
public:
    Vec2 referenceSize{720.0f, 1280.0f};
    float match = 0.5f;
    bool fitBothWays = false;
    float minTextPixels = 0.0f;
    // Canvases are drawn (and hit) in this order, lowest first.
    int sortOrder = 0;

    // The canvas the object lies on (the nearest above it, or its own), or null.
    static Canvas* of(const engine::SceneObject& object);

    void layout(Vec2 screenSize);
    // Appends what to draw, in order, to the list.
    void collect(DrawList& out) const;
    // The topmost graphic that catches pointers at the point (pixels), or null.
    Graphic* hitTest(Vec2 point) const;

    float scale() const {
        settleLayout();
        return scale_;
    }
    // The window is taller than wide (as of the last layout).
    bool portrait() const { return screenSize().y > screenSize().x; }
    Vec2 screenSize() const {
        settleLayout();
        return screen_;
    }
    // The canvas's size in its own units.
    Vec2 size() const { return screenSize() / scale(); }

    void onEnable() override;
    void onDisable() override;
    std::string_view typeName() const override { return "Canvas"; }

private:
    struct Node {
        engine::ObjectRef object;
        Graphic* graphic;
        Rect rect;  // pixels
        Rect clip;  // pixels
        float alpha;
        float scale;  // pixels per unit here (canvas and widget scales together)
        bool hits;    // takes pointers (inside a view that takes them)
        int depth;
    };
    void walk(engine::SceneObject& object, const Rect& parentRect, const Placement& parentPlacement, const Rect& clip,
              float alpha, bool hits, int depth);

    Vec2 screen_{0.0f};
    float scale_ = 1.0f;
    std::vector<Node> nodes_;
};

}  // namespace ui
