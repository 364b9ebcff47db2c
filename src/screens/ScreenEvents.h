// The game event that opens each screen, or the popup, by the screen's name
// (what a front end's --screen NAME asks for).
#pragma once

#include <string_view>

namespace PassengerOrvellan {

// "GoTo LvUpFacility" for "LvUpFacilityView", ...; empty for a name that is not a screen.
std::string_view OpeningEvent(std::string_view screenName);
// The popup of that name when it is one a front end may open on its own, else empty.
std::string_view OpeningPopup(std::string_view screenName);
// The names OpeningEvent and OpeningPopup know, for a usage line: "LvUpFacilityView, ...".
std::string_view ScreenNames();

}  // namespace PassengerOrvellan
