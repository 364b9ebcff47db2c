/*
 * Runs a fill timer and pays the player for a tap once it is full. Step advances the timer,
 * switches the coin icon and reports each fill once. Taps arrive through the input controller's
 * signal at OnTapped, which calls Collect if the ray hit this machine. Collect restarts the timer,
 * credits the money and asks for an interstitial, whose WatchSuccess callback pays again from the
 * stored earnNum.
 */
#include "station/VendingMachine.h"

#include "camera/InputController.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "services/AdManager.h"
#include "station/BaseCom.h"
#include "station/InterBonus.h"

namespace PassengerOrvellan {

bool VendingMachine::IsReady() const { return _timer >= Config::Vending_Interval; }

void VendingMachine::start() { TryListen(); }

// The input controller may come after the machine: asked again every frame until it is there.
void VendingMachine::TryListen() {
    if (_isInputInit) return;
    if (auto* input = InputController::instance()) {
        tapToken_ = input->tapped.add([this](const PointerActionInfo& pointer) { OnTapped(pointer); });
        _isInputInit = true;
    }
}

void VendingMachine::onDestroy() {
    if (auto* input = InputController::instance(); input && tapToken_ != 0) input->tapped.remove(tapToken_);
    tapToken_ = 0;
    _isInputInit = false;
    // Collect hands this object to the ad manager as a callback, so the manager has to drop it
    // before the object goes away.
    if (AdManager* ads = AdManager::instance()) ads->ForgetInterCallback(this);
}

void VendingMachine::update() { Step(engine::Time::deltaTime()); }

void VendingMachine::Step(float deltaTime) {
    TryListen();
    _timer += deltaTime;
    engine::SceneObject* coin = GetEffect.get();
    if (!IsReady()) {
        if (coin && coin->activeSelf()) coin->setActive(false);
        // Cleared while filling, so the next time the machine becomes ready is reported again.
        isSend = false;
        return;
    }
    if (coin && !coin->activeSelf()) coin->setActive(true);
    if (!isSend) {
        isSend = true;
        engine::Log::info("售货机金币");
        InterBonus::SendEvent(Config::IS_Scene_Expose, Config::Vending_Machine);
    }
}

void VendingMachine::OnTapped(const PointerActionInfo& pointer) {
    if (pointer.startedOverUI || !IsReady()) return;
    for (const engine::RaycastHit& hit : BaseCom::TapHits(pointer.currentPosition)) {
        const auto* machine = BaseCom::HitObject(hit).getComponent<VendingMachine>();
        // Each listening machine receives the same tap and compares ids, not pointers, so
        // Vending_Id must be unique: two ready machines sharing one would both pay.
        if (machine && machine->Vending_Id == Vending_Id) {
            Collect();
            return;
        }
    }
}

BigInteger VendingMachine::Collect() {
    if (!IsReady()) return BigInteger(0);
    // Restarted before anything is paid, so a further call returns 0 until the timer has filled
    // again.
    _timer = 0.0f;
    earnNum = Global::GetOfflineMoney(engine::Random::shared().range(kBonusSecondsMin, kBonusSecondsEnd));
    // Set, like earnNum, before the ad is requested: a callback arriving during that call would
    // otherwise find no bonus owed.
    awaitingAgain_ = true;
    if (AdManager* ads = AdManager::instance()) ads->ShowInterstitialAd(this);
    auto& progress = GameDataManager::instance();
    BigInteger credited = progress.AddMoney(earnNum, false);
    progress.UpdateTaskValue(2, 0, 2, 1);
    progress.UpdateNewTaskValue(2, 0, 2, 1);
    progress.UpdateTimeLimitedTaskValue(4, 1);
    // Worked out from the base bonus, not from what the first AddMoney returned; the two returned
    // amounts are then summed for the tally.
    const BigInteger legendary = progress.AddMoney(Global::GetLegendaryEarnTotal(earnNum, kLegendaryId), false);
    credited = credited + legendary;
    ++taps_;
    credited_ = credited_ + credited;
    // The coins over the machine show the second credit.
    engine::SceneObject* coin = GetEffect.get();
    EffectsManager::instance().SpawnParticleEffect(coin ? *coin : sceneObject(), ParticleName::MoneyBlast, false,
                                                   Global::serializeNumber(legendary));
    engine::Log::info("售货机点击");
    InterBonus::SendEvent(Config::IS_Scene_Trigger, Config::Vending_Machine);
    return credited;
}

void VendingMachine::VideoStart() { InterBonus::SendEvent(Config::Ad_IS_Play, Config::Vending_Machine); }
void VendingMachine::VideoClick() { InterBonus::SendEvent(Config::Ad_IS_Click, Config::Vending_Machine); }

void VendingMachine::WatchSuccess() {
    if (!awaitingAgain_) {
        engine::Log::info("VendingMachine: an interstitial was shown with no bonus owed; nothing paid");
        return;
    }
    // Allows one repeat payment per request; a second callback without a new Collect ends in the
    // log line above.
    awaitingAgain_ = false;
    credited_ = credited_ + InterBonus::PayAgain(earnNum, Config::Vending_Machine);
}

}  // namespace PassengerOrvellan
