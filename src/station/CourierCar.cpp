/*
 * Turns van arrivals at the stops into tappable bonuses. OnReached and OnLeft keep per-stop
 * records (the van, its own name, whether it can be tapped), all indexed like StopNode, and a tap
 * finds its way back to that index through the name the van was given. Collect pays, remembers the
 * amount for a possible second payment by WatchSuccess, and opens the stop's selector; OnLeft
 * closes it again for the next van. The node list must be resolved before start sizes the records
 * and adds the handlers.
 */
#include "station/CourierCar.h"

#include <charconv>

#include "camera/InputController.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "effects/AudioManager.h"
#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "progress/GameDataManager.h"
#include "services/AdManager.h"
#include "simulation/AgentManager.h"
#include "simulation/Entities.h"
#include "simulation/Node.h"
#include "simulation/VirtualAgentBase.h"
#include "simulation/VirtualNodeSelectorBase.h"
#include "station/BaseCom.h"
#include "station/InitialSpawnPoint.h"
#include "station/InterBonus.h"

namespace PassengerOrvellan {

namespace {

void setSelector(VirtualNodes::VirtualNode* node, bool enabled) {
    if (node && node->virtualNodeSelectorBase) node->virtualNodeSelectorBase->setEnabled(enabled);
}

engine::SceneObject* objectOf(const CourierCar::VirtualAgentBase& agent) {
    return agent.entity ? agent.entity->sceneObject.get() : nullptr;
}

}  // namespace

BigInteger CourierCar::Bonus(int seconds) {
    return Global::GetLegendaryEarnTotal(Global::GetOfflineMoney(seconds) / BigInteger(2), kLegendaryId);
}

// "Courier" has no underscore and "Courier_" no digits, so both give none. "Courier_2x" fails
// because parsing must reach the end of the name, and "Courier_-1" because the index may not be
// negative.
std::optional<int> CourierCar::StopIndexOf(std::string_view objectName) {
    if (!objectName.starts_with(kTapPrefix)) return std::nullopt;
    const std::size_t cut = objectName.rfind('_');
    if (cut == std::string_view::npos) return std::nullopt;
    const std::string_view digits = objectName.substr(cut + 1);
    int index = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) return std::nullopt;
    return index;
}

// An unresolved stop is stored as null instead of being skipped, so that index i means the same
// stop in StopNode, m_StopNode and the per-stop records. Code that walks m_StopNode therefore has
// to test for null.
void CourierCar::InitWithGraph(AgentManager& manager) {
    m_StopNode.clear();
    for (std::size_t i = 0; i < StopNode.size(); ++i) {
        VirtualNodes::VirtualNode* logic = StopNode[i] ? manager.GetVirtualNode(*StopNode[i].get()) : nullptr;
        if (!logic)
            engine::Log::error("CourierCar " + sceneObject().name() + ": StopNode " + std::to_string(i) +
                               " has no node; no courier stops there");
        m_StopNode.push_back(logic);
    }
}

void CourierCar::start() {
    // Differing sizes mean the graph has not been handed over yet, since InitWithGraph adds
    // exactly one entry per StopNode.
    if (m_StopNode.size() != StopNode.size())
        if (AgentManager* manager = AgentManager::instance()) InitWithGraph(*manager);
    // Sized before the handlers are added, because OnReached and OnLeft index these lists without
    // a range check of their own.
    m_AwardEnables.assign(m_StopNode.size(), false);
    vans_.assign(m_StopNode.size(), {});
    vanNames_.assign(m_StopNode.size(), {});
    for (VirtualNodes::VirtualNode* stop : m_StopNode) {
        if (!stop) continue;
        setSelector(stop, false);
        stop->agentReached.Add<&CourierCar::OnReached>(this);
        stop->agentLeft.Add<&CourierCar::OnLeft>(this);
    }
    registered_ = true;
    if (auto* input = InputController::instance())
        tapToken_ = input->tapped.add([this](const PointerActionInfo& pointer) { OnTapped(pointer); });
}

void CourierCar::onDestroy() {
    if (auto* input = InputController::instance(); input && tapToken_ != 0) input->tapped.remove(tapToken_);
    tapToken_ = 0;
    // The ad manager was given this object as its callback in Collect, so it has to drop it before
    // the object goes.
    if (AdManager* ads = AdManager::instance()) ads->ForgetInterCallback(this);
    // The stops belong to the agent manager; once that is gone the pointers in m_StopNode must not
    // be followed.
    if (!registered_ || !AgentManager::instance()) return;
    for (VirtualNodes::VirtualNode* stop : m_StopNode) {
        if (!stop) continue;
        stop->agentReached.Remove<&CourierCar::OnReached>(this);
        stop->agentLeft.Remove<&CourierCar::OnLeft>(this);
    }
}

// Finds the stop by the agent's currentNode, so the departure event needs that to be the stop
// still; on -1 both handlers return without touching any record.
int CourierCar::StopOf(const VirtualAgentBase& agent) const {
    for (std::size_t i = 0; i < m_StopNode.size(); ++i)
        if (m_StopNode[i] && m_StopNode[i] == agent.currentNode) return static_cast<int>(i);
    return -1;
}

bool CourierCar::IsTappable(int stop) const {
    return stop >= 0 && stop < static_cast<int>(m_AwardEnables.size()) &&
           m_AwardEnables[static_cast<std::size_t>(stop)];
}

engine::SceneObject* CourierCar::VanAt(int stop) const {
    if (stop < 0 || stop >= static_cast<int>(vans_.size())) return nullptr;
    return vans_[static_cast<std::size_t>(stop)].get();
}

void CourierCar::ShowCoin(engine::SceneObject& van, bool shown) {
    if (engine::SceneObject* coin = van.findChild(kCoinChild)) {
        coin->setActive(shown);
    } else if (!warnedNoCoin_) {
        warnedNoCoin_ = true;
        engine::Log::error("CourierCar: the van " + van.name() + " has no coin \"" + std::string(kCoinChild) +
                           "\"; couriers pay without it");
    }
}

void CourierCar::OnReached(VirtualAgentBase& agent) {
    const int stop = StopOf(agent);
    if (stop < 0) return;
    const auto i = static_cast<std::size_t>(stop);
    if (engine::SceneObject* van = objectOf(agent)) {
        ShowCoin(*van, true);
        // The own name is saved before the rename, as OnLeft restores it from here. At stop 2 the
        // van is then called "Courier_2".
        vanNames_[i] = van->name();
        van->setName(std::string(kTapPrefix) + "_" + std::to_string(stop));
        vans_[i] = engine::ObjectRef(van);
    }
    AudioManager::Play(AudioName::CourierCarComing);
    m_AwardEnables[i] = true;
    engine::Log::info("快递车");
    InterBonus::SendEvent(Config::IS_Scene_Expose, Config::Express_car);
}

void CourierCar::OnLeft(VirtualAgentBase& agent) {
    const int stop = StopOf(agent);
    if (stop < 0) return;
    const auto i = static_cast<std::size_t>(stop);
    if (engine::SceneObject* van = objectOf(agent)) {
        ShowCoin(*van, false);
        // The van drives on under its own name: a tap on it finds no stop.
        if (!vanNames_[i].empty()) van->setName(vanNames_[i]);
    }
    vans_[i] = {};
    vanNames_[i].clear();
    m_AwardEnables[i] = false;
    // A maximum of -1 is left alone; adding one to it would turn it into 0.
    if (Objects::InitialSpawnPoint* spawn = spawnPoint.get(); spawn && spawn->spawnMaxNum != -1) ++spawn->spawnMaxNum;
    // Collect switched the selector on to let this van out; off again, it holds the next one.
    setSelector(m_StopNode[i], false);
}

void CourierCar::OnTapped(const PointerActionInfo& pointer) {
    if (pointer.startedOverUI) return;
    for (const engine::RaycastHit& hit : BaseCom::TapHits(pointer.currentPosition)) {
        engine::SceneObject& object = BaseCom::HitObject(hit);
        if (!object.name().starts_with(kTapPrefix)) continue;
        // Only the first courier hit counts; a name without a stop number is none of ours.
        if (const auto stop = StopIndexOf(object.name())) Collect(*stop, &object);
        return;
    }
}

BigInteger CourierCar::Collect(int stop, engine::SceneObject* tapped) {
    if (!IsTappable(stop)) return BigInteger(0);
    const auto i = static_cast<std::size_t>(stop);
    engine::Log::info("点击快递车");
    // The end of the range is exclusive, so 20 to 29 seconds are drawn. The result is kept in
    // earnNum because the second payment must use the same draw.
    earnNum = Bonus(engine::Random::shared().range(kBonusSecondsMin, kBonusSecondsEnd));
    // Both earnNum and this flag are set before the ad is requested, so WatchSuccess finds them
    // ready however soon it is called. A later tap overwrites earnNum, so at most one repeat
    // payment is outstanding.
    awaitingAgain_ = true;
    if (AdManager* ads = AdManager::instance()) ads->ShowInterstitialAd(this);
    auto& progress = GameDataManager::instance();
    BigInteger credited = progress.AddMoney(earnNum, false);
    ++taps_;
    credited_ = credited_ + credited;
    engine::SceneObject* at = tapped ? tapped : VanAt(stop);
    if (at)
        EffectsManager::instance().SpawnParticleEffect(*at, ParticleName::MoneyBlast, false,
                                                       Global::serializeNumber(credited));
    setSelector(m_StopNode[i], true);
    // Cleared here and not first in OnLeft, so further taps while the van is still pulling away
    // pay nothing.
    m_AwardEnables[i] = false;
    progress.UpdateNewTaskValue(2, 1, 2, 1);
    progress.UpdateTimeLimitedTaskValue(5, 1);
    InterBonus::SendEvent(Config::IS_Scene_Trigger, Config::Express_car);
    return credited;
}

void CourierCar::VideoStart() { InterBonus::SendEvent(Config::Ad_IS_Play, Config::Express_car); }
void CourierCar::VideoClick() { InterBonus::SendEvent(Config::Ad_IS_Click, Config::Express_car); }

// Pays the last tap's bonus once more; a second notice for the same tap pays nothing.
void CourierCar::WatchSuccess() {
    if (!awaitingAgain_) {
        engine::Log::info("CourierCar: an interstitial was shown with no courier bonus owed; nothing paid");
        return;
    }
    // Cleared before paying, so the debt is already settled if another notice arrives during the
    // payment.
    awaitingAgain_ = false;
    credited_ = credited_ + InterBonus::PayAgain(earnNum, Config::Express_car);
}

}  // namespace PassengerOrvellan
