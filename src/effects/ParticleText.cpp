/*
 * Keeps a rising, fading text over a scene object. SetTextData clears what an earlier use left and
 * places the text; each update then eases Offset, follows the target and fades, and offers the
 * object to its pool once the target is gone or inactive or the text has nearly vanished.
 */
#include "effects/ParticleText.h"

#include <algorithm>

#include "effects/EffectsManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "util/Poolable.h"

namespace PassengerOrvellan {

void ParticleText::SetTextData(const std::string& text, engine::SceneObject* target, ui::Vec2 canvas) {
    m_text = "+" + text;
    m_colour = TextColour{};
    m_Outline = TextColour{0.0f, 0.0f, 0.0f, 1.0f};
    Offset = {0.0f, 0.0f};
    m_TextShowTime = 0.0f;
    targetCanvas = canvas;
    objectToFollow = target;
    place();
}

ui::Vec2 ParticleText::placement() const {
    const engine::SceneObject* target = objectToFollow.get();
    // Without a camera or target the text stands at the canvas centre, plus Offset.
    glm::vec3 viewport{0.5f, 0.5f, 1.0f};
    if (const engine::Camera* camera = engine::Camera::main(); camera && target)
        viewport = camera->worldToViewportPoint(target->transform().position() + glm::vec3(0.0f, kRaise, 0.0f));
    const float w = targetCanvas.x, h = targetCanvas.y;
    return ui::Vec2{viewport.x * w - w * 0.5f, viewport.y * h - h * 0.5f} + Offset;
}

void ParticleText::RepositionText() {
    const float dt = engine::Time::deltaTime();
    // With dt 0.1 Offset.y goes 0, 8, 15.2, slowing toward 80; the cap at 1 keeps a long frame
    // from overshooting.
    Offset = Offset + (ui::Vec2{0.0f, kRise} - Offset) * std::min(dt, 1.0f);
    const engine::SceneObject* target = objectToFollow.get();
    if (target && target->activeInHierarchy()) {
        if (!engine::Engine::current().drawsNothing()) place();
        m_TextShowTime += dt;
        if (m_TextShowTime > kFadeAfter) {
            // With dt 0.1 each frame keeps 0.8 of the alpha, so it drops below kGoneAlpha on the
            // eleventh fading frame.
            const float t = std::min(2.0f * dt, 1.0f);
            m_colour.a += (0.0f - m_colour.a) * t;
            m_Outline.a += (0.0f - m_Outline.a) * t;
        }
    }
    if (!target || !target->activeInHierarchy() || m_colour.a < kGoneAlpha)
        Core::Utilities::Poolable::TryPool(&sceneObject());
}

void ParticleText::describe(std::vector<LiveEffect>& out) const {
    LiveEffect e;
    e.kind = "Text";
    e.plane = LiveEffect::Plane::Interface;
    const ui::Vec2 at = engine::Engine::current().drawsNothing() ? placement() : anchoredPosition;
    // From centre origin with y up to top-left origin with y down: on a 1280 high canvas, y 100
    // becomes 540.
    e.screen = {targetCanvas.x * 0.5f + at.x, targetCanvas.y * 0.5f - at.y};
    if (const engine::SceneObject* target = objectToFollow.get()) e.world = target->transform().position();
    e.age = m_TextShowTime;
    e.alpha = m_colour.a;
    e.text = m_text;
    out.push_back(e);
}

void ParticleText::onEnable() { EffectsManager::instance().track(this); }

void ParticleText::onDisable() {
    if (auto* effects = EffectsManager::existing()) effects->untrack(this);
}

}  // namespace PassengerOrvellan
