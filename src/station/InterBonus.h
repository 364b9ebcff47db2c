// The bonus an interstitial pays once more at a vending machine or a courier:
// the place paid its tap reward at once and registered for the interstitial;
// when the native part says the interstitial was shown, the same amount is
// credited again, the bonus popup ("Popup_Inter") opens and shows it, and the
// outcome is reported (place 8, an interstitial).
//
// The popup lives with the screens: it hears the amount through the
// interface's typed messages (InterBonusShown), sent once the popup is asked
// for.
#pragma once

#include <string_view>

#include "economy/BigInteger.h"

namespace PassengerOrvellan {

// Sent on ui::UserInterface's messages after "Popup_Inter" was asked for.
struct InterBonusShown {
    BigInteger money;  // what the interstitial credited
};

namespace InterBonus {

inline constexpr int kReportLoc = 8;
inline constexpr int kReportType = 4;  // an interstitial

// Credits the bonus again (not doubled), opens the popup with it, reports
// the shown interstitial and sends "Ad_IS_Finish" for the scene. The credit.
BigInteger PayAgain(const BigInteger& bonus, std::string_view scene);
// An analytics event of the place ("Scene" = scene).
void SendEvent(std::string_view event, std::string_view scene);

}  // namespace InterBonus

}  // namespace PassengerOrvellan
