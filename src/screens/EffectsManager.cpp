/*
 * Counts each effect request and then hands it to the plugged-in player, if there is one. The
 * counts therefore also run with no player.
 */
#include "screens/EffectsManager.h"

#include "screens/TopView.h"

namespace PassengerOrvellan {

EffectsManager& EffectsManager::instance() {
    static EffectsManager manager;
    return manager;
}

void EffectsManager::ShowClickButtonEF_K() {
    ++clicks_;
    if (player_) player_->clickButton();
}

void EffectsManager::ShowPorpertyIconWaveEF_K(ui::Vec2 position) {
    ++waves_;
    if (player_) player_->propertyWave(position);
}

void EffectsManager::SpawnBoomAward(AwardBurst kind) {
    ++bursts_;
    // When nothing flies, the top bar's flag stays as it was.
    if (!player_ || !player_->boomAward(kind)) return;
    if (TopView* bar = TopView::instance)
        (kind == AwardBurst::Coin ? bar->isCanShowCoin : bar->isCanShowDiamond) = false;
}

// The plugged-in player is kept.
void EffectsManager::reset() {
    ShowPorpertyEFInterval = 0.5f;
    maxEFNum = 3;
    clicks_ = 0;
    waves_ = 0;
    bursts_ = 0;
}

}  // namespace PassengerOrvellan
