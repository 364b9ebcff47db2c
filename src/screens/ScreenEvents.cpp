/*
 * Looks up what opens a screen by comparing its name with two constant tables, one giving a game
 * event, the other a popup name. A miss gives an empty view, so a caller can try one lookup and
 * then the other. The usage text is a third list, kept separately.
 */
#include "screens/ScreenEvents.h"

#include "content/UiNames.h"

namespace PassengerOrvellan {

namespace {
struct Opening {
    std::string_view screen, event;
};
// Names are compared whole, so the entries with a colon sit beside plain "Management" without
// depending on order. Names may share an event: "FacilityView" and "Management" both give
// GoToFacility.
constexpr Opening kOpenings[] = {
    {"LvUpFacilityView", UiNames::Event::GoToLvUpFacility},
    {"LvUpBuildingView", UiNames::Event::GoToLvUpBuilding},
    {"FacilityView", UiNames::Event::GoToFacility},
    {"LvUpParkChildView", UiNames::Event::GoToPark},
    {"MainMenu", UiNames::Event::GoToMainMenu},
    {"Task", UiNames::Event::GoToTask},
    {"AdView", UiNames::Event::GoToAd},
    {"Management", UiNames::Event::GoToFacility},
    {"Legendary", UiNames::Event::GoToLegendary},
    // The management screen on its promotion and property tabs.
    {"Management:Propaganda", UiNames::Event::GoToPropaganda},
    {"Management:Property", UiNames::Event::GoToProperty},
};
constexpr std::string_view kPopups[] = {
    UiNames::Popup::Offlinenew, UiNames::Popup::TimeLimited, UiNames::Popup::Info,       UiNames::Popup::Option,
    UiNames::Popup::Praise,     UiNames::Popup::Shop,        UiNames::Popup::Hire,       UiNames::Popup::Quickshop,
    UiNames::Popup::Supergate,  UiNames::Popup::Legendpack,  UiNames::Popup::Dimandpack, UiNames::Popup::Shopicon,
    UiNames::Popup::Restore,    UiNames::Popup::Firstpack,   UiNames::Popup::Vip,        UiNames::Popup::NOad,
    UiNames::Popup::Inter};
}  // namespace

std::string_view OpeningEvent(std::string_view screenName) {
    for (const auto& o : kOpenings)
        if (o.screen == screenName) return o.event;
    return {};
}

std::string_view OpeningPopup(std::string_view screenName) {
    // Only a whole match counts, so a suffix such as the type after "Popup_Vip" has to be cut off
    // before the call.
    for (std::string_view p : kPopups)
        if (p == screenName) return p;
    return {};
}

std::string_view ScreenNames() {
    // Typed by hand: an entry added to either table must be added here too, or the usage line will
    // not show it.
    return "LvUpFacilityView, LvUpBuildingView, FacilityView, LvUpParkChildView, MainMenu, Task, AdView, Management, "
           "Management:Propaganda, Management:Property, Legendary, Popup_Offlinenew, Popup_TimeLimited, Popup_Info, "
           "Popup_Option, Popup_Praise, Popup_shop, Popup_hire, Popup_quickshop, Popup_supergate, Popup_legendpack, "
           "Popup_dimandpack, Popup_shopicon, Popup_Restore, Popup_Firstpack, Popup_Vip[:TYPE], "
           "Popup_NOad, Popup_Inter";
}

}  // namespace PassengerOrvellan
