#include "flow/SessionAdHost.h"

#include "progress/GameDataManager.h"
#include "services/AdManager.h"
#include "services/NetworkUtil.h"

namespace PassengerOrvellan {

float SessionAdHost::DoubleEarnTime() const { return GameDataManager::instance().Domain().doubleEarn.time; }

void SessionAdHost::SetDoubleEarnTime(float seconds) { GameDataManager::instance().Domain().doubleEarn.time = seconds; }

int SessionAdHost::DoubleEarnCount() const { return GameDataManager::instance().Domain().doubleEarn.count; }

void SessionAdHost::SetDoubleEarnCount(int count) { GameDataManager::instance().Domain().doubleEarn.count = count; }

void SessionAdHost::DoubleEarnGranted(bool diamondBonus) {
    auto& progress = GameDataManager::instance();
    if (diamondBonus) {
        progress.AddDiamond(AdManager::kDiamondBonus);
        NetworkUtil::Instance().PostData(NetworkUtil::TYPE_GET, NetworkUtil::OPT_2);
    }
    progress.SaveData();
    progress.UpdateNewTaskValue(5, 0, 9, 1);
}

void SessionAdHost::DoubleEarnEnded() { GameDataManager::instance().SaveData(); }

void SessionAdHost::RewardedVideoWatched() {
    GameDataManager::instance().UpdateTimeLimitedTaskValue(kVideoTimeLimitedTask, 1);
}

}  // namespace PassengerOrvellan
