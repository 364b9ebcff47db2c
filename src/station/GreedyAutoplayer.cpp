#include "station/GreedyAutoplayer.h"

#include <algorithm>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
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

// What an offer would add to the income per second: the change made on the
// record, measured by the game's own total, and taken back.
double GreedyAutoplayer::Gain(const Offer& offer) const {
    auto& progress = GameDataManager::instance();
    const double before = progress.GetTotalEarnTotalPerS().toDouble();
    double after = before;
    if (offer.kind <= 1) {
        auto* f = progress.GetFacilityById(offer.id);
        if (!f) return 0;
        const auto saved = *f;
        if (offer.kind == 0) {
            f->UnLock();
        } else {
            (offer.index == 0 ? f->level_1 : offer.index == 1 ? f->level_2 : f->level_3) += 1;
        }
        after = progress.GetTotalEarnTotalPerS().toDouble();
        *f = saved;
    } else {
        auto* b = progress.GetBuildingDomainById(offer.id);
        if (!b) return 0;
        const auto saved = b->childrenlevels;
        if (offer.kind == 2) {
            b->childrenlevels.push_back(1);
        } else {
            b->childrenlevels[static_cast<std::size_t>(offer.index)] += 1;
        }
        after = progress.GetTotalEarnTotalPerS().toDouble();
        b->childrenlevels = saved;
    }
    // A new facility counts three times its first income, for what it opens.
    return offer.kind == 0 ? 3 * (after - before) : after - before;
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
                if (auto cost = BigInteger::tryParse(data.newCost)) offers.push_back({*cost, false, 0, data.id, 0});
            nextUnlock = false;
            continue;
        }
        for (int idx = 0; idx < 3; ++idx)
            if (trackLevel(*f, idx) < trackCap(data.id, idx))
                offers.push_back({trackCost(data.id, idx), false, 1, data.id, idx});
    }
    for (int b = 0; b < 3; ++b) {
        const auto* building = progress.GetBuildingDomainById(b);
        if (!building) continue;
        const int built = static_cast<int>(building->childrenlevels.size());
        if (built < Config::Building_Machine_Max && built > 0)
            offers.push_back({MachinePrice(built), true, 2, b, built});
        for (int i = 0; i < built; ++i)
            if (building->childrenlevels[static_cast<std::size_t>(i)] < Config::Building_Max_Level)
                offers.push_back({Global::BuildingLvUpCost(b, i), false, 3, b, i});
    }
    return offers;
}

// The offer that pays soonest: the wait to afford it plus its payback.
bool GreedyAutoplayer::Best(Offer& best) const {
    auto& progress = GameDataManager::instance();
    const double money = progress.GetMoney().toDouble();
    const double income = std::max(1.0, progress.GetTotalEarnTotalPerS().toDouble());
    double bestScore = 0;
    bool found = false;
    for (auto& offer : Offers()) {
        const double cost = offer.cost.toDouble();
        const double gain = Gain(offer);
        if (!(gain > 0)) continue;
        const double score = std::max(0.0, cost - money) / income + cost / gain;
        if (!found || score < bestScore) {
            best = offer;
            bestScore = score;
            found = true;
        }
    }
    return found;
}

void GreedyAutoplayer::Buy(const Offer& offer, double gameSecond) {
    auto& progress = GameDataManager::instance();
    progress.AddMoney(BigInteger(0) - offer.cost, false);
    spent_ = spent_ + offer.cost;
    std::string what;
    switch (offer.kind) {
        case 0:
            progress.UnlockFacilityById(offer.id);
            unlocked_.emplace_back(offer.id, gameSecond);
            what = "unlock facility " + std::to_string(offer.id);
            break;
        case 1: {
            progress.LvUpFacilityById(offer.id, offer.index);
            const auto* f = progress.GetFacilityById(offer.id);
            what = "facility " + std::to_string(offer.id) + " track " + std::to_string(offer.index) + " -> " +
                   std::to_string(f ? trackLevel(*f, offer.index) : 0);
            break;
        }
        case 2:
            progress.BuildNewBuildingById(offer.id);
            what = "building " + std::to_string(offer.id) + " machine " + std::to_string(offer.index + 1);
            break;
        default:
            progress.LvUpBuildingById(offer.id, offer.index);
            what = "building " + std::to_string(offer.id) + " machine " + std::to_string(offer.index + 1) + " -> " +
                   std::to_string(progress.GetBuildingLvById(offer.id, offer.index));
            break;
    }
    purchases_.push_back({gameSecond, std::move(what), offer.cost});
}

void GreedyAutoplayer::Play(double gameSecond) {
    auto& progress = GameDataManager::instance();
    for (int bought = 0; bought < 32; ++bought) {
        Offer offer;
        if (!Best(offer)) return;
        const BigInteger money = progress.GetMoney();
        if (!(money > offer.cost || (offer.atEqual && money == offer.cost))) return;
        Buy(offer, gameSecond);
    }
}

}  // namespace PassengerOrvellan
