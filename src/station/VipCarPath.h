// The VIP car: once its interval has passed and a video is ready, a car made
// from VipCarTemplate drives from startNode to stopNode and waits there,
// its yellow ring ("BasicZoneYellow") lit and the main screen's prompt shown,
// until the player taps it (or the prompt) and the reward popup answers. Its
// way out (the nodes under endGo) stays hidden until then, so it cannot
// leave the stop. A tap on the car before it has reached its stop, or one
// that started over the interface, does nothing.
#pragma once

#include "engine/SceneObject.h"
#include "station/VipVisitor.h"
#include "ui/Signal.h"

namespace PassengerOrvellan {

struct PointerActionInfo;

class VipCarPath : public engine::Cloneable<VipCarPath, VipVisitor> {
public:
    static constexpr std::string_view kTapPrefix = "Car_vip";
    static constexpr std::string_view kRing = "BasicZoneYellow";

    engine::ObjectRef VipCarTemplate;
    engine::ComponentRef<Nodes::Node> startNode, stopNode;
    engine::ObjectRef endGo;
    VirtualNodes::VirtualNode* startVirtualNode = nullptr;
    VirtualNodes::VirtualNode* stopVirtualNode = nullptr;
    bool _isCanClick = false;
    engine::ObjectRef _curCar;

    VipCarPath() : engine::Cloneable<VipCarPath, VipVisitor>(VipType::Car) {}

    void InitWithGraph(AgentManager& manager) override;
    // A tap in the station at this screen point (pixels from the bottom left).
    void OnTapped(const PointerActionInfo& pointer);

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "VipCarPath"; }

protected:
    bool Arrive() override;
    void Answered(const BigInteger& credited) override;
    engine::SceneObject* EffectAnchor() override { return _curCar.get(); }

private:
    void OnStopReached(VirtualNodes::VirtualNode::VirtualAgentBase& agent);
    void OnStopLeft(VirtualNodes::VirtualNode::VirtualAgentBase& agent);
    bool IsOurCar(const VirtualNodes::VirtualNode::VirtualAgentBase& agent) const;
    void SetRing(bool shown);
    void ShowWayOut(bool shown);

    int carEntity_ = -1;
    ui::Connection tapToken_ = 0;
    bool hooked_ = false;
};

}  // namespace PassengerOrvellan
