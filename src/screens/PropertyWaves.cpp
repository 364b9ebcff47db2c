/*
 * Decides whether a changed value gets its wave and keeps a timer for each value cooling down;
 * tick must be called every frame for the timers to run out.
 */
#include "screens/PropertyWaves.h"

#include <algorithm>

#include "effects/EffectsManager.h"
#include "engine/Time.h"

namespace PassengerOrvellan {

void PropertyWaves::play(int value, ui::Vec2 iconPosition, std::string_view oldText, std::string_view newText,
                         bool rowActive) {
    if (oldText == newText || !rowActive || coolingDown(value)) return;
    // The cool-down counts the frame it starts in.
    cooling_.push_back({value, engine::Time::deltaTime()});
    EffectsManager::instance().ShowPorpertyIconWaveEF_K(iconPosition);
    // Drops the new entry at once when this frame alone covers the interval, as with an interval
    // of 0.
    tick(0.0f);
}

void PropertyWaves::tick(float seconds) {
    for (auto& c : cooling_) c.timer += seconds;
    std::erase_if(cooling_, [this](const Cooldown& c) { return c.timer >= interval; });
}

bool PropertyWaves::coolingDown(int value) const {
    return std::any_of(cooling_.begin(), cooling_.end(), [value](const Cooldown& c) { return c.value == value; });
}

}  // namespace PassengerOrvellan
