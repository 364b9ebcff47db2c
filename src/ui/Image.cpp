/*
 * Passes the picture name and fill on unchanged, without clamping fill.
 */
#include "ui/Image.h"

#include "ui/DrawList.h"

namespace ui {

void Image::describe(DrawItem& item) const {
    item.kind = DrawKind::Image;
    item.picture = picture;
    item.fill = fill;
}

}  // namespace ui
