// The award burst: eight coins (or diamonds) burst out from the centre of the
// screen, spinning, to spread points in 0.5 s (eased out), wait 0.2 s, then fly
// in an arc to the top bar's counter in 0.5 s while shrinking to a tenth. When
// the last arrives (about 1.2 s) the burst sends "kingCoin" (or "kingDiamond")
// once and removes itself; a burst destroyed before then (a scene change)
// sends it as it goes, so the bar never stays held.
//
// Positions are in the top effect canvas's units: origin at the centre of the
// interface, x to the right, y upward; z is each element's depth.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "effects/EffectKinds.h"
#include "effects/LiveEffect.h"
#include "engine/Component.h"

namespace PassengerOrvellan {

class BoomAward : public engine::Cloneable<BoomAward>, public LiveEffectSource {
public:
    static constexpr float kSpreadTime = 0.5f;
    static constexpr float kWait = 0.2f;
    static constexpr float kFlyTime = 0.5f;
    static constexpr float kEndScale = 0.1f;
    static constexpr float kArc = 60.0f;      // how far the flight bows above the straight line
    static constexpr float kSpinStep = 0.1f;  // seconds per turn by the spin angles
    static float Duration() { return kSpreadTime + kWait + kFlyTime; }

    struct Element {
        glm::vec3 spread{0.0f};    // m_Position
        glm::vec2 spin{0.0f};      // m_Rotations: degrees about x and y per 0.1 s
        glm::vec3 position{0.0f};  // where it is now
        glm::vec2 rotation{0.0f};
        float scale = 1.0f;
    };

    // The money and diamond end points of a screen w pixels wide, when no bar says where its counter is.
    static glm::vec2 DefaultEnd(BoomAwardType type, float screenWidth);

    // Before the first frame: the kind, how many, and where they fly to.
    void Init(BoomAwardType type, int count, glm::vec2 endPos);

    BoomAwardType m_type = BoomAwardType::Money;
    int m_count = 8;
    glm::vec2 m_endPos{0.0f};
    float age() const { return age_; }
    const std::vector<Element>& m_elements() const { return elements_; }
    bool arrived() const { return sent_; }

    void describe(std::vector<LiveEffect>& out) const override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "BoomAward"; }

private:
    void advance(float dt);
    void arrive();

    std::vector<Element> elements_;
    float age_ = 0.0f;
    bool sent_ = false;
};

}  // namespace PassengerOrvellan
