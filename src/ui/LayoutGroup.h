// Stacks the active children of its object in a column (or a row), in
// order, with padding and spacing, each keeping its own height (width); the
// cross axis is left to the children's own anchors. With fitContent the
// object's own size follows the stack (a scroll area's content).
#pragma once

#include <string_view>

#include "ui/Part.h"

namespace engine {
class SceneObject;
}

namespace ui {

class LayoutGroup : public engine::Cloneable<LayoutGroup, Part> {
public:
    Role role() const override { return Role::LayoutGroup; }
    bool vertical = true;
    float spacing = 0.0f;
    float paddingStart = 0.0f;  // top (or left)
    float paddingEnd = 0.0f;    // bottom (or right)
    bool fitContent = false;

    // Places the children (the canvas calls it before laying them out).
    // `portrait`: laid out for a window taller than wide (children with a portrait place are stacked by it).
    void arrange(engine::SceneObject& object, bool portrait = false);
    std::string_view typeName() const override { return "LayoutGroup"; }
};

}  // namespace ui
