/*
 * Maps a screen name to its event through a small fixed table, compared exactly and with case.
 */
#include "screens/ScreenEvents.h"

namespace PassengerOrvellan {

namespace {
struct Opening {
    std::string_view screen, event;
};
constexpr Opening kOpenings[] = {
    {"LvUpFacilityView", "GoTo LvUpFacility"},
    {"LvUpBuildingView", "GoTo LvUpBuilding"},
    {"FacilityView", "GoTo Facility"},
    {"LvUpParkChildView", "GoTo Park"},
};
}  // namespace

std::string_view OpeningEvent(std::string_view screenName) {
    for (const auto& o : kOpenings)
        if (o.screen == screenName) return o.event;
    return {};
}

// Written out by hand in table order, so a new row in kOpenings needs its name added here too.
std::string_view ScreenNames() { return "LvUpFacilityView, LvUpBuildingView, FacilityView, LvUpParkChildView"; }

}  // namespace PassengerOrvellan
