// CourierCar: the courier vans at their delivery stops. A van that reaches a
// stop stays there (the stop's selector is off), shows its coin ("jinbi"),
// takes the name "Courier_<stop>" so a tap can find it, and is tappable. A
// tap pays a small bonus at once (GetLegendaryEarnTotal(GetOfflineMoney(s) /
// 2, 102), s drawn from 20 up to 30), registers for an interstitial, which
// pays the same bonus once more when it is shown, and sends the van on. When
// the van leaves its stop it hides its coin and the courier spawn point may
// send one more van.
//
// Stop cycle: empty -> holding a tappable van -> released (driving off) ->
// empty. A tap on a van that is not tappable, or on an object whose name
// after "Courier" gives no stop index, does nothing.
//
// Depends on the simulation (stops, agents), the station's spawn point, the
// progress manager (credits, tasks), the formulas, the ad manager
// (interstitials), effects and sound.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "camera/PointerInfo.h"
#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "services/RewardAdCallBack.h"
#include "simulation/NodeGraphClient.h"
#include "simulation/VirtualNode.h"
#include "ui/Signal.h"

namespace PassengerOrvellan::Nodes {
class Node;
}
namespace PassengerOrvellan::Objects {
class InitialSpawnPoint;
}

namespace PassengerOrvellan {

class CourierCar : public engine::Cloneable<CourierCar>, public NodeGraphClient, public InterAdCallBack {
public:
    using VirtualAgentBase = VirtualNodes::VirtualNode::VirtualAgentBase;

    static constexpr int kBonusSecondsMin = 20;
    static constexpr int kBonusSecondsEnd = 30;  // exclusive
    static constexpr int kLegendaryId = 102;
    static constexpr std::string_view kTapPrefix = "Courier";
    static constexpr std::string_view kCoinChild = "jinbi";

    engine::ComponentRef<Objects::InitialSpawnPoint> spawnPoint;
    std::vector<engine::ComponentRef<Nodes::Node>> StopNode;
    std::vector<VirtualNodes::VirtualNode*> m_StopNode;
    std::vector<bool> m_AwardEnables;  // a tappable van stands at stop i
    BigInteger earnNum;                // the last bonus

    // The bonus of a tap with s seconds drawn.
    static BigInteger Bonus(int seconds);
    // The stop a tapped object's name gives: the number after its last "_"
    // ("Courier_1" -> 1); none when the name does not start with "Courier" or
    // the number does not parse.
    static std::optional<int> StopIndexOf(std::string_view objectName);

    bool IsTappable(int stop) const;
    // A tap on the van at the stop, after the ray cast found it: pays and
    // sends it on. The money credited at once (0 when it was not tappable).
    BigInteger Collect(int stop, engine::SceneObject* tapped = nullptr);
    void OnTapped(const PointerActionInfo& pointer);

    // What the player had of the couriers this run.
    int Taps() const { return taps_; }
    const BigInteger& Credited() const { return credited_; }
    // The van standing at a stop, null when none.
    engine::SceneObject* VanAt(int stop) const;

    Role GraphRole() const override { return Role::Watcher; }
    void InitWithGraph(AgentManager& manager) override;

    void VideoStart() override;
    void WatchSuccess() override;
    void VideoClick() override;

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "CourierCar"; }

private:
    void OnReached(VirtualAgentBase& agent);
    void OnLeft(VirtualAgentBase& agent);
    int StopOf(const VirtualAgentBase& agent) const;
    void ShowCoin(engine::SceneObject& van, bool shown);

    std::vector<engine::ObjectRef> vans_;  // the van at each stop
    std::vector<std::string> vanNames_;    // each van's own name, given back when it leaves
    bool awaitingAgain_ = false;           // the interstitial may still pay earnNum once
    bool registered_ = false;
    bool warnedNoCoin_ = false;
    ui::Connection tapToken_ = 0;
    int taps_ = 0;
    BigInteger credited_;
};

}  // namespace PassengerOrvellan
