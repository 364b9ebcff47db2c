// The base of the logic selectors: decides, for the node it serves, which
// linked node an agent goes to next. A disabled selector offers nothing, so
// every agent at its node waits; counters, stops and parking bays switch
// selectors on and off to let agents go.
//
// Candidate lists are rebuilt on every request into buffers the selector
// keeps, so a warm request allocates nothing. The lists answered stay valid
// until the next request of the same kind to the same selector.
#pragma once

#include <vector>

#include "simulation/VirtualNode.h"

namespace PassengerOrvellan::VirtualNodes {

class VirtualNode::VirtualNodeSelectorBase {
public:
    // Accepts or refuses a linked node when choosing from a terminal.
    using Predicate = bool (*)(VirtualNode& linked);

    VirtualNodeSelectorBase(Entities::NodeEntity* entity, bool enable) : entity(entity), m_enabled(enable) {}
    virtual ~VirtualNodeSelectorBase() = default;
    VirtualNodeSelectorBase(const VirtualNodeSelectorBase&) = delete;
    VirtualNodeSelectorBase& operator=(const VirtualNodeSelectorBase&) = delete;

    Entities::NodeEntity* entity;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enable) {
        if (m_enabled != enable) m_enabled = enable;
    }

    // The node serving this agent next, or none (disabled, all full, waiting).
    virtual VirtualNode* GetNextNode(VirtualAgentBase& agent) = 0;
    // The available linked nodes, without the reachability test; null when none.
    virtual const std::vector<VirtualNode*>* GetLinkedNodes();
    // The available candidates; predicate (may be null) is asked when choosing
    // from a terminal. Null when there are none.
    virtual const std::vector<VirtualNodeData>* GetLinkedNodeData(Predicate mayReach);
    // With the standard reachability test: the candidate's terminal MayReach().
    const std::vector<VirtualNodeData>* GetLinkedNodeData() { return GetLinkedNodeData(&StandardMayReach); }

    static bool StandardMayReach(VirtualNode& linked);

    // The node this selector serves.
    VirtualNode& Node() const;

protected:
    bool m_enabled;

private:
    // Filled into separate buffers: a reachability test inside a choice may
    // ask this same selector for its links.
    bool FillCandidates(Predicate mayReach, std::vector<VirtualNodeData>& out);
    std::vector<VirtualNodeData> m_Candidates;
    std::vector<VirtualNodeData> m_LinkScratch;
    std::vector<VirtualNode*> m_Links;
};

}  // namespace PassengerOrvellan::VirtualNodes
