/*
 * Switches the management screen between its three tabs. Navigation events and toggle taps both
 * end in ShowTab(), which hides every view, shows the chosen one and calls its OnShow(). An event
 * may come before start(), so both ShowTab() and start() go through ensureStarted(), which does
 * the setup once. tabChosen_ then keeps start() from putting the facility tab over the one already
 * asked for.
 */
#include "screens/ManagementView.h"

#include "content/UiNames.h"
#include "screens/FacilityView.h"
#include "screens/PropagandaView.h"
#include "screens/PropertyView.h"

namespace PassengerOrvellan {

// Listening starts with the screen's life: its object stays inactive until
// the screen first shows, and the event that shows it must reach it.
void ManagementView::onCreate() {
    listening_ = ui::UserInterface::get().events().listenAll([this](const ui::GameEvent& e) { OnMessage(e); });
}

void ManagementView::ensureStarted() {
    // A second pass would add every toggle handler again, and one tap would then show its tab
    // twice.
    if (started_) return;
    started_ = true;
    const engine::SceneObject& self = sceneObject();
    // A tab without its view is a feature still to come: its toggle stays hidden.
    const auto hideMissing = [&](const ui::ChildRef<ui::Toggle>& toggle, const screens::ObjectRef& view) {
        if (ui::Toggle* t = toggle.get(self); t && !view.get(self)) t->sceneObject().setActive(false);
    };
    hideMissing(facilityToggle, facilityView);
    hideMissing(propagandaToggle, propagandaView);
    hideMissing(propertyToggle, propertyView);
    for (auto [toggle, tab] : {std::pair{&facilityToggle, Tab::Facility}, std::pair{&propagandaToggle, Tab::Propaganda},
                               std::pair{&propertyToggle, Tab::Property}}) {
        ui::Toggle* t = toggle->get(self);
        if (!t) continue;
        const Tab shown = tab;  // a structured binding cannot be captured everywhere
        toggles_.emplace_back(t, t->onValueChanged.add([this, shown](bool on) {
            // Only switching on counts; a toggle going off says nothing about which tab to show.
            if (on) ShowTab(shown);
        }));
    }
}

void ManagementView::start() {
    ensureStarted();
    // The screen opens on the facility tab until an event asks for another.
    if (!tabChosen_) ShowTab(Tab::Facility);
}

void ManagementView::onDestroy() {
    listening_.reset();
    for (auto& [t, id] : toggles_) t->onValueChanged.remove(id);
    toggles_.clear();
}

void ManagementView::HideTabs() {
    const engine::SceneObject& self = sceneObject();
    for (const auto* view : {&facilityView, &propagandaView, &propertyView}) screens::setActive(*view, self, false);
    for (const auto* toggle : {&facilityToggle, &propagandaToggle, &propertyToggle})
        if (ui::Toggle* t = toggle->get(self)) t->setIsOn(false, false);
}

void ManagementView::ShowTab(Tab tab) {
    ensureStarted();
    tabChosen_ = true;
    HideTabs();
    engine::SceneObject& self = sceneObject();
    // Returns the view's object, or null when the layout has none, so the promotion and property
    // cases below skip OnShow() for a missing view.
    const auto show = [&](const ui::ChildRef<ui::Toggle>& toggle, const screens::ObjectRef& view) {
        screens::setActive(view, self, true);
        // Set with false as the second argument: a change signal from here would enter ShowTab()
        // again through the handler added in ensureStarted().
        if (ui::Toggle* t = toggle.get(self)) t->setIsOn(true, false);
        return screens::objectOf(view, self);
    };
    switch (tab) {
        case Tab::Facility:
            show(facilityToggle, facilityView);
            // FacilityView is looked up on the screen's own object, while the other two components
            // sit on their view objects.
            if (auto* list = self.getComponent<FacilityView>()) list->OnShow();
            break;
        case Tab::Propaganda:
            if (engine::SceneObject* o = show(propagandaToggle, propagandaView))
                if (auto* campaigns = o->getComponent<PropagandaView>()) campaigns->OnShow();
            break;
        case Tab::Property:
            if (engine::SceneObject* o = show(propertyToggle, propertyView))
                if (auto* totals = o->getComponent<PropertyView>()) totals->OnShow();
            break;
    }
}

void ManagementView::OnMessage(const ui::GameEvent& e) {
    using namespace UiNames::Event;
    // The listener receives events of all names, so others are dropped here, as are those without
    // a source. Past this line only three names remain, which is why the last choice below needs
    // no test.
    if (!e.source || (e.name != GoToFacility && e.name != GoToPropaganda && e.name != GoToProperty)) return;
    ShowTab(e.name == GoToFacility ? Tab::Facility : e.name == GoToPropaganda ? Tab::Propaganda : Tab::Property);
}

}  // namespace PassengerOrvellan
