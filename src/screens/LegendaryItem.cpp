/*
 * Sells one permanent upgrade a level at a time and keeps the row's texts, bar and buttons in step
 * with the save. Init copies the table entry; while its id is 0 the row draws and sells nothing.
 * Purchases go through levelUp, which writes the save and redraws. The level is not cached but
 * read back from the save each time, so display, price and sale judge the same number. A video
 * purchase has two halves: LvUpByVedio raises videoOut_, and the ad callbacks lower it and settle
 * the result.
 */
#include "screens/LegendaryItem.h"

#include <algorithm>

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "economy/Config.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"
#include "services/AdManager.h"
#include "services/AnalyUtil.h"
#include "services/NetworkUtil.h"

namespace PassengerOrvellan {

namespace {
void scene(std::string_view event) { AnalyUtil::sendEvent(event, {{"Scene", std::string(Config::Legendary_Upgrade)}}); }
bool videoReady() {
    const AdManager* ads = AdManager::instance();
    return ads && ads->isRewardLoaded() && !ads->isVideoPending();
}
}  // namespace

// The inner max keeps the upper bound at 0 or more, since std::clamp needs its bounds in order.
// With maxLv 10, a saved 14 gives 10 and a saved -3 gives 0.
int LegendaryItem::ShownLevel(const LegendaryData& data, int savedLv) {
    return std::clamp(savedLv, 0, std::max(data.maxLv, 0));
}

// The button is remembered with its connection, so that onDestroy can take off exactly what was
// added here.
void LegendaryItem::bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action) {
    if (ui::Button* b = ref.get(sceneObject())) bound_.emplace_back(b, b->onClick.add(std::move(action)));
}

void LegendaryItem::start() {
    bind(diamondBtn, [this] { LvUpByCost(); });
    bind(freeBtn, [this] { LvUpByVedio(); });
}

// The click handlers and the ad callback hold this row's address, so they must go before the row
// does.
void LegendaryItem::onDestroy() {
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (AdManager* ads = AdManager::instance()) ads->ForgetRewardCallback(this);
}

void LegendaryItem::Init(int id) {
    const LegendaryData* data = GameConfigManager::instance().FindLegendary(id);
    if (!data) {
        engine::Log::error("LegendaryItem: no legendary upgrade " + std::to_string(id));
        return;
    }
    _data = *data;
    const engine::SceneObject& self = sceneObject();
    screens::setText(title, self, TextManager::instance().getString(_data.title));
    if (ui::Image* icon = Icon.get(self)) icon->picture = "Sprites/LegendaryItem/" + std::to_string(id);
    if (ui::ProgressIndicator* bar = progressor.get(self)) {
        bar->setMaxValue(static_cast<float>(_data.maxLv));
        bar->setSuffix("/" + std::to_string(_data.maxLv));
    }
    updateUI();
}

int LegendaryItem::savedLevel() const {
    const auto* domain = GameDataManager::instance().GetLegendaryDomainById(_data.id);
    return domain ? domain->lv : 0;
}

bool LegendaryItem::forSale() const {
    const int lv = savedLevel();
    return _data.id != 0 && lv >= 0 && lv < _data.maxLv;
}

int LegendaryItem::cost() const { return Cost(_data, ShownLevel(_data, savedLevel())); }

void LegendaryItem::updateUI() {
    if (_data.id == 0) return;
    const engine::SceneObject& self = sceneObject();
    const int saved = savedLevel();
    const int lv = ShownLevel(_data, saved);
    // updateUI runs on each showing and purchase; the flag keeps a bad level to one log line per
    // row.
    if (lv != saved && !warnedRange_) {
        warnedRange_ = true;
        engine::Log::error("LegendaryItem: upgrade " + std::to_string(_data.id) + " has the saved level " +
                           std::to_string(saved) + ", outside 0.." + std::to_string(_data.maxLv) + "; shown as " +
                           std::to_string(lv) + ", not for sale, and left in the save as it is");
    }
    auto& text = TextManager::instance();
    screens::setText(level, self, std::to_string(lv));
    screens::setProgress(progressor, self, static_cast<float>(_data.maxLv), static_cast<float>(lv));
    const std::string format = text.getString(_data.des);
    // With valueBase 5, level 2 announces the 15 of level 3; once level 3 is the top, the 15 shown
    // is the bonus held.
    if (lv < _data.maxLv)
        screens::setText(
            des, self,
            text.getString("text_935") + screens::withArgument(format, std::to_string(_data.valueBase * (lv + 1))));
    else
        screens::setText(des, self, screens::withArgument(format, std::to_string(_data.valueBase * lv)));
    screens::setText(diamondCost, self, std::to_string(Cost(_data, lv)));
    update();
}

// The state is polled, because the diamonds and the video's readiness can change without the row
// being told.
void LegendaryItem::update() {
    const engine::SceneObject& self = sceneObject();
    const bool sale = forSale();
    screens::setInteractable(diamondBtn, self, sale && GameDataManager::instance().GetDiamond() >= cost());
    screens::setInteractable(freeBtn, self, sale && !videoOut_ && videoReady());
}

void LegendaryItem::levelUp() {
    GameDataManager::instance().LvUpLegendaryById(_data.id);
    updateUI();
}

void LegendaryItem::LvUpByCost() {
    if (!forSale()) {
        engine::Log::info("LegendaryItem: upgrade " + std::to_string(_data.id) + " is at its top level; nothing spent");
        return;
    }
    auto& progress = GameDataManager::instance();
    // Read before levelUp raises the level it depends on: with costBase 20 and costAdd 10, the
    // price is 50 at level 3 and 60 at level 4. Paying before levelUp also lets its redraw judge
    // the buttons by the reduced balance.
    const int price = cost();
    if (progress.GetDiamond() < price) return;
    progress.AddDiamond(-price);
    levelUp();
}

void LegendaryItem::LvUpByVedio() {
    if (!forSale() || videoOut_) return;
    if (Config::DEBUG) {
        levelUp();
        return;
    }
    if (!videoReady()) return;
    // Raised before the request, so that a callback arriving during the call finds it set.
    videoOut_ = true;
    AdManager::instance()->ShowRewardAd(this);
    scene(Config::Ad_Reward_Trigger);
    update();
}

void LegendaryItem::WatchSuccess(int plf) {
    if (!videoOut_) {
        engine::Log::info("LegendaryItem: a second success for one video of upgrade " + std::to_string(_data.id) +
                          " is ignored");
        return;
    }
    // Lowered before levelUp, whose redraw reads it for the free button. Diamonds may have bought
    // the last level while the video ran; then no level is added, but the report and the event
    // still go out.
    videoOut_ = false;
    if (forSale())
        levelUp();
    else
        engine::Log::info("LegendaryItem: upgrade " + std::to_string(_data.id) + " reached its top level meanwhile");
    NetworkUtil::Instance().PostAD(ReportLoc(_data.id), kReportType, 1, 0, plf);
    scene(Config::Ad_Reward_Finish);
}

void LegendaryItem::WatchFailed(int opt, int errorCode, int plf) {
    // Lowering the flag is enough: the next update offers the button again if a video is ready.
    videoOut_ = false;
    engine::Log::info("广告展示失败 (legendary upgrade " + std::to_string(_data.id) + ": opt " + std::to_string(opt) +
                      ", error " + std::to_string(errorCode) + ")");
    NetworkUtil::Instance().PostAD(ReportLoc(_data.id), kReportType, opt, errorCode, plf);
}

void LegendaryItem::VideoStart() { scene(Config::Ad_Reward_Play); }
void LegendaryItem::VideoClick() { scene(Config::Ad_Reward_Click); }

}  // namespace PassengerOrvellan
