#include "station/GreedyAutoplayer.h"

#include <algorithm>
#include <charconv>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan {

namespace {

BigInteger trackCost(int id, int idx) {
    if (id == 0) {
        if (idx == 0) return Global::ParkCountUpCost();
        return idx == 1 ? Global::ParkCarUpCost() : Global::ParkPersonUpCost();
    }
    if (idx == 0) return Global::FacilityLvUpCost(id);
    return idx == 1 ? Global::FacilitySeatUpCost(id) : Global::FacilityQueueUpCost(id);
}

int trackLevel(const Core::Utilities::FacilityDomain& f, int idx) {
    return idx == 0 ? f.level_1 : idx == 1 ? f.level_2 : f.level_3;
}

// The price track ends with the facility's last stage; the park's first track at its own cap.
int trackCap(int id, int idx) {
    if (id == 0 && idx == 0) return Config::Park_Max_Level1;
    if (idx != 0) return GameDataManager::FacilityLevelCap(id, idx);
    const auto* data = GameConfigManager::instance().FindFacility(id);
    if (!data || data->children.empty()) return 0;
    const auto& last = data->children.back();
    return last.maxLv > 0 ? last.maxLv : std::max(last.minLv, 1) + 99;
}

}  // namespace

BigInteger GreedyAutoplayer::MachinePrice(int built) { return Global::NewMachineCost(built); }

double GreedyAutoplayer::UnlockedAt(int facility) const {
    for (const auto& [id, at] : unlocked_)
        if (id == facility) return at;
    return -1;
}

double GreedyAutoplayer::LongestWait(double untilSecond) const {
    // Once nothing is left on offer the player is not waiting for money.
    if (soldOutAt_ >= 0) untilSecond = std::min(untilSecond, soldOutAt_);
    double longest = 0;
    for (std::size_t i = 1; i < purchases_.size(); ++i)
        longest = std::max(longest, purchases_[i].second - purchases_[i - 1].second);
    if (!purchases_.empty()) longest = std::max(longest, untilSecond - purchases_.back().second);
    return longest;
}

std::vector<GreedyAutoplayer::Offer> GreedyAutoplayer::Offers() const {
    auto& progress = GameDataManager::instance();
    std::vector<Offer> offers;
    bool nextUnlock = true;  // facilities open in the table's order
    for (const auto& data : GameConfigManager::instance().Config().FacilityConfig) {
        const auto* f = progress.GetFacilityById(data.id);
        if (!f) continue;
        if (f->isLock) {
            if (nextUnlock)
                if (auto cost = BigInteger::tryParse(data.newCost)) offers.push_back({*cost, Kind::Unlock, data.id, 0});
            nextUnlock = false;
            continue;
        }
        for (int idx = 0; idx < 3; ++idx)
            if (trackLevel(*f, idx) < trackCap(data.id, idx))
                offers.push_back({trackCost(data.id, idx), data.id == 0 ? Kind::Park : Kind::Track, data.id, idx});
    }
    for (int b = 0; b < 3; ++b) {
        const auto* building = progress.GetBuildingDomainById(b);
        if (!building) continue;
        const int built = static_cast<int>(building->childrenlevels.size());
        if (built < Config::Building_Machine_Max && built > 0)
            offers.push_back({MachinePrice(built), Kind::NewMachine, b, built});
        for (int i = 0; i < built; ++i)
            if (building->childrenlevels[static_cast<std::size_t>(i)] < Config::Building_Max_Level)
                offers.push_back({Global::BuildingLvUpCost(b, i), Kind::MachineLevel, b, i});
    }
    return offers;
}

// The cheapest offer; on equal costs the earlier kind, then the order of the
// tables (facility, then track; building, then machine).
bool GreedyAutoplayer::Cheapest(Offer& best) const {
    bool found = false;
    for (auto& offer : Offers()) {
        // A track at its end costs -1 on the screens: it is not on offer.
        if (offer.cost < BigInteger(0)) continue;
        if (!found || offer.cost < best.cost ||
            (offer.cost == best.cost && static_cast<int>(offer.kind) < static_cast<int>(best.kind))) {
            best = offer;
            found = true;
        }
    }
    return found;
}

// Worked out on the record itself, with the level moved and put back: the
// formulas read the levels there, and the income cache keys on them, so
// nothing is announced and nothing kept.
BigInteger GreedyAutoplayer::IncomeGain(const Offer& offer) {
    auto& record = GameDataManager::instance().Domain();
    if (offer.kind == Kind::NewMachine || offer.kind == Kind::MachineLevel) {
        for (auto& b : record.buildDomains) {
            if (b.id != offer.id) continue;
            const BigInteger before = Global::BuildingEarnPerS(offer.id);
            if (offer.kind == Kind::NewMachine) {
                b.childrenlevels.push_back(1);
                const BigInteger after = Global::BuildingEarnPerS(offer.id);
                b.childrenlevels.pop_back();
                return after - before;
            }
            int& lv = b.childrenlevels[static_cast<std::size_t>(offer.index)];
            ++lv;
            const BigInteger after = Global::BuildingEarnPerS(offer.id);
            --lv;
            return after - before;
        }
        return BigInteger(0);
    }
    if (offer.id == 0) return BigInteger(0);  // the park earns nothing of its own
    for (auto& f : record.facilities) {
        if (f.id != offer.id) continue;
        if (offer.kind == Kind::Unlock) {
            f.isLock = false;
            const BigInteger opened = Global::FacilityEarnPerS(offer.id);
            f.isLock = true;
            return opened * BigInteger(3);
        }
        const BigInteger before = Global::FacilityEarnPerS(offer.id);
        int& lv = offer.index == 0 ? f.level_1 : offer.index == 1 ? f.level_2 : f.level_3;
        ++lv;
        const BigInteger after = Global::FacilityEarnPerS(offer.id);
        --lv;
        return after - before;
    }
    return BigInteger(0);
}

// The cost of a facility's price levels from here up to its next stage, and
// the income they add all together; (0, 0) for any other offer or when no
// stage is ahead. Worked out on the record, the level moved and put back.
std::pair<double, double> GreedyAutoplayer::ToNextStage(const Offer& offer) {
    if (offer.kind != Kind::Track || offer.index != 0) return {0, 0};
    const auto* data = GameConfigManager::instance().FindFacility(offer.id);
    auto& record = GameDataManager::instance().Domain();
    Core::Utilities::FacilityDomain* f = nullptr;
    for (auto& candidate : record.facilities)
        if (candidate.id == offer.id) f = &candidate;
    if (!data || !f) return {0, 0};
    int stage = 0;
    for (const auto& child : data->children)
        if (child.minLv > f->level_1) {
            stage = child.minLv;
            break;
        }
    if (stage == 0 || stage - f->level_1 > kStageLookAhead) return {0, 0};
    const int from = f->level_1;
    const double before = Global::FacilityEarnPerS(offer.id).toDouble();
    double cost = 0;
    for (; f->level_1 < stage; ++f->level_1) {
        const BigInteger next = Global::FacilityLvUpCost(offer.id);
        if (next < BigInteger(0)) break;
        cost += next.toDouble();
    }
    const double gain = Global::FacilityEarnPerS(offer.id).toDouble() - before;
    f->level_1 = from;
    return gain > 0 ? std::pair{cost, gain} : std::pair{0.0, 0.0};
}

bool GreedyAutoplayer::Affordable(const Offer& offer, const BigInteger& money) {
    return money > offer.cost || (offer.kind == Kind::NewMachine && money == offer.cost);
}

bool GreedyAutoplayer::QuickestPayback(Offer& best, bool& affordable) const {
    auto& progress = GameDataManager::instance();
    const BigInteger money = progress.GetMoney();
    const double income = std::max(1.0, progress.GetTotalEarnTotalPerS().toDouble());
    const double have = money.toDouble();
    bool found = false;
    double bestScore = 0;
    // What can be bought now, with the time each takes to pay itself back.
    std::vector<std::pair<Offer, double>> now;
    for (auto& offer : Offers()) {
        if (offer.cost < BigInteger(0)) continue;
        const double cost = offer.cost.toDouble();
        const double gain = IncomeGain(offer).toDouble();
        if (gain <= 0) {
            // A chore: bought on the spot while it is cheap, never saved for.
            if (cost <= income * kChoreSeconds && Affordable(offer, money)) {
                best = offer;
                affordable = true;
                return true;
            }
            continue;
        }
        // A price level is judged with the levels up to the facility's next
        // stage, whose price step is where most of a track's income lies.
        const auto [toStage, stageGain] = ToNextStage(offer);
        const double judgedCost = toStage > 0 ? toStage : cost, judgedGain = toStage > 0 ? stageGain : gain;
        if (Affordable(offer, money)) now.emplace_back(offer, judgedCost / judgedGain);
        const double score = std::max(0.0, judgedCost - have) / income + judgedCost / judgedGain;
        if (!found || score < bestScore) {
            best = offer;
            bestScore = score;
            found = true;
        }
    }
    affordable = found && Affordable(best, money);
    if (found && !affordable) {
        // Saving for it: meanwhile whatever pays itself back before the
        // savings would be complete is bought, the quickest first, since it
        // brings the saved-for offer nearer rather than putting it off.
        const double wait = (best.cost.toDouble() - have) / income;
        const std::pair<Offer, double>* quickest = nullptr;
        for (const auto& candidate : now)
            if (candidate.second < wait && (!quickest || candidate.second < quickest->second)) quickest = &candidate;
        if (quickest) {
            best = quickest->first;
            affordable = true;
        }
    }
    return found;
}

void GreedyAutoplayer::NoteSoldOut(double gameSecond) {
    if (soldOutAt_ < 0) soldOutAt_ = gameSecond;
}

void GreedyAutoplayer::Buy(const Offer& offer, double gameSecond) {
    auto& progress = GameDataManager::instance();
    progress.AddMoney(BigInteger(0) - offer.cost, false);
    spent_ = spent_ + offer.cost;
    std::string what;
    switch (offer.kind) {
        case Kind::Unlock:
            progress.UnlockFacilityById(offer.id);
            progress.UpdateNewTaskValue(6, offer.id, 0, 1);
            unlocked_.emplace_back(offer.id, gameSecond);
            what = "unlock facility " + std::to_string(offer.id);
            break;
        case Kind::Track:
        case Kind::Park: {
            progress.LvUpFacilityById(offer.id, offer.index);
            const auto* f = progress.GetFacilityById(offer.id);
            what = (offer.id == 0 ? std::string("park") : "facility " + std::to_string(offer.id)) + " track " +
                   std::to_string(offer.index) + " -> " + std::to_string(f ? trackLevel(*f, offer.index) : 0);
            break;
        }
        case Kind::NewMachine:
            progress.BuildNewBuildingById(offer.id);
            what = "building " + std::to_string(offer.id) + " machine " + std::to_string(offer.index + 1);
            break;
        case Kind::MachineLevel:
            progress.LvUpBuildingById(offer.id, offer.index);
            what = "building " + std::to_string(offer.id) + " machine " + std::to_string(offer.index + 1) + " -> " +
                   std::to_string(progress.GetBuildingLvById(offer.id, offer.index));
            break;
    }
    purchases_.push_back({gameSecond, std::move(what), offer.cost});
}

// Pays one award as the task screens do: money not doubled by ads, or diamonds.
void GreedyAutoplayer::Pay(const std::string& what, int awardType, const std::string& amount, double gameSecond) {
    auto& progress = GameDataManager::instance();
    Award award{gameSecond, what, BigInteger(0), 0};
    if (awardType == 1) {
        const auto [end, ec] = std::from_chars(amount.data(), amount.data() + amount.size(), award.diamonds);
        if (ec != std::errc() || end != amount.data() + amount.size()) {
            engine::Log::error("GreedyAutoplayer: " + what + " awards \"" + amount + "\" diamonds; none paid");
            award.diamonds = 0;
        }
        progress.AddDiamond(award.diamonds);
    } else {
        const auto money = BigInteger::tryParse(amount);
        if (!money) engine::Log::error("GreedyAutoplayer: " + what + " awards \"" + amount + "\"; nothing paid");
        award.money = progress.AddMoney(money.value_or(BigInteger(0)), false);
        awarded_ = awarded_ + award.money;
    }
    awards_.push_back(std::move(award));
}

int GreedyAutoplayer::TasksClaimed() const {
    return static_cast<int>(
        std::count_if(awards_.begin(), awards_.end(), [](const Award& a) { return a.what.rfind("task ", 0) == 0; }));
}

int GreedyAutoplayer::NewTasksClaimed() const {
    return static_cast<int>(std::count_if(awards_.begin(), awards_.end(),
                                          [](const Award& a) { return a.what.rfind("new task ", 0) == 0; }));
}

void GreedyAutoplayer::ClaimAwards(double gameSecond) {
    if (claimer_) {
        for (auto& c : claimer_()) {
            awarded_ = awarded_ + c.money;
            awards_.push_back({gameSecond, std::move(c.what), std::move(c.money), c.diamonds});
        }
        return;
    }
    auto& progress = GameDataManager::instance();
    const auto& config = GameConfigManager::instance();
    // The task screen refreshes the values while it is shown, then a finished row is claimed.
    progress.UpdateTaskValue(-1, -1, -1, -1);
    for (bool claimed = true; claimed;) {
        claimed = false;
        for (const auto& task : progress.Domain().tasks) {
            const auto* data = config.FindTask(task.id);
            if (!data || task.value < data->taskValue) continue;
            const int id = task.id;
            Pay("task " + std::to_string(id), data->awardType, data->awardNum, gameSecond);
            progress.CompletedTaskById(id);
            claimed = true;
            break;  // the list changed
        }
    }
    // The new-task badge: a finished task is claimed, and the next one measured
    // at once (the values are those of the manager's last re-evaluation, done here too).
    progress.UpdateNewTaskValue(-1, -1, -1, -1);
    for (int guard = 0; guard < 64; ++guard) {
        const auto& task = progress.Domain().newTask;
        if (task.id == 0) break;
        const auto* data = config.FindNewTask(task.id);
        if (!data || task.value < data->taskValue) break;
        Pay("new task " + std::to_string(task.id), data->awardType, data->awardNum, gameSecond);
        progress.CompletedNewTask();
    }
}

// The offers' costs change only with a purchase, and the tasks' values once a
// second (the progress manager's re-evaluation): between purchases the player
// looks at both twice a game second; after a burst of 32 purchases, on the
// next frame.
void GreedyAutoplayer::Play(double gameSecond) {
    if (gameSecond < nextLook_) return;
    nextLook_ = gameSecond + kLookInterval;
    if (guidePlayer_ && guidePlayer_()) return;
    if (adWatcher_) adWatcher_(ads_);
    if (tapsBonuses_) bonuses_.TapReady();
    ClaimAwards(gameSecond);
    auto& progress = GameDataManager::instance();
    for (int bought = 0; bought < 32; ++bought) {
        Offer offer;
        if (choice_ == Choice::Payback) {
            bool affordable = false;
            if (!QuickestPayback(offer, affordable) || !affordable) {
                if (!Cheapest(offer)) NoteSoldOut(gameSecond);
                return;
            }
        } else if (!Cheapest(offer)) {
            NoteSoldOut(gameSecond);
            return;
        } else if (!Affordable(offer, progress.GetMoney())) {
            return;
        }
        Buy(offer, gameSecond);
    }
    nextLook_ = gameSecond;  // more to buy on the next frame
}

}  // namespace PassengerOrvellan
