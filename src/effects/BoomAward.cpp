/*
 * Moves the elements of an award burst through spread, wait and flight, all driven by the single
 * clock age_. Init must run before start, which rolls each element's spread point and spin once;
 * advance then computes positions from those and the age. The arrival event goes out through
 * arrive, reached either from update at the end of the flight or from onDestroy if the burst goes
 * early, and sent_ keeps it to one event.
 */
#include "effects/BoomAward.h"

#include <algorithm>
#include <cmath>

#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan {
namespace {

// The cut at 1 lands exactly on the target; the formula alone would stop at 1 - 2^-10, about
// 0.999.
float easeOutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
float easeOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// The spread quarter and spin of element j: right-up, right-down, left-down, left-up.
struct Quarter {
    int x0, x1, y0, y1;
    float spinX0, spinX1, spinY0, spinY1;  // coins
};
constexpr Quarter kQuarters[4] = {
    {75, 175, 0, 267, 15, 30, -30, -15},
    {75, 175, -267, 0, -30, -15, -30, -15},
    {-225, -75, -267, 0, -30, -15, 15, 30},
    {-225, -75, 0, 267, 15, 30, 15, 30},
};

}  // namespace

// For w = 720 money ends at x = 72 - 375 = -303 and diamonds at 303, mirrored about the centre.
glm::vec2 BoomAward::DefaultEnd(BoomAwardType type, float w) {
    return type == BoomAwardType::Money ? glm::vec2{0.1f * w - 375.0f, 667.0f} : glm::vec2{375.0f - 0.1f * w, 667.0f};
}

void BoomAward::Init(BoomAwardType type, int count, glm::vec2 endPos) {
    m_type = type;
    m_count = std::max(count, 0);
    m_endPos = endPos;
}

void BoomAward::start() {
    engine::Random& random = EffectsManager::instance().random();
    elements_.clear();
    for (int j = 0; j < m_count; ++j) {
        const Quarter& q = kQuarters[j % 4];
        // Element 5 takes quarter 1 and row 2, so its depth is -300.
        const int row = j / 4 + 1;  // the first four in front, the next four a row deeper
        Element e;
        e.spread = {static_cast<float>(random.range(q.x0, q.x1)), static_cast<float>(random.range(q.y0, q.y1)),
                    static_cast<float>(row) * -150.0f};
        if (m_type == BoomAwardType::Money) {
            e.spin = {random.range(q.spinX0, q.spinX1), random.range(q.spinY0, q.spinY1)};
        } else {
            // Diamonds turn about y only, and the sign depends on the side: negative for the two
            // right quarters, positive for the left.
            e.spin = {0.0f, j % 4 < 2 ? random.range(-30.0f, -15.0f) : random.range(15.0f, 30.0f)};
        }
        elements_.push_back(e);
    }
}

void BoomAward::advance(float dt) {
    age_ += dt;
    const float t = age_;
    for (Element& e : elements_) {
        // Spin is degrees per 0.1 s: 30 over a frame of 0.02 s adds 6 degrees.
        e.rotation += e.spin * (dt / kSpinStep);
        if (t < kSpreadTime) {
            e.position = e.spread * easeOutExpo(t / kSpreadTime);
        } else if (t < kSpreadTime + kWait) {
            e.position = e.spread;
        } else {
            // Clamped so that a long last frame cannot carry an element past the counter.
            const float u = std::min((t - kSpreadTime - kWait) / kFlyTime, 1.0f);
            const float k = easeOutQuad(u);
            const glm::vec2 from{e.spread.x, e.spread.y};
            glm::vec2 at = from + (m_endPos - from) * k;
            // The bow is zero at both ends and reaches the full 60 units at k = 0.5.
            at.y += kArc * std::sin(3.14159265f * k);
            e.position = {at.x, at.y, e.spread.z};
            e.scale = 1.0f + (kEndScale - 1.0f) * u;
        }
    }
}

void BoomAward::update() {
    if (sent_) return;
    advance(engine::Time::deltaTime());
    if (age_ >= Duration()) {
        arrive();
        engine::destroy(&sceneObject());
    }
}

void BoomAward::arrive() {
    if (sent_) return;
    // Set before sending, so the onDestroy that follows the burst's own removal sends nothing
    // more.
    sent_ = true;
    // The bar listens on the interface's events; while the run ends there may be none left.
    ui::UserInterface* interface = ui::UserInterface::instance();
    if (!interface || interface->sceneObject().destroyed()) return;
    interface->events().send(m_type == BoomAwardType::Money ? "kingCoin" : "kingDiamond");
}

void BoomAward::describe(std::vector<LiveEffect>& out) const {
    if (sent_) return;
    const ui::Vec2 centre =
        ui::UserInterface::instance() ? ui::UserInterface::instance()->screenSize() * 0.5f : ui::Vec2{360.0f, 640.0f};
    for (const Element& e : elements_) {
        LiveEffect live;
        live.kind = m_type == BoomAwardType::Money ? "Coin" : "Diamond";
        live.plane = LiveEffect::Plane::Interface;
        // The canvas counts y upward and the screen downward: on a height of 1280, y = 200 becomes
        // 640 - 200 = 440.
        live.screen = {centre.x + e.position.x, centre.y - e.position.y};
        live.world = e.position;
        live.age = age_;
        live.scale = e.scale;
        live.spin = e.rotation.y;
        out.push_back(live);
    }
}

void BoomAward::onEnable() { EffectsManager::instance().track(this); }

void BoomAward::onDisable() {
    // Uses existing(), not instance(), so that teardown never creates a new manager.
    if (auto* effects = EffectsManager::existing()) effects->untrack(this);
}

void BoomAward::onDestroy() {
    if (auto* effects = EffectsManager::existing()) effects->untrack(this);
    if (!sent_) engine::Log::info("award burst removed before it arrived: its counter is let go");
    arrive();
}

}  // namespace PassengerOrvellan
