// The effects the upgrade screens ask for: the click sparkle at the touch
// point and the wave over a value's icon when the value changed, with the
// cool-down that keeps a value from flashing every frame of a long press.
//
// The screens only ask; a front end that draws effects plugs an
// EffectsPlayer in. Headless the requests are counted, so tests can see
// which effects a purchase asked for.
#pragma once

#include <cstddef>

#include "ui/Geometry.h"

namespace PassengerOrvellan {

// What an award burst throws at the top bar.
enum class AwardBurst { Coin, Diamond };

class EffectsPlayer {
public:
    virtual ~EffectsPlayer() = default;
    virtual void clickButton() = 0;
    virtual void propertyWave(ui::Vec2 position) = 0;
    // Throws a burst of coins or diamonds to the top bar; true when it flies,
    // and then the player sends "kingCoin" or "kingDiamond" when its last one
    // arrives. False: nothing flies, and the bar counts up at once.
    virtual bool boomAward(AwardBurst kind) {
        (void)kind;
        return false;
    }
};

class EffectsManager {
public:
    // The run's effects manager, made on first use.
    static EffectsManager& instance();

    // Seconds a value waits before its wave may play again, and the divisor of
    // that wait while an upgrade button is held.
    float ShowPorpertyEFInterval = 0.5f;
    int maxEFNum = 3;

    void ShowClickButtonEF_K();
    // At a position in interface pixels.
    void ShowPorpertyIconWaveEF_K(ui::Vec2 position);
    // An award's coins or diamonds fly to the top bar, whose counter waits for them.
    void SpawnBoomAward(AwardBurst kind);

    void setPlayer(EffectsPlayer* player) { player_ = player; }
    std::size_t clickCount() const { return clicks_; }
    std::size_t waveCount() const { return waves_; }
    std::size_t burstCount() const { return bursts_; }
    // Nothing asked for yet, the default timings (a new run in tests).
    void reset();

private:
    EffectsPlayer* player_ = nullptr;
    std::size_t clicks_ = 0;
    std::size_t waves_ = 0;
    std::size_t bursts_ = 0;
};

}  // namespace PassengerOrvellan
