/*
 * Steers the station camera for the tutorial's steps and for flights asked for by message, one
 * small turn per frame in lateUpdate. The record's step id picks a marker as target, while a
 * message leaves a target, a state and a delay through OnMessage. Both paths share _lookAt and
 * TurnCamera, which holds the station's input back until it reports arrival. The step id is also
 * written here, when the second phase starts and when facility 2 is found unlocked. A frame with
 * neither a tutorial nor a flight to serve goes to the hint marker.
 */
#include "station/GuideManager.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "camera/CameraRig.h"
#include "camera/InputController.h"
#include "content/GameConfigManager.h"
#include "content/UiNames.h"
#include "economy/Global.h"
#include "effects/AudioManager.h"
#include "effects/EffectsManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "ui/PopupQueue.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace PassengerOrvellan {

namespace {

constexpr int kSecondFacility = 2;     // buying it ends the tutorial
constexpr int kSecondPhaseStep = 101;  // the second phase's first step
constexpr int kRevealStep = 104;       // the step that shows the new facility with the build effect
constexpr float kAimedDegrees = 1.0f;
constexpr float kLongestFlight = 5.0f;  // seconds; a flight still under way then ends where it is headed

// Gives a reference into the record, so an assignment through it changes the tutorial's state for
// whatever else reads guideStepId.
int& guideStep() { return GameDataManager::instance().Domain().guideStepId; }

bool anyPopupVisible() { return ui::PopupQueue::canvas(UiNames::Popup::Canvas).isAnyPopupVisible(); }

// The facility's price to open it, or none when the table has no such facility or no amount.
std::optional<BigInteger> newCostOf(int facilityId) {
    for (const auto& f : GameConfigManager::instance().Config().FacilityConfig)
        if (f.id == facilityId) return BigInteger::tryParse(f.newCost);
    return std::nullopt;
}

// Money equal to the price is enough. A facility without a readable price counts as not
// affordable.
bool affordable(int facilityId) {
    const auto cost = newCostOf(facilityId);
    return cost && !(GameDataManager::instance().GetMoney() < *cost);
}

}  // namespace

void GuideManager::Send(CameraState state, int facilityId, float delayTime) {
    if (ui::UserInterface* ui = ui::UserInterface::instance())
        ui->messages().send(CustomMessage{state, facilityId, delayTime});
}

void GuideManager::onCreate() { Singleton<GuideManager>::onCreate(); }

// The handler captures this, so the subscription must not outlive the object: onDisable and
// onDestroy both drop it.
void GuideManager::onEnable() {
    _listening =
        ui::UserInterface::get().messages().subscribe<CustomMessage>([this](const CustomMessage& m) { OnMessage(m); });
}

void GuideManager::onDisable() { _listening.reset(); }

// A flight may be under way when the station goes, and the controller would otherwise stay
// disabled.
void GuideManager::onDestroy() {
    _listening.reset();
    SetInput(true);
    Singleton<GuideManager>::onDestroy();
}

void GuideManager::start() {
    cameraState = CameraState::Stop;
    for (const GuidePoint& p : CameraPanTo)
        if (engine::SceneObject* go = p.go.get()) go->setActive(false);
    if (engine::SceneObject* hint = hintMarker.get()) hint->setActive(false);
    for (engine::SceneObject* root : engine::Engine::current().scene().roots())
        if (!rig) rig = root->getComponentInChildren<CameraRig>(true);
    // The first facility of the table still locked (none: no hints).
    nextUnlockIdx = 0;
    // Index 0 doubles as "nothing to suggest", since UpdateHint acts on indexes above 0.
    const auto& table = GameConfigManager::instance().Config().FacilityConfig;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (GameDataManager::instance().IsLockFacilityById(table[i].id)) {
            nextUnlockIdx = static_cast<int>(i);
            break;
        }
}

void GuideManager::ShowSanJ(int id) {
    for (const GuidePoint& p : CameraPanTo)
        if (engine::SceneObject* go = p.go.get(); go && p.id == id) go->setActive(true);
}

void GuideManager::HideSanJ() {
    for (const GuidePoint& p : CameraPanTo)
        if (engine::SceneObject* go = p.go.get()) go->setActive(false);
}

// Replacing in place keeps one entry per id, which matters because NormalLookAtFor returns the
// first match.
void GuideManager::SetNormalTarget(int id, const engine::SceneObject& go) {
    for (GuidePoint& p : NormalCameraPanTo)
        if (p.id == id) {
            p.go = &go;
            return;
        }
    NormalCameraPanTo.push_back({id, &go});
}

engine::SceneObject* GuideManager::LookAtFor(int id) const {
    for (const GuidePoint& p : CameraPanTo)
        if (p.id == id) return p.go.get();
    return nullptr;
}

engine::SceneObject* GuideManager::NormalLookAtFor(int id) const {
    for (const GuidePoint& p : NormalCameraPanTo)
        if (p.id == id) return p.go.get();
    return nullptr;
}

void GuideManager::OnMessage(const CustomMessage& m) {
    // The forced steps keep the camera for themselves.
    if (Global::isGuideRuning(true)) return;
    if (engine::SceneObject* target = NormalLookAtFor(m.facilityId)) {
        _lookAt = target;
    } else {
        engine::Log::info("GuideManager: no camera target for " + std::to_string(m.facilityId));
    }
    cameraState = m.cameraState;
    _delayTime = m.delayTime;
}

// lateUpdate passes the same target frame after frame, so the early return keeps the markers from
// being switched again. Null hides the current marker and leaves the camera without a target.
void GuideManager::SetLookAt(engine::SceneObject* target) {
    engine::SceneObject* previous = _lookAt.get();
    if (previous == target) return;
    // A step's marker shows while it is the target; a facility the camera flew to stays as it is.
    const auto isMarker = [this](const engine::SceneObject* o) {
        for (const GuidePoint& p : CameraPanTo)
            if (p.go.get() == o) return true;
        return false;
    };
    if (previous && isMarker(previous)) previous->setActive(false);
    _lookAt = target;
    if (target && isMarker(target)) target->setActive(true);
}

// _travelling changes even when there is no controller; lateUpdate reads it to release the input
// if the target disappears.
void GuideManager::SetInput(bool enabled) {
    _travelling = !enabled;
    if (InputController* input = InputController::instance()) input->setEnabled(enabled);
}

bool GuideManager::TurnCamera() {
    engine::SceneObject* target = _lookAt.get();
    if (!target || !rig) return true;  // nothing to turn to: the camera counts as facing it
    // The rig looks at the floor: the point under the target.
    glm::vec3 goal = target->transform().position();
    goal.y = rig->floorY;
    const glm::vec3 eye = rig->sceneObject().transform().position();
    const glm::vec3 forward = rig->sceneObject().transform().forward();
    const glm::vec3 toward = goal - eye;
    float degrees = 0.0f;
    // A vector of almost no length cannot be normalised. The angle then stays 0, which counts as
    // facing the target.
    if (glm::length(toward) > 1e-4f && glm::length(forward) > 1e-4f) {
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        const float cosine = std::clamp(glm::dot(glm::normalize(forward), glm::normalize(toward)), -1.0f, 1.0f);
        degrees = glm::degrees(std::acos(cosine));
    }
    if (degrees >= kAimedDegrees && _flightSeconds < kLongestFlight) {
        _flightSeconds += engine::Time::deltaTime();
        SetInput(false);
        // Farther targets get a higher speed, within limits: 30 units give 2, 3 units give 0.2
        // raised to 0.5, and 60 units give 4 cut to 3.
        const float speed = std::clamp(glm::distance(rig->lookPosition(), goal) / 15.0f, 0.5f, 3.0f);
        rig->SmoothTo(goal, speed);
        return false;
    }
    // Facing it, or a flight that cannot close in (a target the view may not reach): there now.
    if (degrees >= kAimedDegrees) rig->PanTo(goal);
    // Cleared on arrival so that the next flight has its full time limit.
    _flightSeconds = 0.0f;
    SetInput(true);
    return true;
}

void GuideManager::PlayBuildEffect() {
    AudioManager::Play(AudioName::Build);
    if (engine::SceneObject* target = _lookAt.get())
        EffectsManager::instance().SpawnParticleEffect(*target, ParticleName::ExplosionWhite, false);
}

// The hidden check lets lateUpdate call this on successive frames without showing an open view
// again.
void GuideManager::ShowGuideView() {
    if (ui::UserInterface* ui = ui::UserInterface::instance())
        if (ui::View* view = ui->views().find(UiNames::View::GuideCategory, UiNames::View::GuideView);
            view && view->isHidden())
            view->show();
}

void GuideManager::lateUpdate() {
    if (!GameDataManager::created()) return;
    if (_travelling && !_lookAt.get()) SetInput(true);  // the target went away mid-flight
    int& step = guideStep();
    // A RunAndNoEffect flight skips this branch, so it can be flown while the tutorial is between
    // its forced steps and its end.
    if (Global::isGuideRuning(false) && cameraState != CameraState::RunAndNoEffect) {
        // Buying facility 2 ends the tutorial, whatever step it is at.
        if (!GameDataManager::instance().IsLockFacilityById(kSecondFacility)) {
            step = -2;
            HideSanJ();
            return;
        }
        // An open popup holds the second phase back even when the money is there.
        const bool canBuy = affordable(kSecondFacility) && !anyPopupVisible();
        if (step == -1 && canBuy) {
            step = kSecondPhaseStep;
            ShowGuideView();
        } else if (step > 100 && canBuy) {
            ShowGuideView();
        }
        // A step without a marker keeps the previous target, so the camera can stay with a car or
        // passenger it is following.
        if (engine::SceneObject* target = LookAtFor(step)) SetLookAt(target);
        if (!_lookAt.get() || step == 0) return;
        if (!TurnCamera()) return;
        // The state goes to Stop together with the effect, so the effect plays once, when the
        // camera faces the target.
        if (step == kRevealStep && cameraState == CameraState::Run) {
            PlayBuildEffect();
            cameraState = CameraState::Stop;
        }
        // Between the phases the target is released once the camera has reached it, which leaves
        // later frames nothing to turn to.
        if (step == -1) SetLookAt(nullptr);
        return;
    }
    if (cameraState == CameraState::Run || cameraState == CameraState::RunAndNoEffect) {
        if (!_lookAt.get()) {
            cameraState = CameraState::Stop;
            return;
        }
        // With a delay of 2 the turn begins on the first frame that takes the timer past 2. The
        // timer runs on during the flight and is zeroed on arrival, ready for the next delay.
        _timer += engine::Time::deltaTime();
        if (_timer <= _delayTime) return;
        if (!TurnCamera()) return;
        if (cameraState == CameraState::Run) PlayBuildEffect();
        cameraState = CameraState::Stop;
        _timer = 0.0f;
        return;
    }
    _timer = 0.0f;
    UpdateHint();
}

void GuideManager::UpdateHint() {
    const auto& table = GameConfigManager::instance().Config().FacilityConfig;
    bool on = false;
    if (nextUnlockIdx > 0 && nextUnlockIdx < static_cast<int>(table.size())) {
        const int id = table[static_cast<std::size_t>(nextUnlockIdx)].id;
        const bool locked = GameDataManager::instance().IsLockFacilityById(id);
        on = locked && affordable(id) && !anyPopupVisible();
        // Passes one bought facility per frame. In a table of 5, index 4 becomes 0 once that
        // facility is bought, and the suggestions end there.
        if (!on && !locked) nextUnlockIdx = nextUnlockIdx + 1 < static_cast<int>(table.size()) ? nextUnlockIdx + 1 : 0;
    } else {
        nextUnlockIdx = 0;
    }
    if (engine::SceneObject* hint = hintMarker.get(); hint && hint->activeSelf() != on) hint->setActive(on);
}

}  // namespace PassengerOrvellan
