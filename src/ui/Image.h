// A picture by name, tinted by the graphic's colour; without a picture a
// plain panel in that colour. `fill` shows part of it (bars and rings).
#pragma once

#include <string>
#include <string_view>

#include "ui/Graphic.h"

namespace ui {

class Image : public engine::Cloneable<Image, Graphic> {
public:
    Image() = default;
    explicit Image(std::string picture) : picture(std::move(picture)) {}

    // Resource name, e.g. "Sprites/FacilityChildren/child_3/icon".
    std::string picture;
    float fill = 1.0f;

    void describe(DrawItem& item) const override;
    std::string_view typeName() const override { return "Image"; }
};

}  // namespace ui
