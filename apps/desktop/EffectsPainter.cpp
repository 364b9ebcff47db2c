/*
 * Paints the live effects as plain ImGui shapes, each worked out afresh from its age, so nothing
 * is animated or stored here between frames. drawWorld must run first in a frame: it fetches the
 * list into live_ and restarts the drawn count, and drawInterface then goes through the same list
 * and adds to that count. World effects are projected through the main camera, while amounts and
 * interface effects already carry screen positions. Sizes are given for a picture 720 pixels high
 * and scaled by s.
 */
#include "EffectsPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Palette.h"
#include "ScreenIcons.h"
#include "effects/EffectsManager.h"
#include "engine/Camera.h"
#include "engine/SceneObject.h"

namespace desktop {
namespace {

using PassengerOrvellan::LiveEffect;

constexpr float kPi = 3.14159265f;

unsigned withAlpha(unsigned colour, float alpha) {
    const auto a = static_cast<unsigned>(std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(colour >> 24));
    return (colour & 0x00FFFFFFu) | (a << 24);
}

// A coin seen turning: as wide as the cosine of its turn.
void coin(ImDrawList& list, ImVec2 at, float r, float spinDegrees, float alpha) {
    // Never narrower than a quarter, so a coin seen edge on at 90 degrees doesn't vanish.
    const float across = std::max(0.25f, std::fabs(std::cos(spinDegrees * kPi / 180.0f)));
    // A side about three pixels long: a burst's coins, six pixels across,
    // are rounded well enough by twelve (each side cut off by a fifth of a
    // pixel at most) and cost half what twenty did; large ones keep twenty.
    constexpr int kMostSides = 20;
    // A radius of 6 works out at 12 sides, and 15 at 31, cut to 20. The upper limit is also the
    // size of the arrays below.
    const int n = std::clamp(static_cast<int>(2.0f * kPi * r / 3.0f), 12, kMostSides);
    ImVec2 rim[kMostSides], face[kMostSides];
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / n;
        // Only x is narrowed, so the coin turns about its upright axis.
        rim[i] = ImVec2(at.x + std::cos(a) * r * across, at.y + std::sin(a) * r);
        face[i] = ImVec2(at.x + std::cos(a) * r * 0.72f * across, at.y + std::sin(a) * r * 0.72f);
    }
    // The rim goes first; the face, at 72% of its size, covers all but a ring of it.
    list.AddConvexPolyFilled(rim, n, withAlpha(palette::kCoinRim, alpha));
    list.AddConvexPolyFilled(face, n, withAlpha(palette::kMoney, alpha));
}

// The side corners sit a fifth of r above the centre, which makes the lower point the longer one.
// The width narrows with the turn as a coin's does, down to 0.3.
void diamond(ImDrawList& list, ImVec2 at, float r, float spinDegrees, float alpha) {
    const float across = std::max(0.3f, std::fabs(std::cos(spinDegrees * kPi / 180.0f)));
    const ImVec2 p[4] = {{at.x, at.y - r},
                         {at.x + r * 0.8f * across, at.y - r * 0.2f},
                         {at.x, at.y + r},
                         {at.x - r * 0.8f * across, at.y - r * 0.2f}};
    list.AddConvexPolyFilled(p, 4, withAlpha(palette::kDiamond, alpha));
    list.AddPolyline(p, 4, withAlpha(palette::kDiamondOutline, alpha), ImDrawFlags_Closed, 1.5f);
}

// Sparks thrown out from a point over age seconds.
void sparks(ImDrawList& list, ImVec2 at, float reach, float age, float life, unsigned colour, int count) {
    const float t = std::clamp(age / life, 0.0f, 1.0f);
    // Fast at first, then slowing: halfway through its life a spark is already at 0.75 of its
    // reach.
    const float out = 1.0f - (1.0f - t) * (1.0f - t);
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const ImVec2 p(at.x + std::cos(a) * reach * out, at.y + std::sin(a) * reach * out - 10.0f * out);
        list.AddCircleFilled(p, std::max(1.0f, reach * 0.12f * (1.0f - t)), withAlpha(colour, 1.0f - t), 8);
    }
}

}  // namespace

void EffectsPainter::take() {
    // Without a manager the list becomes empty, so effects from an earlier scene don't linger.
    live_ = PassengerOrvellan::EffectsManager::existing() ? PassengerOrvellan::EffectsManager::instance().LiveEffects()
                                                          : std::vector<LiveEffect>{};
}

void EffectsPainter::drawWorld(ImDrawList& list, float width, float height) {
    take();
    drawn_ = 0;
    const engine::Camera* camera = engine::Camera::main();
    const float s = height / 720.0f;
    for (const LiveEffect& e : live_) {
        // Without a camera the world effects are skipped, but the amounts further down are still
        // drawn.
        if (e.plane != LiveEffect::Plane::World || !camera) continue;
        const glm::vec3 v = camera->worldToViewportPoint(e.world);
        if (v.z <= 0.0f) continue;
        const ImVec2 at(v.x * width, (1.0f - v.y) * height);
        if (e.kind == "MoneyBlast") {
            // Coins thrown up and falling back around the payer.
            const float t = std::min(e.age / 0.9f, 1.0f);
            for (int i = 0; i < 6; ++i) {
                // The six coins spread evenly to both sides, from -22.5 to 22.5 pixels at 720 high
                // once t is 1.
                const float dx = (static_cast<float>(i) - 2.5f) * 9.0f * s * t;
                // Negative is up. The path peaks about 20 pixels above the point near t = 0.58 and
                // ends 10 above it; every second coin flies 6 higher.
                const float dy = (-70.0f * t + 60.0f * t * t) * s - static_cast<float>(i % 2) * 6.0f * s;
                // Two full turns a second, each coin 60 degrees ahead of the one before so they
                // don't flash together.
                coin(list, ImVec2(at.x + dx, at.y + dy), 6.0f * s, e.age * 720.0f + 60.0f * i, 1.0f - t * t);
            }
        } else if (e.kind == "ExplosionWhite") {
            sparks(list, at, 60.0f * s, e.age, 0.8f, palette::rgba(0xFFFFFF), 14);
            // The flash reaches full size in a quarter of a second and is gone at 0.8 s, together
            // with its sparks.
            list.AddCircleFilled(at, 40.0f * s * std::min(e.age * 4.0f, 1.0f),
                                 withAlpha(palette::rgba(0xFFFFFF), std::max(0.0f, 0.8f - e.age)), 24);
        } else if (e.kind == "SpaceshipDust") {
            sparks(list, at, 30.0f * s, e.age, 1.2f, palette::rgba(0xB8B0A0), 8);
        } else if (e.kind == "Angry" || e.kind == "Happy") {
            const bool angry = e.kind == "Angry";
            // The face pops up to full size within a sixth of a second. Its features are measured
            // in r, so they grow with it.
            const float pop = std::min(e.age * 6.0f, 1.0f);
            const float r = 14.0f * s * pop;
            list.AddCircleFilled(at, r, palette::rgba(angry ? 0xE8543F : 0xFFD34D), 20);
            list.AddCircle(at, r, palette::rgba(0x3A2A1A), 20, 1.5f);
            list.AddCircleFilled(ImVec2(at.x - r * 0.35f, at.y - r * 0.2f), r * 0.12f, palette::rgba(0x3A2A1A));
            list.AddCircleFilled(ImVec2(at.x + r * 0.35f, at.y - r * 0.2f), r * 0.12f, palette::rgba(0x3A2A1A));
            // The sign moves the curve's middle point: 0.05 r below the centre for angry, above
            // the mouth's ends, and 0.65 r for happy, below them.
            const float mouth = angry ? -1.0f : 1.0f;
            list.AddBezierQuadratic(ImVec2(at.x - r * 0.4f, at.y + r * 0.35f),
                                    ImVec2(at.x, at.y + r * (0.35f + 0.3f * mouth)),
                                    ImVec2(at.x + r * 0.4f, at.y + r * 0.35f), palette::rgba(0x3A2A1A), 1.5f);
            // Where the passenger is angry: the place's sign on a badge at the face's upper right.
            if (const ScreenIcon sign = moodIcon(e.picture); angry && sign.glyph && fonts_.small) {
                const ImVec2 badge(at.x + r * 0.95f, at.y - r * 0.85f);
                const float br = r * 0.62f;
                list.AddCircleFilled(badge, br, palette::rgba(sign.rgb), 16);
                list.AddCircle(badge, br, palette::rgba(0xFFFFFF), 16, 1.5f);
                const float size = br * 1.15f;
                // Measured without wrapping, so the sign can be centred on the badge.
                const ImVec2 extent = fonts_.small->CalcTextSizeA(size, 1e9f, 0.0f, sign.glyph);
                list.AddText(fonts_.small, size, ImVec2(badge.x - extent.x * 0.5f, badge.y - extent.y * 0.5f),
                             palette::rgba(0xFFFFFF), sign.glyph);
            }
        } else {
            // Any other kind on the world plane still shows, as pink sparks.
            sparks(list, at, 40.0f * s, e.age, 1.0f, palette::rgba(0xFF7AD9), 10);
        }
        ++drawn_;
    }
    // The amounts over the bursts, on the interface plane but under the screens.
    ImFont* font = fonts_.number;
    // Without the number font the size falls back to 26 scaled pixels, and ImGui draws with its
    // current font. The extent is then taken as zero, so the text starts at its point instead of
    // being centred on it.
    const float size = font ? font->FontSize : 26.0f * s;
    for (const LiveEffect& e : live_) {
        if (e.kind != "Text") continue;
        const std::string text(e.text);
        const ImVec2 extent = font ? font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str()) : ImVec2(0, 0);
        const ImVec2 at(e.screen.x - extent.x * 0.5f, e.screen.y - extent.y * 0.5f);
        const unsigned outline = withAlpha(palette::rgba(0x000000), e.alpha);
        // Four dark copies, shifted to each side, make the outline; the green text must come after
        // them to lie on top.
        for (const ImVec2 d : {ImVec2(-1.5f, 0), ImVec2(1.5f, 0), ImVec2(0, -1.5f), ImVec2(0, 1.5f)})
            list.AddText(font, size, ImVec2(at.x + d.x * s, at.y + d.y * s), outline, text.c_str());
        list.AddText(font, size, at, withAlpha(IM_COL32(60, 255, 0, 255), e.alpha), text.c_str());
        ++drawn_;
    }
}

void EffectsPainter::drawInterface(ImDrawList& list, float /*width*/, float height) {
    const float s = height / 720.0f;
    for (const LiveEffect& e : live_) {
        // The amounts were drawn and counted in drawWorld, so they are passed over here.
        if (e.plane != LiveEffect::Plane::Interface || e.kind == "Text") continue;
        const ImVec2 at(e.screen.x, e.screen.y);
        if (e.kind == "Coin") {
            coin(list, at, 15.0f * s * e.scale, e.spin, 1.0f);
        } else if (e.kind == "Diamond") {
            diamond(list, at, 16.0f * s * e.scale, e.spin, 1.0f);
        } else if (e.kind == "Click") {
            sparks(list, at, 26.0f * s, e.age, 0.5f, palette::rgba(0xFFF2A8), 8);
            // The ring stops growing at 0.3 s, with 0.4 of its alpha left, and fades out by 0.5 s.
            list.AddCircle(at, 18.0f * s * std::min(e.age / 0.3f, 1.0f),
                           withAlpha(palette::rgba(0xFFFFFF), 1.0f - std::min(e.age / 0.5f, 1.0f)), 24, 2.0f * s);
        } else if (e.kind == "Wave") {
            // The ring widens from 10 to 40 pixels as it fades: at 0.3 s it has a radius of 25 and
            // half its alpha.
            const float t = std::min(e.age / 0.6f, 1.0f);
            list.AddCircle(at, (10.0f + 30.0f * t) * s, withAlpha(palette::rgba(0xFFE27A), 1.0f - t), 28, 3.0f * s);
        }
        ++drawn_;
    }
}

}  // namespace desktop
