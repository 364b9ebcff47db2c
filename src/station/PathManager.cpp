/*
 * Spreads passengers over the branches behind each judge node by how loaded those branches are. At
 * start the authored conditions are paired with logic nodes and hooks are placed on both judges
 * and branches. While the component is enabled, an Add message counts an arrival and recomputes
 * that branch's saturation, and any other message makes Judge favour the least saturated branch
 * through the node's link weights. Counts are cleared periodically and per facility, so saturation
 * reflects recent arrivals only.
 */
#include "station/PathManager.h"

#include <algorithm>
#include <limits>

#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Node.h"
#include "simulation/VirtualNodeSelectorBase.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan {

using VirtualNodes::VirtualNode;
using VirtualNodes::VirtualNodeData;

void PathManager::start() {
    m_judgeConditions.clear();
    // Old hooks go first, so starting again does not register a second set and count each arrival
    // twice.
    RemoveHooks();
    AgentManager* manager = AgentManager::instance();
    if (!manager) {
        engine::Log::error("PathManager: no agent manager; no route is balanced");
        return;
    }
    for (std::size_t x = 0; x < judgeConditions.size(); ++x) {
        const JudgeCondition& judge = judgeConditions[x];
        // A judge without a node of its own takes the entry at the same index in judgeNodes; when
        // that list is too short the reference stays empty and the error below is logged.
        const engine::ComponentRef<Nodes::Node>& authored =
            judge.JudgeNode || x >= judgeNodes.size() ? judge.JudgeNode : judgeNodes[x];
        _vJudgeCondition run;
        run.JudgeNode = authored ? manager->GetVirtualNode(*authored.get()) : nullptr;
        if (!run.JudgeNode)
            engine::Log::error("PathManager: judge " + std::to_string(m_judgeConditions.size()) + " has no node");
        for (std::size_t y = 0; y < judge.Conditions.size(); ++y) {
            _vOneCondition condition;
            condition.facilityIds = judge.Conditions[y].facilityIds;
            // Condition y belongs to link y of the judge node, and Judge relies on this when it
            // writes weights by index. A condition beyond the last link keeps a null AddNode and
            // never competes.
            if (run.JudgeNode && y < run.JudgeNode->linkedNodes.size())
                condition.AddNode = run.JudgeNode->linkedNodes[y];
            run.Conditions.push_back(std::move(condition));
        }
        // Added even when the node is missing, so that index x in messages still matches the
        // authored list.
        m_judgeConditions.push_back(std::move(run));
    }
    for (std::size_t x = 0; x < m_judgeConditions.size(); ++x) {
        auto& judge = m_judgeConditions[x];
        for (std::size_t y = 0; y < judge.Conditions.size(); ++y) {
            VirtualNode* branch = judge.Conditions[y].AddNode;
            if (!branch) continue;
            // Each hook is allocated on its own because the node keeps its address; growing the
            // list must not move it.
            auto& hook = *hooks_.emplace_back(
                std::make_unique<Hook>(Hook{this, NodeType::Add, static_cast<int>(x), static_cast<int>(y), branch}));
            branch->agentReached.Add<&Hook::OnReached>(&hook);
        }
        if (!judge.JudgeNode) continue;
        auto& hook = *hooks_.emplace_back(
            std::make_unique<Hook>(Hook{this, NodeType::Judge, static_cast<int>(x), 0, judge.JudgeNode}));
        judge.JudgeNode->agentReached.Add<&Hook::OnReached>(&hook);
    }
}

void PathManager::RemoveHooks() {
    // The nodes belong to the agent manager: only while it lives are they there.
    if (AgentManager::instance())
        for (auto& hook : hooks_) hook->node->agentReached.Remove<&Hook::OnReached>(hook.get());
    hooks_.clear();
}

void PathManager::onEnable() {
    // Tied to enabling: while the component is disabled, posted messages change neither counts nor
    // weights.
    subscription_ = ui::UserInterface::get().messages().subscribe<CustomMessage>(
        [this](const CustomMessage& message) { OnMessage(message); });
}

void PathManager::onDisable() { subscription_.reset(); }

void PathManager::onDestroy() {
    RemoveHooks();
    Singleton::onDestroy();
}

void PathManager::Post(const CustomMessage& message) { ui::UserInterface::get().messages().send(message); }

void PathManager::OnMessage(const CustomMessage& message) {
    if (message.type == NodeType::Add) {
        Add(message.x, message.y);
    } else {
        Judge(message.x);
    }
}

void PathManager::Add(int x, int y) {
    if (x < 0 || static_cast<std::size_t>(x) >= m_judgeConditions.size()) return;
    auto& conditions = m_judgeConditions[static_cast<std::size_t>(x)].Conditions;
    if (y < 0 || static_cast<std::size_t>(y) >= conditions.size()) return;
    _vOneCondition& condition = conditions[static_cast<std::size_t>(y)];
    // Counted before the facility check, so arrivals at a branch whose facilities are all locked
    // still add up and its saturation becomes infinite.
    ++condition.agentCount;
    // Seats of the open facilities only: a locked one serves nobody.
    const GameDataManager& progress = GameDataManager::instance();
    // Saturation is arrivals divided by the summed seat rate: 6 arrivals over a rate of 2 give 3,
    // while 6 over 4 give 1.5, and the second branch is preferred.
    float sum = 0.0f;
    for (int id : condition.facilityIds) {
        if (progress.IsLockFacilityById(id)) continue;
        sum += Global::FacilitySeatPerS(id);
        // The halls of facilities 1 and 6 grow every third stage.
        if (id == 1 || id == 6) {
            // Integer division makes the steps: stage ids 0 to 2 multiply by 1, 3 to 5 by 2, and 6
            // to 8 by 3. No current stage counts as 0.
            const FacilityChild* stage = GameDataManager::instance().FindFacilityCurrentChild(id);
            // NOLINTNEXTLINE(bugprone-integer-division): a whole step every third stage
            sum *= static_cast<float>((stage ? stage->id : 0) / 3 + 1);
        }
    }
    // A branch without seats behind it is the busiest of all.
    condition.saturation =
        sum > 0.0f ? static_cast<float>(condition.agentCount) / sum : std::numeric_limits<float>::infinity();
}

bool PathManager::TakesArrivals(const _vOneCondition& condition, const std::vector<VirtualNodeData>* offered) {
    // A judge node without a selector offers nothing, so none of its branches compete.
    if (!condition.AddNode || !offered) return false;
    const bool isOffered = std::any_of(offered->begin(), offered->end(),
                                       [&](const VirtualNodeData& data) { return data.node == condition.AddNode; });
    if (!isOffered) return false;
    const GameDataManager& progress = GameDataManager::instance();
    // One unlocked facility is enough; a branch with an empty facility list never qualifies.
    return std::any_of(condition.facilityIds.begin(), condition.facilityIds.end(),
                       [&](int id) { return !progress.IsLockFacilityById(id); });
}

int PathManager::Judge(int x) {
    if (x < 0 || static_cast<std::size_t>(x) >= m_judgeConditions.size()) return -1;
    _vJudgeCondition& judge = m_judgeConditions[static_cast<std::size_t>(x)];
    if (judge.Conditions.empty()) return -1;
    // Only branches that can take arrivals now compete: those the judge node
    // offers (shown, not full, reachable) with a facility open behind them. A
    // locked branch never counts an arrival, so its saturation of 0 would
    // otherwise win every judgement while the open branches went unbalanced.
    VirtualNode::VirtualNodeSelectorBase* selector =
        judge.JudgeNode ? judge.JudgeNode->virtualNodeSelectorBase.get() : nullptr;
    const std::vector<VirtualNodeData>* offered = selector ? selector->GetLinkedNodeData() : nullptr;
    // Stays -1 when nothing competes, which matches no link index below.
    int best = -1;
    for (std::size_t y = 0; y < judge.Conditions.size(); ++y) {
        const _vOneCondition& condition = judge.Conditions[y];
        if (!TakesArrivals(condition, offered)) continue;
        // The strict comparison gives ties to the lowest index, so right after a reset the first
        // eligible branch wins. The first candidate is taken whatever its saturation, even
        // infinite.
        if (best < 0 || condition.saturation < judge.Conditions[static_cast<std::size_t>(best)].saturation)
            best = static_cast<int>(y);
    }
    if (VirtualNode* node = judge.JudgeNode) {
        auto& overrides = node->linkedNodeWeightOverrides;
        if (overrides.size() < node->linkedNodes.size()) {
            engine::Log::error("PathManager: judge node " + node->name + " has " + std::to_string(overrides.size()) +
                               " weight overrides for " + std::to_string(node->linkedNodes.size()) +
                               " links; the missing ones are added");
            overrides.resize(node->linkedNodes.size(), 1.0f);
        }
        // With no branch competing every link weighs 1: no preference.
        for (std::size_t i = 0; i < overrides.size(); ++i)
            overrides[i] = static_cast<int>(i) == best ? kChosenWeight : 1.0f;
    }
    return best;
}

// The count belongs to the whole branch, so clearing it for one facility also drops the arrivals
// of others sharing that branch.
void PathManager::resetAgentCout(int facilityId) {
    for (auto& judge : m_judgeConditions)
        for (auto& condition : judge.Conditions)
            for (int id : condition.facilityIds)
                if (id == facilityId) {
                    condition.agentCount = 0;
                    condition.saturation = 0.0f;
                    // One match clears the condition; further ids in the same list need no look.
                    break;
                }
}

void PathManager::update() { Step(engine::Time::deltaTime()); }

void PathManager::Step(float deltaTime) {
    m_timer += deltaTime;
    if (m_timer <= kResetSeconds) return;
    // Restarts from zero, dropping any time beyond the limit. Link weights are left alone here and
    // keep the last choice until the next judgement.
    m_timer = 0.0f;
    for (auto& judge : m_judgeConditions)
        for (auto& condition : judge.Conditions) {
            condition.agentCount = 0;
            condition.saturation = 0.0f;
        }
}

}  // namespace PassengerOrvellan
