// The main screen's top bar: money, diamonds and income per second, each
// counted up over half a second from the value last shown at rest toward the
// live one, with the markers of doubled (super gate or double earnings) and
// quadrupled (both) income. While an award burst flies its coins or diamonds
// to the bar, the counter they go to waits ("kingCoin" / "kingDiamond" let it
// move again, with a wave over the icon).
#pragma once

#include "economy/BigInteger.h"
#include "effects/AwardBar.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class TopView : public engine::Cloneable<TopView>, public AwardBar {
public:
    // The bar on screen; null while none exists.
    static TopView* instance;

    ui::ChildRef<ui::Text> moneyText, diamondText, moneyPerSecText;
    screens::ObjectRef doubaleImg, X4Img;
    screens::ObjectRef diamondImage, coinImage;

    // The counters may move; an award burst clears one while it flies.
    bool isCanShowCoin = true;
    bool isCanShowDiamond = true;

    void OnMessageKing(const ui::GameEvent& e);
    // A burst flies to the money or diamond counter: that counter waits for it.
    ui::Vec2 HoldForAward(BoomAwardType type) override;

    // The income per second the bar counts toward: the station's, doubled while double earnings run.
    static BigInteger IncomeTarget();
    static std::string IncomeText(const BigInteger& perSecond);

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "TopView"; }

private:
    void showMarkers();

    BigInteger _showMoney, _showMoneyPerSec;
    int _showDiamond = 0;
    float _showMoneyTimer = 0, _showMoneyPerSecTimer = 0, _showDiamondTimer = 0;
    screens::Listening listening_;
};

}  // namespace PassengerOrvellan
