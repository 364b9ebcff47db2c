// The base of the interface's components that the canvas layout looks at,
// each telling its role, so one look at a component tells the layout what
// it is (the layout walks every widget every frame).
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace ui {

class Part : public engine::Component {
public:
    enum class Role : std::uint8_t { Rect, View, ScrollArea, LayoutGroup, Graphic };
    virtual Role role() const = 0;
};

}  // namespace ui
