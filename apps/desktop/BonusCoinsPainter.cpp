/*
 * Finds the couriers and vending machines in the scene, keeps references to them and draws a coin
 * for each bonus that can be tapped now. draw checks the references first and calls find again
 * when one has gone or none were found, then asks each courier stop and machine for its state.
 * Positions go from the world through the main camera to picture pixels, so the coins are flat
 * shapes of one size at any distance.
 */
#include "BonusCoinsPainter.h"

#include <imgui.h>

#include <cmath>

#include "Palette.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "station/CourierCar.h"
#include "station/VendingMachine.h"

namespace desktop {

namespace {

constexpr float kPi = 3.14159265f;

// A coin with its rim, its face, a raised inner ring and a shine, its shadow under it.
void coin(ImDrawList& list, ImVec2 at, float r) {
    list.AddCircleFilled(ImVec2(at.x + r * 0.12f, at.y + r * 0.18f), r, IM_COL32(0, 0, 0, 60), 28);
    list.AddCircleFilled(at, r, palette::kCoinRim, 28);
    list.AddCircleFilled(at, r * 0.8f, palette::kMoney, 28);
    list.AddCircle(at, r * 0.56f, palette::kCoinRim, 24, std::max(1.5f, r * 0.1f));
    // Angles run clockwise from the right since y points down, so this arc lies at the upper left,
    // opposite the shadow.
    list.PathArcTo(at, r * 0.68f, kPi * 1.1f, kPi * 1.45f, 8);
    list.PathStroke(IM_COL32(255, 255, 255, 200), 0, std::max(1.5f, r * 0.12f));
}

}  // namespace

void BonusCoinsPainter::find() {
    couriers_.clear();
    machines_.clear();
    for (engine::SceneObject* root : engine::Engine::current().scene().roots()) {
        for (auto* c : root->getComponentsInChildren<PassengerOrvellan::CourierCar>(true)) couriers_.emplace_back(c);
        for (auto* m : root->getComponentsInChildren<PassengerOrvellan::VendingMachine>(true))
            machines_.emplace_back(m);
    }
    // While the scene has neither kind this stays false, so draw searches again each time.
    found_ = !couriers_.empty() || !machines_.empty();
}

void BonusCoinsPainter::draw(ImDrawList& list, float width, float height, double seconds) {
    drawn_ = 0;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    bool alive = found_;
    for (const auto& c : couriers_) alive = alive && c;
    for (const auto& m : machines_) alive = alive && m;
    if (!alive) find();
    const float s = height / 720.0f;
    const auto at = [&](const engine::SceneObject& marker, int n) {
        const glm::vec3 v = camera->worldToViewportPoint(marker.transform().position());
        // The margin of 0.05 lets a coin slide off the edge instead of vanishing there: at height
        // 720 it is 36 pixels, more than the radius of 13.
        if (v.z <= 0.0f || v.x < -0.05f || v.x > 1.05f || v.y < -0.05f || v.y > 1.05f) return;
        // n shifts the phase by one radian per coin, so neighbours don't bob in step.
        const float bob = 4.0f * s * static_cast<float>(std::sin(seconds * 3.0 + n));
        coin(list, ImVec2(v.x * width, (1.0f - v.y) * height - bob), 13.0f * s);
        ++drawn_;
    };
    int n = 0;
    for (const auto& ref : couriers_) {
        const PassengerOrvellan::CourierCar* courier = ref.get();
        if (!courier) continue;
        for (int stop = 0; stop < static_cast<int>(courier->m_AwardEnables.size()); ++stop) {
            const engine::SceneObject* van = courier->VanAt(stop);
            if (!courier->IsTappable(stop) || !van) continue;
            const engine::SceneObject* marker = van->findChild(PassengerOrvellan::CourierCar::kCoinChild);
            // n goes up even when the coin falls outside the picture, so panning the camera
            // doesn't make the other coins jump in their bobbing.
            at(marker ? *marker : *van, n++);
        }
    }
    for (const auto& ref : machines_) {
        const PassengerOrvellan::VendingMachine* machine = ref.get();
        if (!machine || !machine->IsReady() || !machine->sceneObject().activeInHierarchy()) continue;
        const engine::SceneObject* marker = machine->GetEffect.get();
        at(marker ? *marker : machine->sceneObject(), n++);
    }
}

}  // namespace desktop
