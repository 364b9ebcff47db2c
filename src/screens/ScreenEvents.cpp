#include "screens/ScreenEvents.h"

#include "content/UiNames.h"

namespace PassengerOrvellan {

namespace {
struct Opening {
    std::string_view screen, event;
};
constexpr Opening kOpenings[] = {
    {"LvUpFacilityView", UiNames::Event::GoToLvUpFacility},
    {"LvUpBuildingView", UiNames::Event::GoToLvUpBuilding},
    {"FacilityView", UiNames::Event::GoToFacility},
    {"LvUpParkChildView", UiNames::Event::GoToPark},
};
}  // namespace

std::string_view OpeningEvent(std::string_view screenName) {
    for (const auto& o : kOpenings)
        if (o.screen == screenName) return o.event;
    return {};
}

std::string_view ScreenNames() { return "LvUpFacilityView, LvUpBuildingView, FacilityView, LvUpParkChildView"; }

}  // namespace PassengerOrvellan
