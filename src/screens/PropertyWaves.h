// The value-change waves of an upgrade screen: when a value's text changed
// and the value is not cooling down, its icon gets a wave and the value
// cools down for `interval` seconds (frame time counted from the frame the
// wave played in). Values are numbered by the screen (1 price, 2 seats, ...).
#pragma once

#include <string_view>
#include <vector>

#include "ui/Geometry.h"

namespace PassengerOrvellan {

class PropertyWaves {
public:
    // Plays the wave when the texts differ, the value's row is active and it is not cooling down.
    void play(int value, ui::Vec2 iconPosition, std::string_view oldText, std::string_view newText, bool rowActive);
    // Advances the cool-downs by one frame.
    void tick(float seconds);
    bool coolingDown(int value) const;

    float interval = 0.0f;

private:
    struct Cooldown {
        int value;
        float timer;
    };
    std::vector<Cooldown> cooling_;
};

}  // namespace PassengerOrvellan
