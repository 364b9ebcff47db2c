// The base of every widget that shows something: a colour (multiplied with
// its view's fade), a theme style name the renderer draws it with ("card",
// "button.primary", ...; empty for the plain look), and whether it catches
// pointers. A graphic sits on an object that also has a RectTransform.
#pragma once

#include <string>
#include <string_view>

#include "ui/Geometry.h"
#include "ui/Part.h"

namespace ui {

class RectTransform;
struct DrawItem;

class Graphic : public Part {
public:
    Role role() const override { return Role::Graphic; }
    Color color;
    std::string style;
    // A pointer over this graphic is over the interface (and stops there).
    bool raycastTarget = true;

    // The rectangle this graphic sits in (null without a RectTransform).
    RectTransform* rectTransform() const;

    // Fills the kind-specific parts of a draw item; the canvas has set its
    // rectangle, clip and colour already.
    virtual void describe(DrawItem& item) const = 0;
    // Fits its content to the box it was laid out in (canvas units); texts
    // shrink to fit, never below sizeFloor (canvas units).
    virtual void fitTo(Vec2 box, float sizeFloor) {
        (void)box;
        (void)sizeFloor;
    }

    void onCreate() override;

private:
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace ui
