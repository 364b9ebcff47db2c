// The interstitial's bonus popup: after an interstitial was shown at a
// vending machine or a courier, the place paid its bonus a second time and
// this popup says so: a welcome, what happened, and the bonus of both
// payments (setMoney(num) shows 2 x num, in the money format). Continue
// closes it and the coins fly to the top bar.
//
// The place opens it and tells it the amount through the interface's
// messages (station/InterBonus.h), so the amount arrives even before the
// popup's first frame.
#pragma once

#include "content/UiNames.h"
#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Messages.h"

namespace PassengerOrvellan {

class Popup_Inter : public engine::Cloneable<Popup_Inter> {
public:
    static constexpr std::string_view kPopupName = UiNames::Popup::Inter;

    ui::ChildRef<ui::Text> welcomeText, detailText, earnText, coinNumText;
    ui::ChildRef<ui::Button> continueImg;  // the continue button's image

    void setMoney(const BigInteger& num);
    const BigInteger& shownMoney() const { return shown_; }
    void OnContinue();

    void onCreate() override;
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_Inter"; }

private:
    BigInteger shown_;
    // A copy of the popup listens on its own (it subscribes when created).
    screens::MessageListening amounts_;
    ui::Button* bound_ = nullptr;
    ui::Connection clickId_ = 0;
};

}  // namespace PassengerOrvellan
