/*
 * Finds the scene's couriers and vending machines and emits a tap on the input controller at the
 * screen point of each bonus that is ready. TapReady can be called repeatedly: it searches the
 * scene until it has found something, then reuses the kept references, and it stops once a popup
 * shows. The two tallies search the scene anew and need no earlier call.
 */
#include "station/StationBonusTaps.h"

#include "camera/InputController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "station/BaseCom.h"
#include "station/CourierCar.h"
#include "station/VendingMachine.h"

namespace PassengerOrvellan {

namespace {

template <class T>
std::vector<T*> inScene() {
    std::vector<T*> all;
    for (auto* root : engine::Engine::current().scene().roots())
        for (T* c : root->getComponentsInChildren<T>(true)) all.push_back(c);
    return all;
}

// A finger's tap at the point of the screen where the world point is seen.
bool tapAt(const glm::vec3& world) {
    InputController* input = InputController::instance();
    const engine::Camera* camera = engine::Camera::main();
    if (!input || !camera) return false;
    const glm::vec3 screen = camera->worldToScreenPoint(world);
    if (screen.z <= 0.0f) return false;  // behind the camera
    TouchInfo finger;
    // Equal start, previous and current positions make a touch without movement, unlike a drag.
    finger.currentPosition = finger.previousPosition = finger.startPosition = glm::vec2(screen.x, screen.y);
    input->tapped.emit(finger);
    return true;
}

}  // namespace

void StationBonusTaps::Find() {
    couriers_.clear();
    machines_.clear();
    for (CourierCar* c : inScene<CourierCar>()) couriers_.emplace_back(c);
    for (VendingMachine* m : inScene<VendingMachine>()) machines_.emplace_back(m);
    // While neither kind is found the next TapReady searches again; once the flag is set, couriers
    // or machines added later are not picked up.
    found_ = !couriers_.empty() || !machines_.empty();
}

int StationBonusTaps::TapReady() {
    if (!found_) Find();
    if (BaseCom::AnyPopupVisible()) return 0;
    int taps = 0;
    for (const auto& ref : couriers_) {
        CourierCar* courier = ref.get();
        if (!courier) continue;
        for (int stop = 0; stop < static_cast<int>(courier->m_AwardEnables.size()); ++stop) {
            engine::SceneObject* van = courier->VanAt(stop);
            if (!courier->IsTappable(stop) || !van) continue;
            // Aims 1.2 above the van's origin. The count is of taps sent, not of bonuses credited.
            if (tapAt(van->transform().position() + glm::vec3(0, 1.2f, 0))) ++taps;
            // A tap may itself open a popup, so this is asked again after each one; the bonuses
            // left over wait for a later call.
            if (BaseCom::AnyPopupVisible()) return taps;
        }
    }
    for (const auto& ref : machines_) {
        VendingMachine* machine = ref.get();
        if (!machine || !machine->IsReady() || !machine->sceneObject().activeInHierarchy()) continue;
        if (tapAt(machine->sceneObject().transform().position() + glm::vec3(0, 1.1f, 0))) ++taps;
        if (BaseCom::AnyPopupVisible()) return taps;
    }
    return taps;
}

StationBonusTaps::Tally StationBonusTaps::Couriers() {
    Tally t;
    for (CourierCar* c : inScene<CourierCar>()) {
        t.taps += c->Taps();
        t.credited = t.credited + c->Credited();
    }
    return t;
}

StationBonusTaps::Tally StationBonusTaps::Vending() {
    Tally t;
    for (VendingMachine* m : inScene<VendingMachine>()) {
        t.taps += m->Taps();
        t.credited = t.credited + m->Credited();
    }
    return t;
}

}  // namespace PassengerOrvellan
