/*
 * Builds the lists of linked nodes an agent may be sent to. Both public requests go through
 * FillCandidates and differ in the buffer they fill and in whether a reachability test is applied.
 */
#include "simulation/VirtualNodeSelectorBase.h"

#include "engine/Log.h"
#include "simulation/Entities.h"

namespace PassengerOrvellan::VirtualNodes {

VirtualNode& VirtualNode::VirtualNodeSelectorBase::Node() const { return *entity->node; }

bool VirtualNode::VirtualNodeSelectorBase::StandardMayReach(VirtualNode& linked) {
    return linked.m_TerminalNode && linked.m_TerminalNode->MayReach();
}

bool VirtualNode::VirtualNodeSelectorBase::FillCandidates(Predicate mayReach, std::vector<VirtualNodeData>& out) {
    out.clear();
    if (!m_enabled) return false;
    const VirtualNode& node = Node();
    const auto& overrides = node.linkedNodeWeightOverrides;
    for (std::size_t i = 0; i < node.linkedNodes.size(); ++i) {
        VirtualNode* linked = node.linkedNodes[i];
        if (!linked || !linked->activeInHierarchy) continue;
        // Line capacity matters only when an agent leaves a terminal for another line; a step
        // within a line does not ask for it.
        if (node.breakLine) {
            const VirtualNode* terminal = linked->m_TerminalNode;
            if (!terminal) {
                engine::Log::error("点损坏:" + linked->name);
                continue;
            }
            if (terminal->IsFull(terminal->m_TargetedAgents)) continue;
            if (mayReach && !mayReach(*linked)) continue;
        }
        // A terminal's capacity stands for its whole line, so only the other nodes are measured by
        // the agents heading directly for them.
        if (linked->m_TerminalNode != linked && linked->IsFull(linked->m_CurrentTargetedAgents)) continue;
        out.emplace_back(linked, i < overrides.size() ? overrides[i] : 0.0f);
    }
    return !out.empty();
}

const std::vector<VirtualNodeData>* VirtualNode::VirtualNodeSelectorBase::GetLinkedNodeData(Predicate mayReach) {
    return FillCandidates(mayReach, m_Candidates) ? &m_Candidates : nullptr;
}

const std::vector<VirtualNode*>* VirtualNode::VirtualNodeSelectorBase::GetLinkedNodes() {
    // No predicate here: MayReach calls this method, and testing reachability again would recurse
    // from terminal to terminal, without end in a cyclic graph.
    if (!FillCandidates(nullptr, m_LinkScratch)) return nullptr;
    m_Links.clear();
    for (const auto& data : m_LinkScratch) m_Links.push_back(data.node);
    return &m_Links;
}

}  // namespace PassengerOrvellan::VirtualNodes
