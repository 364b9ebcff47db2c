// Draws the game's live effects (the effects layer's list) over the station
// and the screens: the coins of a money burst and the green amount rising over
// it, mood faces, flashes and dust at their scene points, the award burst's
// coins or diamonds on their way to the top bar, the tap sparkle and the waves.
#pragma once

#include <vector>

#include "FontSet.h"
#include "effects/LiveEffect.h"

struct ImDrawList;

namespace desktop {

class EffectsPainter {
public:
    explicit EffectsPainter(const FontSet& fonts) : fonts_(fonts) {}

    // World effects under the screens, interface effects (bursts, sparkles) over them.
    void drawWorld(ImDrawList& list, float width, float height);
    void drawInterface(ImDrawList& list, float width, float height);
    int drawn() const { return drawn_; }

private:
    void take();
    const FontSet& fonts_;
    std::vector<PassengerOrvellan::LiveEffect> live_;
    int drawn_ = 0;
};

}  // namespace desktop
