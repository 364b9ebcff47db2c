/*
 * Keeps the top bar's three counters and its two markers in step with the player's progress. Each
 * frame compares the live value with the one last shown at rest and, while they differ, a timer
 * running from 0 to 1 writes texts between the two; on reaching 1 the live value becomes the new
 * rest value. Award effects steer the money and diamond counters from outside: HoldForAward
 * freezes one, and the matching event reaches OnMessageKing, which lets it go. start must run
 * first, since it fills the rest values and registers the bar.
 */
#include "screens/TopView.h"

#include <cmath>

#include "content/UiNames.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "progress/SettingKeys.h"
#include "services/AdManager.h"

namespace PassengerOrvellan {

TopView* TopView::instance = nullptr;

namespace {
// False while no ad manager exists, so the bar then shows the undoubled income.
bool doubleEarnings() {
    const AdManager* ads = AdManager::instance();
    return ads && ads->doubleSwitch;
}
}  // namespace

// Only the ad switch is applied here. The super gate setting is read in this file for the markers
// alone.
BigInteger TopView::IncomeTarget() {
    BigInteger v = GameDataManager::instance().GetTotalEarnTotalPerS();
    if (doubleEarnings()) v *= 2;
    return v;
}

std::string TopView::IncomeText(const BigInteger& perSecond) {
    return "+ " + Global::serializeNumber(perSecond) + " / Sec";
}

// Takes the live values as rest values and writes them directly, so the bar opens on the current
// figures instead of counting up from zero.
void TopView::start() {
    auto& progress = GameDataManager::instance();
    _showMoney = progress.GetMoney();
    _showDiamond = progress.GetDiamond();
    screens::setText(moneyText, sceneObject(), Global::serializeNumber(_showMoney));
    screens::setText(diamondText, sceneObject(), std::to_string(_showDiamond));
    _showMoneyPerSec = IncomeTarget();
    screens::setText(moneyPerSecText, sceneObject(), IncomeText(_showMoneyPerSec));
    showMarkers();
    instance = this;
    EffectsManager::instance().setAwardBar(this);
    listening_ = ui::UserInterface::get().events().listenAll([this](const ui::GameEvent& e) { OnMessageKing(e); });
}

// The listener holds this object's pointer, so it ends first. The two comparisons leave the
// registration alone when another bar has already taken it over.
void TopView::onDestroy() {
    listening_.reset();
    if (instance == this) instance = nullptr;
    if (auto* effects = EffectsManager::existing(); effects && effects->awardBar() == this)
        effects->setAwardBar(nullptr);
}

// Returns the centre of the icon the burst flies to. The counter stays frozen until its event
// arrives in OnMessageKing.
ui::Vec2 TopView::HoldForAward(BoomAwardType type) {
    const bool money = type == BoomAwardType::Money;
    (money ? isCanShowCoin : isCanShowDiamond) = false;
    return screens::centreOf(screens::objectOf(money ? coinImage : diamondImage, sceneObject()));
}

// Double earnings or the gate alone light the first marker; with both, X4Img is lit as well and
// the first stays on.
void TopView::showMarkers() {
    const bool doubled = doubleEarnings();
    const bool gate = SettingKeys::PURCHASE_SUPER_GATE.get() == 1;
    screens::setActive(doubaleImg, sceneObject(), doubled || gate);
    screens::setActive(X4Img, sceneObject(), doubled && gate);
}

void TopView::update() {
    showMarkers();
    // The bar counts in real time: a paused or sped-up game still shows its money in half a second.
    const float step = 2.0f * engine::Time::unscaledDeltaTime();
    auto& progress = GameDataManager::instance();

    const BigInteger money = progress.GetMoney();
    // While held, neither timer nor text moves. The target is read anew each frame, so money
    // earned in the middle of a count is taken in without restarting it.
    if (money != _showMoney && isCanShowCoin) {
        _showMoneyTimer += step;
        if (_showMoneyTimer >= 1.0f) {
            _showMoneyTimer = 0;
            _showMoney = money;
            screens::setText(moneyText, sceneObject(), Global::serializeNumber(_showMoney));
        } else {
            screens::setText(moneyText, sceneObject(),
                             Global::serializeNumber(Global::Lerp(_showMoney, money, _showMoneyTimer)));
        }
    }

    const int diamonds = progress.GetDiamond();
    if (diamonds != _showDiamond && isCanShowDiamond) {
        _showDiamondTimer += step;
        if (_showDiamondTimer >= 1.0f) {
            _showDiamondTimer = 0;
            _showDiamond = diamonds;
            screens::setText(diamondText, sceneObject(), std::to_string(_showDiamond));
        } else {
            // From 10 to 13 with frames of 0.125 s the timer goes 0.25, 0.5, 0.75: 10.75, 11.5 and
            // 12.25 show as 10, 11 and 12, and the fourth frame sets 13.
            const double shown = std::floor(static_cast<double>(_showDiamond) +
                                            static_cast<double>(diamonds - _showDiamond) * _showDiamondTimer);
            screens::setText(diamondText, sceneObject(), std::to_string(static_cast<long long>(shown)));
        }
    }

    // Income has no hold flag: bursts don't delay it, and a change of the double earnings switch
    // is counted up or down like any other.
    const BigInteger income = IncomeTarget();
    if (income != _showMoneyPerSec) {
        _showMoneyPerSecTimer += step;
        if (_showMoneyPerSecTimer >= 1.0f) {
            _showMoneyPerSecTimer = 0;
            _showMoneyPerSec = income;
            screens::setText(moneyPerSecText, sceneObject(), IncomeText(_showMoneyPerSec));
        } else {
            screens::setText(moneyPerSecText, sceneObject(),
                             IncomeText(Global::Lerp(_showMoneyPerSec, income, _showMoneyPerSecTimer)));
        }
    }
}

void TopView::OnMessageKing(const ui::GameEvent& e) {
    if (e.name == UiNames::Event::KingCoin) {
        EffectsManager::instance().ShowPorpertyIconWaveEF_K(
            screens::centreOf(screens::objectOf(coinImage, sceneObject())));
        isCanShowCoin = true;
        engine::Log::info("king coin event true");
    } else if (e.name == UiNames::Event::KingDiamond) {
        EffectsManager::instance().ShowPorpertyIconWaveEF_K(
            screens::centreOf(screens::objectOf(diamondImage, sceneObject())));
        isCanShowDiamond = true;
        engine::Log::info("kingDiamond event true");
    }
}

}  // namespace PassengerOrvellan
