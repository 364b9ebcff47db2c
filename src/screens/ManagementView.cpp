#include "screens/ManagementView.h"

#include "content/UiNames.h"

namespace PassengerOrvellan {

void ManagementView::start() {
    const engine::SceneObject& self = sceneObject();
    // A tab without its view is a feature still to come: its toggle stays hidden.
    const auto hideMissing = [&](const ui::ChildRef<ui::Toggle>& toggle, const screens::ObjectRef& view) {
        if (ui::Toggle* t = toggle.get(self); t && !view.get(self)) t->sceneObject().setActive(false);
    };
    hideMissing(facilityToggle, facilityView);
    hideMissing(propagandaToggle, propagandaView);
    hideMissing(propertyToggle, propertyView);
    listening_ = ui::UserInterface::get().events().listenAll([this](const ui::GameEvent& e) { OnMessage(e); });
}

void ManagementView::HideTabs() {
    const engine::SceneObject& self = sceneObject();
    for (const auto* view : {&facilityView, &propagandaView, &propertyView}) screens::setActive(*view, self, false);
    for (const auto* toggle : {&facilityToggle, &propagandaToggle, &propertyToggle})
        if (ui::Toggle* t = toggle->get(self)) t->setIsOn(false);
}

void ManagementView::showTab(const ui::ChildRef<ui::Toggle>& toggle, const screens::ObjectRef& view) {
    screens::setActive(view, sceneObject(), true);
    if (ui::Toggle* t = toggle.get(sceneObject())) t->setIsOn(true);
}

void ManagementView::OnMessage(const ui::GameEvent& e) {
    using namespace UiNames::Event;
    if (!e.source || (e.name != GoToFacility && e.name != GoToPropaganda && e.name != GoToProperty)) return;
    HideTabs();
    if (e.name == GoToFacility) {
        showTab(facilityToggle, facilityView);
    } else if (e.name == GoToPropaganda) {
        showTab(propagandaToggle, propagandaView);
    } else if (e.name == GoToProperty) {
        showTab(propertyToggle, propertyView);
    }
}

}  // namespace PassengerOrvellan
