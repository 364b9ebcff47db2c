// Counter: a service counter. It holds the agents at its service node (the
// node's selector stays off) for the service time and then lets one go
// (selector on until the head agent leaves); every agent that leaves pays
// earnMoney through the progress manager, so the double-income purchase and
// the double-earnings boost apply. A counter beside a boarding stop serves
// only while a vehicle stands there, and each service boards one waiting
// passenger into it; a full vehicle stops the service until the next comes.
//
// Cycle: idle (no agent) -> serving (timer runs, selector off) -> releasing
// (selector on) -> paid (selector off again). A disabled counter keeps its
// selector on and its handlers off: agents pass without service or payment.
//
// The owning facility or building component sets billTime, earnMoney,
// maxNumber and the ids from the formulas whenever its level changes.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "simulation/NodeGraphClient.h"
#include "simulation/VirtualNode.h"

namespace PassengerOrvellan::Nodes {
class Node;
}
namespace PassengerOrvellan::VirtualAgents {
class VirtualTransportAgent;
}

namespace PassengerOrvellan {
class BaseCom;
}

namespace PassengerOrvellan::Objects {

class Counter : public engine::Cloneable<Counter>, public NodeGraphClient {
public:
    using VirtualAgentBase = VirtualNodes::VirtualNode::VirtualAgentBase;
    using Selector = VirtualNodes::VirtualNode::VirtualNodeSelectorBase;

    int maxNumber = 0;
    bool isFacility = true;
    int facilityOrBuildingId = 0;
    int facilityOrBuildingChildIdx = 0;
    float billTime = 1.0f;
    BigInteger earnMoney;
    engine::ComponentRef<Nodes::Node> passengerNode;
    engine::ComponentRef<Nodes::Node> transportNode;
    VirtualNodes::VirtualNode* m_pNode = nullptr;
    VirtualNodes::VirtualNode* m_tNode = nullptr;
    engine::ObjectRef player;
    engine::ComponentRef<BaseCom> baseCom;
    engine::ObjectRef progress;

    float _billTimer = 0.0f;
    Selector* _curPassengerSelector = nullptr;
    bool _registerdAgentDelegate = false;
    bool _registerdDelegate = false;
    int _agentCount = 0;
    VirtualAgents::VirtualTransportAgent* _agentAtTransportNode = nullptr;
    int _transportCount = 0;

    // Money credited by this counter since the scene started, after doubling.
    const BigInteger& Credited() const { return credited_; }
    int Releases() const { return releases_; }

    // Resolves the service node and the boarding stop.
    void Init();

    Role GraphRole() const override { return Role::Counter; }
    void InitWithGraph(AgentManager&) override { Init(); }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    // One frame of service with this time step.
    void Step(float deltaTime);
    std::string_view typeName() const override { return "Counter"; }

    // The service node's handlers.
    void onAgentReached(VirtualAgentBase& agent);
    void onAgentLeft(VirtualAgentBase& agent);
    void onAgentAtTransportNodeReached(VirtualAgentBase& agent);
    void onAgentAtTransportNodeLeft(VirtualAgentBase& agent);

private:
    void RegisterServiceHandlers();
    void RemoveServiceHandlers();
    void SetSelector(bool enabled);
    // The service node's agents, less those leaving, into the game manager's queue map.
    void WriteQueue(int leaving);
    void Release();
    void ShowProgress(float fraction);
    void CreateProgress();
    // The nodes again, through their ids: they belong to the agent manager,
    // which may be gone first when the scene is taken down.
    VirtualNodes::VirtualNode* Live(int nodeId) const;

    int m_pNodeId = -1;
    int m_tNodeId = -1;
    BigInteger credited_;
    int releases_ = 0;
};

}  // namespace PassengerOrvellan::Objects
