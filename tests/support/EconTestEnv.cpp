#include "support/EconTestEnv.h"

#include "engine/SceneObject.h"
#include "progress/SettingKeys.h"
#include "services/AdManager.h"

using namespace PassengerOrvellan;

EconTestEnv::EconTestEnv() { settings.assetsRoot = STATION_TEST_DATA "/econ"; }

void EconTestEnv::SetUp() {
    GameTestEnv::SetUp();
    GameDataManager::setClockForTests([this] { return now; });
}

void EconTestEnv::TearDown() {
    GameDataManager::setClockForTests(nullptr);
    GameTestEnv::TearDown();
    AdManager::instance = nullptr;
}

void EconTestEnv::setLevels(int facilityId, int l1, int l2, int l3) {
    auto* f = gdm().GetFacilityById(facilityId);
    ASSERT_NE(f, nullptr) << "facility " << facilityId;
    f->isLock = false;
    f->level_1 = l1;
    f->level_2 = l2;
    f->level_3 = l3;
}

void EconTestEnv::setMachines(int buildingId, std::initializer_list<int> levels) {
    auto* b = gdm().GetBuildingDomainById(buildingId);
    ASSERT_NE(b, nullptr) << "building " << buildingId;
    b->childrenlevels.assign(levels);
}

void EconTestEnv::setLegendary(int id, int lv) {
    auto* l = gdm().GetLegendaryDomainById(id);
    ASSERT_NE(l, nullptr) << "legendary " << id;
    l->lv = lv;
}

void EconTestEnv::setSuperGate(bool owned) { SettingKeys::PURCHASE_SUPER_GATE.set(owned ? 1 : 0); }
void EconTestEnv::setManager(bool owned) { SettingKeys::PURCHASE_MANAGER.set(owned ? 1 : 0); }

AdManager& EconTestEnv::adManager() {
    if (!AdManager::instance) engine::createObject("AdManager").addComponent<AdManager>();
    return *AdManager::instance;
}
