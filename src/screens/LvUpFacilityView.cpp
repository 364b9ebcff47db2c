/*
 * Pages through the unlocked facilities, one LvUpFacilityChildView per facility. _facilityIds
 * gives the page order, _facilityChildrenDic maps a facility id to its page, and _Idx is a
 * position in the first, not an id. The opening event adds pages for newly unlocked facilities and
 * jumps to the one it came from, while the buttons step round the list. Both routes set a page's
 * animations before hiding or showing it.
 */
#include "screens/LvUpFacilityView.h"

#include "content/UiNames.h"

#include <algorithm>

#include "engine/Log.h"
#include "progress/GameDataManager.h"
#include "station/BaseCom.h"

namespace PassengerOrvellan {

// The screen is hidden (its object inactive) when the event that opens it
// comes, so the pager listens for as long as it exists.
void LvUpFacilityView::onCreate() {
    listener_ = ui::UserInterface::get().events().listen(UiNames::Event::GoToLvUpFacility,
                                                         [this](const ui::GameEvent& e) { OnMessage(e); });
}

void LvUpFacilityView::start() { ensureStarted(); }

// Reached from start and from OnMessage, whichever comes first, since the opening event can arrive
// before start has run. The flag keeps the buttons from being connected twice and the lists from
// being cleared again.
void LvUpFacilityView::ensureStarted() {
    if (started_) return;
    started_ = true;
    _facilityChildrenDic.clear();
    _facilityIds.clear();
    _Idx = 0;
    if ((next_ = nextButton.get(sceneObject()))) nextId_ = next_->onClick.add([this] { nextPage(); });
    if ((pre_ = preButton.get(sceneObject()))) preId_ = pre_->onClick.add([this] { prePage(); });
    UpdateData();
}

void LvUpFacilityView::onDestroy() {
    listener_.reset();
    if (next_) next_->onClick.remove(nextId_);
    if (pre_) pre_->onClick.remove(preId_);
}

void LvUpFacilityView::UpdateData() {
    const auto& facilities = GameDataManager::instance().Domain().facilities;
    // Starts at 1, so the entry at index 0 gets no page. New ids are appended, which keeps
    // existing positions and _Idx valid: with 1 and 3 listed, unlocking 2 gives 1, 3, 2.
    for (std::size_t i = 1; i < facilities.size(); ++i) {
        const auto& f = facilities[i];
        if (!f.isLock && std::find(_facilityIds.begin(), _facilityIds.end(), f.id) == _facilityIds.end())
            _facilityIds.push_back(f.id);
    }
    engine::SceneObject* original = screens::objectOf(childViewTemplate, sceneObject());
    engine::SceneObject* panel = sceneObject().findChild("panel");
    for (int id : _facilityIds) {
        if (_facilityChildrenDic.contains(id)) continue;
        if (!original || !panel) {
            engine::Log::error("LvUpFacilityView: no page template or no \"panel\" to make the page of facility " +
                               std::to_string(id) + " in");
            // The id stays listed without a page. pageAt then returns null, which callers test,
            // and the next UpdateData tries again.
            return;
        }
        engine::SceneObject& copy = engine::instantiate(*original, panel);
        copy.setName("facility_" + std::to_string(id));  // stays hidden until its view shows it
        auto* page = copy.getComponent<LvUpFacilityChildView>();
        if (!page) {
            engine::Log::error("LvUpFacilityView: the page template has no LvUpFacilityChildView");
            engine::destroy(&copy);
            return;
        }
        page->Init(id);
        _facilityChildrenDic[id] = page;
    }
}

LvUpFacilityChildView* LvUpFacilityView::page(int facilityId) const {
    const auto it = _facilityChildrenDic.find(facilityId);
    return it == _facilityChildrenDic.end() ? nullptr : it->second;
}

LvUpFacilityChildView* LvUpFacilityView::pageAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_facilityIds.size())) return nullptr;
    return page(_facilityIds[static_cast<std::size_t>(index)]);
}

LvUpFacilityChildView* LvUpFacilityView::currentPage() const { return pageAt(_Idx); }

void LvUpFacilityView::OnMessage(const ui::GameEvent& e) {
    ensureStarted();
    UpdateData();
    const BaseCom* base = e.source ? e.source->getComponent<BaseCom>() : nullptr;
    // Searched after UpdateData, because appending ids could invalidate the iterators. A source
    // without a BaseCom, or with an id not listed, opens position 0.
    const auto at = base ? std::find(_facilityIds.begin(), _facilityIds.end(), base->ConfigID) : _facilityIds.end();
    ShowPageById(at == _facilityIds.end() ? 0 : static_cast<int>(at - _facilityIds.begin()));
}

// Takes a position in _facilityIds, not a facility id. Asking for the current position skips the
// hiding and shows that page again. SetTurn(0) removes a slide left over from an earlier page
// turn.
void LvUpFacilityView::ShowPageById(int index) {
    if (index < 0 || index >= static_cast<int>(_facilityIds.size())) return;
    if (index != _Idx) {
        if (auto* p = pageAt(_Idx)) {
            p->SetTurn(0);
            p->OnHide();
        }
        _Idx = index;
    }
    if (auto* p = pageAt(index)) {
        p->SetTurn(0);
        p->OnShow(LvUpFacilityChildView::kTurnSeconds);
    }
}

void LvUpFacilityView::nextPage() { turnPage(1); }

void LvUpFacilityView::prePage() { turnPage(-1); }

// The page shown goes while the next waits out the turn's delay, so the card
// is never empty: the one slides away, the other slides in after it.
void LvUpFacilityView::turnPage(int direction) {
    const int count = static_cast<int>(_facilityIds.size());
    // With a single page, the turn would hide and show the same one.
    if (count < 2) return;
    if (auto* p = pageAt(_Idx)) {
        p->SetTurn(direction);
        p->OnHide();
    }
    // Adding count keeps the left side of % from going negative: with three pages, back from 0
    // gives (0 - 1 + 3) % 3 = 2, and forward from 2 gives 6 % 3 = 0.
    _Idx = (_Idx + direction + count) % count;
    if (auto* p = pageAt(_Idx)) {
        p->SetTurn(direction);
        p->OnShow(LvUpFacilityChildView::kTurnSeconds);
    }
}

}  // namespace PassengerOrvellan
