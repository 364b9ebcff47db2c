// What a renderer needs to draw a laid-out canvas, as a flat list in drawing
// order (parents before children, siblings in order). Canvas::collect fills
// it; texts and picture names are views of the widgets' own strings, valid
// until the widgets change. The list keeps its capacity, so collecting a warm
// screen again allocates nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class Graphic;

enum class DrawKind : std::uint8_t { Image, Text, Button, Toggle, Progress, ScrollArea };

enum class TextAlign : std::uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The look of a control at this moment.
enum class ControlState : std::uint8_t { Normal, Pressed, Disabled };

struct DrawItem {
    DrawKind kind = DrawKind::Image;
    const Graphic* graphic = nullptr;  // the widget itself, for anything further
    Rect rect;                         // pixels
    Rect clip;                         // pixels; drawing stays inside
    Color color;                       // the view fades already applied
    std::string_view style;            // theme style name
    int depth = 0;                     // depth under the canvas

    // Images: the picture name (empty: a plain panel in the colour) and how
    // much of it shows (1 whole; progress rings and bars fill less).
    std::string_view picture;
    float fill = 1.0f;

    // Texts: the text, its size in pixels after shrinking to fit, outline, alignment.
    std::string_view text;
    float fontSize = 0.0f;
    Color outlineColor;
    float outlineWidth = 0.0f;  // pixels; 0: none
    TextAlign align = TextAlign::Center;
    bool wrap = false;
    bool bold = false;

    // Buttons and toggles.
    ControlState state = ControlState::Normal;
    bool on = false;  // toggles
};

struct DrawList {
    std::vector<DrawItem> items;
    Vec2 screenSize{0.0f};
    float scale = 1.0f;  // pixels per canvas unit

    void clear() { items.clear(); }
};

}  // namespace ui
