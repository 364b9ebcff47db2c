/*
 * Caches the RectTransform of the graphic's object, looking again on request while none has been
 * found.
 */
#include "ui/Graphic.h"

#include "engine/SceneObject.h"
#include "ui/RectTransform.h"

namespace ui {

void Graphic::onCreate() { rect_ = sceneObject().getComponent<RectTransform>(); }

RectTransform* Graphic::rectTransform() const {
    if (!rect_) rect_ = sceneObject().getComponent<RectTransform>();
    return rect_;
}

}  // namespace ui
