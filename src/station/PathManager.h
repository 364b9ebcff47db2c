// PathManager: the route balancer. At each judge node (a node whose selector
// is random) it sends the next passengers toward the least busy branch, judged
// by the agents that entered each branch in the last minute over the seats
// per second of the open facilities behind it: the chosen link is weighted
// 10000, every other 1. Only branches that can take arrivals compete: the
// judge node offers the link (shown, not full) and a facility behind it is
// open. Counts restart every 60 seconds.
//
// It hears the nodes through their reached events and talks to itself through
// the interface's typed message channel (CustomMessage), as screens may.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"
#include "simulation/VirtualNode.h"
#include "ui/Messages.h"
#include "util/Singleton.h"

namespace PassengerOrvellan::Nodes {
class Node;
}

namespace PassengerOrvellan {

struct OneCondition {
    std::vector<int> facilityIds;
};

// Condition y belongs to the judge node's link y.
struct JudgeCondition {
    engine::ComponentRef<Nodes::Node> JudgeNode;
    std::vector<OneCondition> Conditions;
};

class PathManager : public Core::Utilities::Singleton<PathManager> {
public:
    using VirtualAgentBase = VirtualNodes::VirtualNode::VirtualAgentBase;
    static constexpr float kResetSeconds = 60.0f;
    static constexpr float kChosenWeight = 10000.0f;

    enum class NodeType { Add = 0, Judge = 1 };
    struct CustomMessage {
        NodeType type = NodeType::Add;
        int x = 0;  // judge
        int y = 0;  // condition
    };

    struct _vOneCondition {
        std::vector<int> facilityIds;
        VirtualNodes::VirtualNode* AddNode = nullptr;
        int agentCount = 0;
        float saturation = 0.0f;
    };
    struct _vJudgeCondition {
        VirtualNodes::VirtualNode* JudgeNode = nullptr;
        std::vector<_vOneCondition> Conditions;
    };

    static PathManager* Instance() { return instance(); }

    float m_timer = 0.0f;
    std::vector<JudgeCondition> judgeConditions;
    // Judge x's node when its record names none (scene files give the nodes
    // here and the records the facilities).
    std::vector<engine::ComponentRef<Nodes::Node>> judgeNodes;
    std::vector<_vJudgeCondition> m_judgeConditions;

    // A facility was built: the branches behind it start counting afresh.
    void resetAgentCout(int facilityId);
    // The branch a judge sends agents to now (its index); -1 without
    // conditions or when no branch can take arrivals (every link then weighs 1).
    int Judge(int x);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void Step(float deltaTime);
    std::string_view typeName() const override { return "PathManager"; }

private:
    // A reached handler that knows its judge and branch.
    struct Hook {
        PathManager* owner;
        NodeType type;
        int x;
        int y;
        VirtualNodes::VirtualNode* node;
        void OnReached(VirtualAgentBase&) { owner->Post({type, x, y}); }
    };
    void Post(const CustomMessage& message);
    void OnMessage(const CustomMessage& message);
    void Add(int x, int y);
    // The branch can take arrivals: the judge offers its node and one of its
    // facilities is open.
    static bool TakesArrivals(const _vOneCondition& condition,
                              const std::vector<VirtualNodes::VirtualNodeData>* offered);
    void RemoveHooks();

    std::vector<std::unique_ptr<Hook>> hooks_;
    ui::Messages::Subscription subscription_;
};

}  // namespace PassengerOrvellan
