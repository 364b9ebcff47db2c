// The amount a money burst earned, "+" and the number in bright green with a
// black outline, over the burst: it rises 80 canvas units, eased, and from
// half a second on fades; faded (or its burst gone) it goes back to its pool.
//
// Placed as every widget over the station is: the followed object's position
// raised 2.8 upward, as a viewport point of the main camera, set as the
// anchored position (vx W - W/2, vy H - H/2) on a canvas of W x H, plus Offset.
#pragma once

#include <string>

#include "effects/LiveEffect.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

struct TextColour {
    float r = 0.23529412f, g = 1.0f, b = 0.0f, a = 1.0f;
};

class ParticleText : public engine::Cloneable<ParticleText>, public LiveEffectSource {
public:
    static constexpr float kRaise = 2.8f;      // above the followed object
    static constexpr float kFadeAfter = 0.5f;  // seconds shown before it fades
    static constexpr float kGoneAlpha = 0.1f;  // below this it goes back to its pool
    static constexpr float kRise = 80.0f;      // canvas units Offset moves toward

    ui::Vec2 positionCorrection{0.0f, 100.0f};
    ui::Vec2 Offset{0.0f};
    std::string m_text;
    TextColour m_colour;
    TextColour m_Outline{0.0f, 0.0f, 0.0f, 1.0f};
    ui::Vec2 anchoredPosition{0.0f};
    float m_TextShowTime = 0.0f;
    ui::Vec2 targetCanvas{720.0f, 1280.0f};  // the canvas's width and height
    engine::ObjectRef objectToFollow;

    void SetTextData(const std::string& text, engine::SceneObject* target, ui::Vec2 canvas);
    void RepositionText();

    void describe(std::vector<LiveEffect>& out) const override;
    void onEnable() override;
    void onDisable() override;
    void update() override { RepositionText(); }
    std::string_view typeName() const override { return "ParticleText"; }

private:
    // Where the text stands on the canvas now, following its object; place()
    // keeps it. While nothing draws, the frames do not keep it and a look at
    // the text works it out.
    ui::Vec2 placement() const;
    void place() { anchoredPosition = placement(); }
};

}  // namespace PassengerOrvellan
