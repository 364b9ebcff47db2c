// What the station's two VIP visitors share (the VIP car, VipCarPath, and the
// rich visitor's plane, VipTuHao): each draws its interval once, 60 to 90 s,
// when it starts; its timer runs on game time and, once past the interval,
// the visitor comes on the first frame a rewarded video is ready (so none
// comes while videos do not fill). The timer starts again only when the
// reward popup answers for this visitor's type, claimed or closed; a visitor
// the player never taps waits at its stop and no new one comes.
//
// The answer's money is credited once, never doubled by double earnings,
// with the coin burst to the top bar and the green amount at the visitor.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "simulation/NodeGraphClient.h"
#include "simulation/VirtualNode.h"
#include "station/VipMessages.h"
#include "ui/Messages.h"

namespace PassengerOrvellan::Nodes {
class Node;
}

namespace PassengerOrvellan {

class VipVisitor : public engine::Component, public NodeGraphClient {
public:
    static constexpr float kShortestInterval = 60.0f;
    static constexpr float kLongestInterval = 90.0f;

    float _timer = 0.0f;
    float _intervalTime = 0.0f;
    bool _isTiming = false;

    // Visits made and money credited this run (for the run's report).
    int Visits() const { return visits_; }
    const BigInteger& Credited() const { return credited_; }
    // A visitor has come and the popup has not answered for it yet.
    bool Visiting() const { return visiting_; }

    Role GraphRole() const override { return Role::Visitor; }

    void start() override;
    void update() override;
    void onDestroy() override;

protected:
    explicit VipVisitor(VipType type) : type_(type) {}
    VipVisitor(const VipVisitor& other);

    // Makes the visitor come now; false when it cannot (its template or nodes
    // are missing: said once, and the timer waits for the next interval).
    virtual bool Arrive() = 0;
    // The reward popup answered for this visitor: `credited` is what was paid (0 when closed).
    virtual void Answered(const BigInteger& credited) = 0;
    // Per frame after the timer (the plane's flight).
    virtual void Animate(float dt) { (void)dt; }
    // Where the money effect plays.
    virtual engine::SceneObject* EffectAnchor() = 0;

    VipType type() const { return type_; }
    void Notify(VipVisitorNotice::What what, const glm::vec3& where) const;
    static VirtualNodes::VirtualNode* LogicOf(AgentManager& manager, const engine::ComponentRef<Nodes::Node>& node);

private:
    void OnReward(const VipReward& reward);
    struct Listening {
        ui::Messages::Subscription subscription;
        Listening() = default;
        Listening(const Listening&) {}
        Listening& operator=(const Listening&) {
            subscription.reset();
            return *this;
        }
    };

    VipType type_;
    Listening listening_;
    int visits_ = 0;
    BigInteger credited_;
    bool visiting_ = false;  // arrived and not yet answered
};

}  // namespace PassengerOrvellan
