/*
 * Registers LocalizationCom with a reader that demands a Text on the same object before it takes
 * the field isFit.
 */
#include "content/ContentWidgetKinds.h"

#include "content/LocalizationCom.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/SceneObject.h"
#include "ui/Text.h"

namespace PassengerOrvellan {

void AddContentWidgetKinds(engine::ComponentRegistry& kinds) {
    kinds.add<LocalizationCom>("LocalizationCom", [](LocalizationCom& c, engine::FieldReader& in) {
        if (!in.object().getComponent<ui::Text>()) in.fail("", "a LocalizationCom goes beside a Text, listed after it");
        // Sets the default before the read, whatever the component held.
        c.isFit = false;
        in.read("isFit", c.isFit);
    });
}

}  // namespace PassengerOrvellan
