#include "content/ContentWidgetKinds.h"

#include "content/LocalizationCom.h"
#include "engine/SceneObject.h"
#include "ui/FieldReader.h"
#include "ui/Text.h"
#include "ui/WidgetKinds.h"

namespace PassengerOrvellan {

void AddContentWidgetKinds(ui::WidgetKinds& kinds) {
    kinds.add("LocalizationCom", [](ui::FieldReader& r, engine::SceneObject& o) {
        if (!o.getComponent<ui::Text>()) r.error("a LocalizationCom goes beside a Text, listed after it");
        o.addComponent<LocalizationCom>().isFit = r.flag("isFit", false);
    });
}

}  // namespace PassengerOrvellan
