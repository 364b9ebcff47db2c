#include "support/EconTestEnv.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/WallClock.h"
#include "progress/SettingKeys.h"
#include "ui/PopupQueue.h"

using namespace PassengerOrvellan;

namespace {
// Reads the fixture's `now` at every question, so a test moves time by setting it.
class FixtureClock final : public engine::WallClock {
public:
    // Keeps only the address, so the fixture's `now` must outlive every reading.
    explicit FixtureClock(const std::int64_t* now) : now_(now) {}
    TimePoint read() const override { return TimePoint(std::chrono::seconds(*now_)); }

private:
    const std::int64_t* now_;
};
}  // namespace

EconTestEnv::EconTestEnv() {
    settings.assetsRoot = STATION_TEST_DATA "/econ";
    settings.wallClock = std::make_shared<FixtureClock>(&now);
}

// No value means there is no ad manager, which differs from 0, a video watched just now.
std::optional<float> TestProgressHost::SecondsSinceLastVideo() const {
    if (!adManagerExists) return std::nullopt;
    return DoNotWatchTime;
}

bool TestProgressHost::CanProduceGoal(int targetType, int) const {
    return std::find(unproducedTargetTypes.begin(), unproducedTargetTypes.end(), targetType) ==
           unproducedTargetTypes.end();
}

void TestProgressHost::AdPauseChanged(bool paused) {
    if (!adManagerExists) return;
    ++pauseNotices_;
    lastPause_ = paused;
}

// With a popup already visible the request is dropped, not queued.
void TestProgressHost::ShowPopupIfNoneVisible(std::string_view popupName) {
    auto& popups = ui::PopupQueue::canvas("MasterCanvas");
    if (!popups.isAnyPopupVisible()) popups.Show(popupName);
}

void EconTestEnv::SetUp() {
    GameTestEnv::SetUp();
    // The formulas read the record of the running game, as they do in a session.
    gdm();
}

void EconTestEnv::TearDown() { GameTestEnv::TearDown(); }

void EconTestEnv::setLevels(int facilityId, int l1, int l2, int l3) {
    auto* f = gdm().GetFacilityById(facilityId);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(f, nullptr) << "facility " << facilityId;
    f->isLock = false;
    f->level_1 = l1;
    f->level_2 = l2;
    f->level_3 = l3;
}

void EconTestEnv::setMachines(int buildingId, std::initializer_list<int> levels) {
    auto* b = gdm().GetBuildingDomainById(buildingId);
    ASSERT_NE(b, nullptr) << "building " << buildingId;
    // Replaces the whole list, so the building ends up with as many machines as levels given.
    b->childrenlevels.assign(levels);
}

void EconTestEnv::setLegendary(int id, int lv) {
    auto* l = gdm().GetLegendaryDomainById(id);
    ASSERT_NE(l, nullptr) << "legendary " << id;
    l->lv = lv;
}

void EconTestEnv::setSuperGate(bool owned) { SettingKeys::PURCHASE_SUPER_GATE.set(owned ? 1 : 0); }
void EconTestEnv::setManager(bool owned) { SettingKeys::PURCHASE_MANAGER.set(owned ? 1 : 0); }

// Attaches the host at every call, because a restart brings a new manager without it.
GameDataManager& EconTestEnv::gdm() {
    auto& manager = GameDataManager::instance();
    manager.SetHost(&host_);
    return manager;
}

TestProgressHost& EconTestEnv::adManager() {
    host_.adManagerExists = true;
    return host_;
}
