// The rich visitor: once its interval has passed and a video is ready, a
// private plane (Plane, hidden between visits) lands on the runway; when it
// stands, the visitor (made from VipTuHaoTemplate) steps out at startNode and
// walks to stopNode, where the stop's selector is off so they wait, and the
// main screen shows its prompt. When the reward popup answers, the selector
// comes on again, the visitor walks back to the plane (endNode), and the
// plane takes off and is hidden 6 s later.
//
// The plane's controller ("ComeOn", "Go"; states "降落" landing, "起飞"
// taking off) and its body's ("FeiJi": "Go", "Down") say what the plane
// does; this component moves it: kLandSeconds from the sky to its place, and
// away again along the runway. Effect (the red carpet) shows while it
// stands; AirEffext (the trail) from 1 s into the take-off.
#pragma once

#include "engine/SceneObject.h"
#include "station/VipVisitor.h"

namespace engine {
class Animator;
}

namespace PassengerOrvellan {

class VipTuHao : public engine::Cloneable<VipTuHao, VipVisitor> {
public:
    static constexpr float kLandSeconds = 4.0f;
    static constexpr float kHideAfter = 6.0f;   // seconds of take-off before the plane is hidden
    static constexpr float kTrailAfter = 1.0f;  // seconds of take-off before its trail shows
    static constexpr std::string_view kLanding = "降落";

    engine::ObjectRef VipTuHaoTemplate;
    engine::ComponentRef<Nodes::Node> startNode, stopNode, endNode;
    VirtualNodes::VirtualNode* startVirtualNode = nullptr;
    VirtualNodes::VirtualNode* stopVirtualNode = nullptr;
    VirtualNodes::VirtualNode* endVirtualNode = nullptr;
    engine::ObjectRef Plane, Effect, AirEffext;
    // Where the plane comes from (and, mirrored about its place, goes to), from its place.
    glm::vec3 flightOffset{0.0f, 40.0f, 160.0f};
    bool _isDown = false;
    bool _isGo = false;
    float _hideTimer = 0.0f;

    VipTuHao() : engine::Cloneable<VipTuHao, VipVisitor>(VipType::TuHao) {}

    // The plane stands on the runway with the visitor out or about to come.
    bool PlaneLanded() const { return _isDown && !_isGo && flight_ >= kLandSeconds; }

    void InitWithGraph(AgentManager& manager) override;
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "VipTuHao"; }

protected:
    bool Arrive() override;
    void Answered(const BigInteger& credited) override;
    void Animate(float dt) override;
    engine::SceneObject* EffectAnchor() override { return Plane.get(); }

private:
    void OnStopReached(VirtualNodes::VirtualNode::VirtualAgentBase& agent);
    void OnEndReached(VirtualNodes::VirtualNode::VirtualAgentBase& agent);
    bool IsOurVisitor(const VirtualNodes::VirtualNode::VirtualAgentBase& agent) const;
    void StepOut();
    void SetStopSelector(bool on);
    engine::Animator* PlaneController() const;
    engine::Animator* BodyController() const;
    static void SetActive(const engine::ObjectRef& object, bool active);

    glm::vec3 parkedAt_{0.0f};
    float flight_ = 0.0f;  // seconds since the plane started landing
    bool waitingToStepOut_ = false;
    int visitorEntity_ = -1;
    bool hooked_ = false;
};

}  // namespace PassengerOrvellan
