/*
 * Fills the park's upgrade page with figures from the economy and opens or closes the page and its
 * upgrade items together with the screen around it. start() takes a copy of the park's three
 * levels and hooks the outer view; update() then compares the live levels with that copy each
 * visible frame. A difference rewrites the labels, renews the copy and starts the icon waves, so
 * the copy must be renewed in the same pass or the waves would restart every frame.
 */
#include "screens/LvUpParkChildView.h"

#include <cstdio>

#include "content/TextManager.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/GuideTargets.h"
#include "progress/GameDataManager.h"
#include "ui/View.h"

namespace PassengerOrvellan {

namespace {
std::string numberText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}
}  // namespace

ui::View* LvUpParkChildView::view() const { return sceneObject().getComponent<ui::View>(); }

void LvUpParkChildView::start() {
    // Fetched before UpdateUI() runs below, which appends it to both per-minute labels.
    perMinute_ = TextManager::instance().getString("text_665");
    // Facility 0 is the park. Copying its levels now keeps the first update() from taking them for
    // an upgrade; with no record the copies stay 0.
    if (const auto* park = GameDataManager::instance().GetFacilityById(0)) {
        _unUpdateLv1 = park->level_1;
        _unUpdateLv2 = park->level_2;
        _unUpdateLv3 = park->level_3;
    }
    parkCountV = screens::textOf(parkCountText, sceneObject());
    carCountV = screens::textOf(carCountText, sceneObject());
    personCountV = screens::textOf(personCountlText, sceneObject());
    parkedV = screens::textOf(parkedText, sceneObject());
    parkedV.reserve(16);
    UpdateUI();
    // The park screen's show and hide (the nearest view above the page's own) drive the page and its items.
    for (engine::SceneObject* o = sceneObject().parent(); o && !view_; o = o->parent())
        view_ = o->getComponent<ui::View>();
    if (view_) {
        showId_ = view_->onShow.add([this] {
            OnShow();
            ShowItems();
        });
        hideId_ = view_->onHide.add([this] { OnHide(); });
    }
    // Called directly as well, since a show that came before the handlers were added would not
    // reach them.
    OnShow();
    ShowItems();
}

// The handlers capture this page, so they must leave the outer view before the page goes. A null
// view_ means none were added.
void LvUpParkChildView::onDestroy() {
    if (!view_) return;
    view_->onShow.remove(showId_);
    view_->onHide.remove(hideId_);
    view_ = nullptr;
}

void LvUpParkChildView::UpdateUI() {
    screens::setText(parkCountText, sceneObject(), std::to_string(Global::ParkCout()));
    screens::setText(carCountText, sceneObject(), numberText(Global::CarPerMinute()) + perMinute_);
    screens::setText(personCountlText, sceneObject(), numberText(Global::PersonPerMinute()) + perMinute_);
}

void LvUpParkChildView::OnShow() {
    // The forced guide's finger leaves the park by its close button.
    if (Global::isGuideRuning(true))
        if (engine::SceneObject* close = sceneObject().findChild("Header/Close"))
            GuideTargets::instance().setTarget(19, *close);
    if (ui::View* v = view()) {
        v->setName("park_child_view");
        if (v->isHidden()) v->show();
    }
}

void LvUpParkChildView::OnHide() {
    if (ui::View* v = view()) v->hide();
    HideItems();
}

void LvUpParkChildView::ShowItems() {
    for (int i = 0; i < 3; ++i)
        if (ParkLvUpItem* it = item(i)) it->OnShow(i);
}

void LvUpParkChildView::HideItems() {
    for (int i = 0; i < 3; ++i)
        if (ParkLvUpItem* it = item(i)) it->OnHide();
}

void LvUpParkChildView::update() {
    waves_.tick(engine::Time::deltaTime());
    ui::View* v = view();
    // Waves are ticked above this test and so run on while hidden. A level changed meanwhile still
    // differs from the copy and is handled on the next visible frame.
    if (v && !v->isVisible()) return;
    if (const auto* park = GameDataManager::instance().GetFacilityById(0);
        park && (park->level_1 != _unUpdateLv1 || park->level_2 != _unUpdateLv2 || park->level_3 != _unUpdateLv3)) {
        // The old texts have to be read before UpdateUI() overwrites them, because each wave is
        // given both the old and the new one.
        parkCountV = screens::textOf(parkCountText, sceneObject());
        carCountV = screens::textOf(carCountText, sceneObject());
        personCountV = screens::textOf(personCountlText, sceneObject());
        UpdateUI();
        _unUpdateLv1 = park->level_1;
        _unUpdateLv2 = park->level_2;
        _unUpdateLv3 = park->level_3;
        waves_.interval = EffectsManager::instance().ShowPorpertyEFInterval;
        const auto iconAt = [this](const ui::ChildRef<ui::Image>& icon) {
            ui::Image* i = icon.get(sceneObject());
            return screens::centreOf(i ? &i->sceneObject() : nullptr);
        };
        waves_.play(1, iconAt(imgTingCheWei), parkCountV, screens::textOf(parkCountText, sceneObject()), true);
        waves_.play(2, iconAt(imgCheLinagRuKou), carCountV, screens::textOf(carCountText, sceneObject()), true);
        waves_.play(3, iconAt(imgRenLiuLiang), personCountV, screens::textOf(personCountlText, sceneObject()), true);
    }
    const GameManager* game = GameManager::instance();
    // Without a game manager the count is 0. parkedShown_ starts at -1, so even a first count of 0
    // is written.
    const int parked = game ? game->CarParkCount : 0;
    if (parked != parkedShown_) {
        // Written only when the count moved: a warm frame allocates nothing.
        parkedShown_ = parked;
        screens::setText(parkedText, sceneObject(), std::to_string(parked));
    }
}

}  // namespace PassengerOrvellan
