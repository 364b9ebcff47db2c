// An effect drawn on the interface: the tap sparkle ("Click") and the wave
// behind a changed value ("Wave"). Each is a new object that removes itself
// (KAutoDestroy); a negative age waits before it shows.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "effects/LiveEffect.h"
#include "engine/Component.h"

namespace PassengerOrvellan {

class ScreenEffect : public engine::Cloneable<ScreenEffect>, public LiveEffectSource {
public:
    std::string_view kind = "Click";
    ui::Vec2 screen{0.0f};
    glm::vec3 world{0.0f};  // the sparkle's point on its plane
    float age = 0.0f;

    void describe(std::vector<LiveEffect>& out) const override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    std::string_view typeName() const override { return "ScreenEffect"; }
};

}  // namespace PassengerOrvellan
