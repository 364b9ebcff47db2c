/*
 * Keeps the visit cycle that the concrete visitors plug into: update() runs the timer and calls
 * Arrive(), and OnReward() pays, restarts the timer and calls Answered(). _isTiming and visiting_
 * hand over to each other, so a new visit cannot begin while one is unanswered. Subclasses that
 * override start() or onDestroy() must call these versions, which set up and drop the reward
 * subscription.
 */
#include "station/VipVisitor.h"

#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "services/AdManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Node.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan {

std::string_view VipSceneName(VipType type) {
    switch (type) {
        case VipType::Car:
            return "VIP_Car";
        case VipType::Bus:
            return "Bus";
        case VipType::CashSpeed:
            return "Double_Cashier_Speed";
        case VipType::TuHao:
            return "Vulgar_Tycoon";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "VIP_Car";
}

// The subscription, visit count, credited money and visiting_ are left at their defaults: a copy
// has made no visits and subscribes for itself in start().
VipVisitor::VipVisitor(const VipVisitor& other)
    : engine::Component(other),
      NodeGraphClient(other),
      _timer(other._timer),
      _intervalTime(other._intervalTime),
      _isTiming(other._isTiming),
      type_(other.type_) {}

VirtualNodes::VirtualNode* VipVisitor::LogicOf(AgentManager& manager, const engine::ComponentRef<Nodes::Node>& node) {
    return node ? manager.GetVirtualNode(*node.get()) : nullptr;
}

void VipVisitor::start() {
    _intervalTime = engine::Random::shared().range(kShortestInterval, kLongestInterval);
    _timer = 0.0f;
    _isTiming = true;
    listening_.subscription =
        ui::UserInterface::get().messages().subscribe<VipReward>([this](const VipReward& reward) { OnReward(reward); });
}

// The subscribed lambda holds a bare `this`, so it must not outlive the component.
void VipVisitor::onDestroy() { listening_.subscription.reset(); }

void VipVisitor::update() {
    const float dt = engine::Time::deltaTime();
    if (_isTiming) {
        _timer += dt;
        const AdManager* ads = AdManager::instance();
        // The timer keeps growing while no video is ready: with an interval of 75 s and a video
        // loaded at 80 s, the visitor comes at 80 s.
        if (_timer >= _intervalTime && ads && ads->isRewardLoaded()) {
            _timer = 0.0f;
            _isTiming = false;
            if (Arrive()) {
                ++visits_;
                visiting_ = true;
            } else {
                _isTiming = true;  // tried again after the next interval
            }
        }
    }
    // Runs whether or not the timer does, since flights take place while it is stopped.
    Animate(dt);
}

void VipVisitor::Notify(VipVisitorNotice::What what, const glm::vec3& where) const {
    ui::UserInterface::get().messages().send(VipVisitorNotice{type_, what, where});
}

void VipVisitor::OnReward(const VipReward& reward) {
    // Only the answer for a visitor standing here: a stray answer (another
    // type, or one with no visit pending) changes nothing.
    if (reward.Type != type_ || !visiting_) return;
    // Cleared before anything is paid, so a second answer for the same visit stops at the check
    // above.
    visiting_ = false;
    BigInteger credited;
    // A closed popup sends -1, which skips the payment and leaves `credited` at zero, but still
    // ends the visit below.
    if (reward.Num > BigInteger(0)) {
        EffectsManager::instance().SpawnBoomAward(BoomAwardType::Money);
        // The total and the amount shown use what AddMoney returns, not what was asked for.
        credited = GameDataManager::instance().AddMoney(reward.Num, false);
        credited_ = credited_ + credited;
        if (engine::SceneObject* at = EffectAnchor())
            EffectsManager::instance().SpawnParticleEffect(*at, ParticleName::MoneyBlast, false,
                                                           Global::serializeNumber(credited));
    }
    _timer = 0.0f;
    _isTiming = true;
    Answered(credited);
}

}  // namespace PassengerOrvellan
