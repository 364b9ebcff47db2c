/*
 * Builds the list of upgrade rows and brings it up to date each time the view shows. onCreate
 * hooks the view's show and hide: a show runs addEligible, redraws the rows and frees the
 * scrolling, and a hide rewinds and locks it. addEligible can be run repeatedly, as it skips ids
 * already in _IdList. That list and items_ run in parallel, the same index meaning the same
 * upgrade, so they must be changed together.
 */
#include "screens/LegendaryView.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"
#include "services/AnalyUtil.h"

namespace PassengerOrvellan {

namespace {
// Marks that are not numbers, each logged once per run of the screen.
bool parseMark(const LegendaryData& data, int& out) {
    const std::string& mark = data.mark;
    const auto [end, ec] = std::from_chars(mark.data(), mark.data() + mark.size(), out);
    // Both tests are needed: "12a" parses as 12 without an error but stops before the end, so it
    // is refused.
    if (ec == std::errc() && end == mark.data() + mark.size()) return true;
    // The set outlives the view, so opening the screen again does not log the same id twice.
    static std::set<int> warned;
    if (warned.insert(data.id).second)
        engine::Log::error("LegendaryView: upgrade " + std::to_string(data.id) + " has the mark \"" + mark +
                           "\", which is no number; it is not listed");
    return false;
}
}  // namespace

bool LegendaryView::Listed(const LegendaryData& data) {
    if (data.mark.empty()) return true;
    int mark = 0;
    if (!parseMark(data, mark)) return false;
    if (mark >= 100) return true;
    if (mark < 0) return false;  // "-1": the halls' upgrade, never sold here
    return !GameDataManager::instance().IsLockFacilityById(mark);
}

// Listening to the view starts with the screen's life: its object stays
// inactive until the screen first shows, and that showing counts.
void LegendaryView::onCreate() {
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] {
            sendEvent();
            OnScrollViewStart();
        });
        hideId_ = view_->onHide.add([this] { OnScrollViewStop(); });
    }
}

void LegendaryView::start() {
    addEligible();
    // A view already on screen is filled here, without waiting for another show.
    if (view_ && view_->isVisible()) OnScrollViewStart();
}

void LegendaryView::onDestroy() {
    if (!view_) return;
    view_->onShow.remove(showId_);
    view_->onHide.remove(hideId_);
    view_ = nullptr;
}

LegendaryItem* LegendaryView::item(int id) const {
    for (LegendaryItem* i : items_)
        if (i->id() == id) return i;
    return nullptr;
}

void LegendaryView::addEligible() {
    engine::SceneObject* original = screens::objectOf(itemTemplate, sceneObject());
    engine::SceneObject* content = screens::objectOf(scrollContent, sceneObject());
    if (!original || !content) {
        engine::Log::error("LegendaryView: no row template or no list to put the rows in");
        return;
    }
    // Rows keep the table's order: a row that becomes eligible later goes in its place.
    std::size_t at = 0;
    bool added = false;
    for (const LegendaryData& data : GameConfigManager::instance().Config().LegendaryConfig) {
        // The index moves past rows that exist and stays put for upgrades not listed. With the
        // table 1, 2, 3 and rows for 1 and 3, a newly unlocked 2 goes in at index 1, and 3 is then
        // counted at index 2.
        if (std::find(_IdList.begin(), _IdList.end(), data.id) != _IdList.end()) {
            ++at;
            continue;
        }
        if (!Listed(data)) continue;
        engine::SceneObject& copy = engine::instantiate(*original, content);
        copy.setName("legendary_" + std::to_string(data.id));
        copy.setActive(true);
        auto* row = copy.getComponent<LegendaryItem>();
        if (!row) {
            engine::Log::error("LegendaryView: the row template has no LegendaryItem");
            // Without this the unusable copy would stay among the rows.
            engine::destroy(&copy);
            return;
        }
        row->Init(data.id);
        _IdList.insert(_IdList.begin() + static_cast<std::ptrdiff_t>(at), data.id);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), row);
        ++at;
        added = true;
    }
    // Inserting into the vector does not move the objects. Sending each row to the end in turn
    // leaves them on screen in the order of items_.
    if (added)
        for (LegendaryItem* row : items_) row->sceneObject().setAsLastSibling();
}

void LegendaryView::sendEvent() {
    engine::Log::info("进入传奇升级");
    AnalyUtil::sendEvent(Config::Reward_Page_Enter, {{"Scene", std::string(Config::Legendary_Upgrade)}});
}

void LegendaryView::OnScrollViewStart() {
    // New rows come first, so that the loop below covers them too.
    addEligible();
    for (LegendaryItem* i : items_) i->updateUI();
    if (ui::ScrollArea* s = scroll.get(sceneObject())) {
        s->scrollToTop();
        s->scrollingEnabled = true;
    }
}

void LegendaryView::OnScrollViewStop() {
    if (ui::ScrollArea* s = scroll.get(sceneObject())) {
        s->scrollToTop();
        s->scrollingEnabled = false;
    }
}

}  // namespace PassengerOrvellan
