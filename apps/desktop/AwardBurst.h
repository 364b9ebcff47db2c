// The award burst of the desktop game: a claimed reward's coins or diamonds
// fly in arcs from the middle of the window to the top bar's pill; while they
// fly, the bar's counter waits, and when the last one lands the bar hears
// "kingCoin" or "kingDiamond" and counts up. The game's effects manager asks
// for it (EffectsPlayer); the window draws it over the screens.
#pragma once

#include <vector>

#include "screens/EffectsManager.h"

struct ImDrawList;

namespace desktop {

class AwardBurst final : public PassengerOrvellan::EffectsPlayer {
public:
    static constexpr int kPieces = 8;
    static constexpr float kFlight = 0.8f;    // seconds one piece flies
    static constexpr float kStagger = 0.05f;  // between pieces

    void clickButton() override {}
    void propertyWave(ui::Vec2) override {}
    bool boomAward(PassengerOrvellan::AwardBurst kind) override;

    // Moves the pieces on by the frame's seconds and draws them; sends the
    // arrival event when a burst's last piece lands.
    void draw(ImDrawList& list, float seconds, float width, float height);
    bool flying() const { return !bursts_.empty(); }

private:
    struct Burst {
        PassengerOrvellan::AwardBurst kind;
        float age = 0;
    };
    std::vector<Burst> bursts_;
};

}  // namespace desktop
