/*
 * Shows twice the bonus it is told about and sends the coins flying when the player continues. The
 * amount comes in as an InterBonusShown message, which setMoney stores and writes to the label.
 * The subscription is made in onCreate, so a message may come before start, and start therefore
 * writes the label again from shown_.
 */
#include "screens/Popup_Inter.h"

#include "content/TextManager.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "station/InterBonus.h"
#include "ui/PopupQueue.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan {

void Popup_Inter::onCreate() {
    amounts_.subscription = ui::UserInterface::get().messages().subscribe<InterBonusShown>(
        [this](const InterBonusShown& bonus) { setMoney(bonus.money); });
}

void Popup_Inter::start() {
    const auto& texts = TextManager::instance();
    const engine::SceneObject& self = sceneObject();
    screens::setText(welcomeText, self, texts.getString("text_655"));
    screens::setText(detailText, self, texts.getString("text_100009"));
    screens::setText(earnText, self, texts.getString("text_657"));
    screens::setText(coinNumText, self, Global::serializeNumber(shown_ * BigInteger(2)));
    if ((bound_ = continueImg.get(self))) clickId_ = bound_->onClick.add([this] { OnContinue(); });
}

void Popup_Inter::onDestroy() {
    if (bound_) bound_->onClick.remove(clickId_);
    bound_ = nullptr;
    amounts_.subscription.reset();
}

void Popup_Inter::setMoney(const BigInteger& num) {
    // The single bonus is kept and only the label doubles it: for 150, shownMoney() gives 150 and
    // the label reads 300.
    shown_ = num;
    screens::setText(coinNumText, sceneObject(), Global::serializeNumber(num * BigInteger(2)));
}

void Popup_Inter::OnContinue() {
    // The coins depend on Close succeeding, so a tap that closes nothing starts no effect.
    if (!ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(kPopupName)) return;
    EffectsManager::instance().SpawnBoomAward(BoomAwardType::Money);
}

}  // namespace PassengerOrvellan
