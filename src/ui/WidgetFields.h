// What the component kinds of the interface files share when they read their
// fields (engine/FieldReader.h): colours, fields that must be there, the
// parts a widget drives (kept as paths, so a copy of a template drives its
// own), and ChildRef as a reference member:
//
//     kinds.add<FacilityLvUpItem>("FacilityLvUpItem", [](FacilityLvUpItem& item, engine::FieldReader& in) {
//         ui::requireReference(in, "button", &FacilityLvUpItem::button);  // a ui::ChildRef<ui::Button>
//         in.read("longClickInterval", item.longClickInterval);
//     });
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/FieldReader.h"
#include "ui/ChildRef.h"
#include "ui/Geometry.h"

namespace engine::fieldref {
// A ChildRef member takes its target by the path from the component's widget.
template <class T>
struct Slot<ui::ChildRef<T>> {
    static const std::type_info* wanted() { return &typeid(T); }
    static bool assign(ui::ChildRef<T>& slot, SceneObject* target, Component& self) {
        T* component = target ? target->getComponent<T>() : nullptr;
        slot.set(self.sceneObject(), component);
        return !target || component;
    }
};
}  // namespace engine::fieldref

namespace ui {

// "#RRGGBB" or "#RRGGBBAA"; anything else refuses the component.
inline bool readColor(engine::FieldReader& in, std::string_view field, Color& color) {
    std::string text;
    if (!in.read(field, text)) return false;
    const auto parsed = Color::parse(text);
    if (!parsed) in.fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    color = *parsed;
    return true;
}

// A field the component cannot do without: missing when absent.
template <class T>
void require(engine::FieldReader& in, std::string_view field, T& value) {
    if (!in.read(field, value)) in.fail(field, "missing");
}

template <class C, class M>
void requireReference(engine::FieldReader& in, std::string_view field, M C::*member) {
    if (!in.reference(field, member)) in.fail(field, "missing");
}

// A part the widget drives (a button's label): a path inside the widget.
template <class C, class T>
void readPart(engine::FieldReader& in, std::string_view field, ChildRef<T> C::*member) {
    std::string path;
    if (!in.read(field, path)) return;
    if (path.starts_with('/') || path.find("..") != std::string::npos)
        in.fail(field, "must lead to a part inside the widget (no \"/\" at the start, no \"..\")");
    in.reference(field, member);
}

}  // namespace ui
