// VirtualAgent: a passenger or a plain vehicle. It remembers the nodes it has
// reached (at most 100, then the list starts over) and weighs the candidates
// of a random choice by recency: a node never reached weighs most, the node
// reached last least, and nodeWeightScale below 1 further penalises places
// visited often. It drives its animation controller's "run" flag unless the
// animation drives the movement (isAnimatorControlMove).
#pragma once

#include <vector>

#include "simulation/VirtualAgentBase.h"

namespace engine {
class Animator;
}

namespace PassengerOrvellan::VirtualAgents {

class VirtualAgent : public VirtualNodes::VirtualNode::VirtualAgentBase {
public:
    static constexpr std::size_t kNodesReachedLimit = 100;

    explicit VirtualAgent(Entities::SceneObjectEntity& entity);

    float nodeWeightScale = 1.0f;
    bool isAnimatorControlMove = false;
    std::vector<VirtualNodes::VirtualNode*> m_NodesReached;
    engine::Animator* m_Animator = nullptr;

    float GetWeight(const VirtualNodes::VirtualNodeData& nodeData) const override;
    void Tick(const VirtualNodes::AgentTick& tick) override;
    void OnMove() override;
    void HandleDestinationReached() override;
};

}  // namespace PassengerOrvellan::VirtualAgents
