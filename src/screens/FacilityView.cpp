/*
 * Builds the facility rows once from a template and refreshes them whenever the view is shown.
 * start subscribes to the view, makes the rows and then refreshes them itself, since a show before
 * the subscription went unheard. The rows stay in rows_ for lookups by facility id.
 */
#include "screens/FacilityView.h"

#include "content/GameConfigManager.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "ui/View.h"

namespace PassengerOrvellan {

void FacilityView::start() {
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] {
            OnScrollViewStart();
            OnShow();
        });
        hideId_ = view_->onHide.add([this] { OnScrollViewStop(); });
    }
    makeRows();
    OnShow();
}

void FacilityView::onDestroy() {
    if (!view_) return;
    view_->onShow.remove(showId_);
    view_->onHide.remove(hideId_);
    view_ = nullptr;
}

void FacilityView::makeRows() {
    if (made_) return;
    // Set before the checks below, so a failed build is logged once and not tried again.
    made_ = true;
    engine::SceneObject* original = screens::objectOf(itemTemplate, sceneObject());
    engine::SceneObject* content = screens::objectOf(scrollContent, sceneObject());
    if (!original || !content) {
        engine::Log::error("FacilityView: no row template or no list to put the rows in");
        return;
    }
    for (const FacilityData& f : GameConfigManager::instance().Config().FacilityConfig) {
        engine::SceneObject& copy = engine::instantiate(*original, content);
        copy.setName("facility_" + std::to_string(f.id));
        copy.setActive(true);
        auto* row = copy.getComponent<NewFacilityItem>();
        // The copies share one template, so the first one without the component ends the build; it
        // is destroyed so that no dead row stays in the list.
        if (!row) {
            engine::Log::error("FacilityView: the row template has no NewFacilityItem");
            engine::destroy(&copy);
            return;
        }
        row->Init(f.id, f.name, f.des, f.newCost);
        rows_.push_back(row);
    }
}

// Null when no row has this id, as when the build failed.
NewFacilityItem* FacilityView::row(int facilityId) const {
    for (NewFacilityItem* r : rows_)
        if (r->id() == facilityId) return r;
    return nullptr;
}

void FacilityView::OnShow() {
    // While the guide runs, the rows register with it before they are refreshed.
    if (Global::isGuideRuning(false))
        for (NewFacilityItem* r : rows_) r->registerGuide();
    for (NewFacilityItem* r : rows_) r->OnShow();
}

void FacilityView::OnScrollViewStart() {
    if (ui::ScrollArea* s = scroll.get(sceneObject())) {
        s->scrollToTop();
        s->scrollingEnabled = true;
    }
}

void FacilityView::OnScrollViewStop() {
    if (ui::ScrollArea* s = scroll.get(sceneObject())) {
        s->scrollToTop();
        s->scrollingEnabled = false;
    }
}

}  // namespace PassengerOrvellan
