/*
 * Credits a reward a second time and reports it to the interface, the ad service and the
 * analytics. The figure passed on is what AddMoney returned, not the bonus asked for.
 */
#include "station/InterBonus.h"

#include <string>

#include "content/UiNames.h"
#include "economy/Config.h"
#include "progress/GameDataManager.h"
#include "services/AnalyUtil.h"
#include "services/NetworkUtil.h"
#include "ui/PopupQueue.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan::InterBonus {

BigInteger PayAgain(const BigInteger& bonus, std::string_view scene) {
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Inter);
    BigInteger credited = GameDataManager::instance().AddMoney(bonus, false);
    // The popup is asked for before this message goes out, because the message carries the amount
    // it shows.
    ui::UserInterface::get().messages().send(InterBonusShown{credited});
    NetworkUtil::Instance().PostAD(kReportLoc, kReportType, 1, 0, 0);
    SendEvent(Config::Ad_IS_Finish, scene);
    return credited;
}

void SendEvent(std::string_view event, std::string_view scene) {
    AnalyUtil::sendEvent(event, {{"Scene", std::string(scene)}});
}

}  // namespace PassengerOrvellan::InterBonus
