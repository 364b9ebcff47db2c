#include "station/GreedyAutoplayer.h"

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

BigInteger GreedyAutoplayer::MachinePrice(int built) {
    switch (built) {
        case 1:
            return 10000;
        case 2:
            return 150000;
        case 3:
            return 3000000;
        case 4:
            return 60000000;
        case 5:
            return 150000000;
        default:
            return 0;
    }
}

double GreedyAutoplayer::UnlockedAt(int facility) const {
    for (const auto& [id, at] : unlocked_)
        if (id == facility) return at;
    return -1;
}

bool GreedyAutoplayer::Cheapest(Offer& best) const {
    auto& progress = GameDataManager::instance();
    bool found = false;
    const auto consider = [&](Offer offer) {
        if (!found || offer.cost < best.cost) {
            best = std::move(offer);
            found = true;
        }
    };
    for (const auto& data : GameConfigManager::instance().Config().FacilityConfig) {
        const auto* f = progress.GetFacilityById(data.id);
        if (!f) continue;
        if (f->isLock) {
            if (auto cost = BigInteger::tryParse(data.newCost)) consider({*cost, false, 0, data.id, 0});
            continue;
        }
        for (int idx = 0; idx < 3; ++idx)
            if (trackLevel(*f, idx) < trackCap(data.id, idx))
                consider({trackCost(data.id, idx), false, 1, data.id, idx});
    }
    for (int b = 0; b < 3; ++b) {
        const auto* building = progress.GetBuildingDomainById(b);
        if (!building) continue;
        const int built = static_cast<int>(building->childrenlevels.size());
        if (built < Config::Building_Machine_Max && built > 0) consider({MachinePrice(built), true, 2, b, built});
        for (int i = 0; i < built; ++i)
            if (building->childrenlevels[static_cast<std::size_t>(i)] < Config::Building_Max_Level)
                consider({Global::BuildingLvUpCost(b, i), false, 3, b, i});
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
        if (!Cheapest(offer)) return;
        const BigInteger money = progress.GetMoney();
        if (!(money > offer.cost || (offer.atEqual && money == offer.cost))) return;
        Buy(offer, gameSecond);
    }
}

}  // namespace PassengerOrvellan
