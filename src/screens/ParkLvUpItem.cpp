/*
 * Runs one upgrade track of facility 0, from its price to its purchase. OnShow(idx) picks the
 * track, copies its stored level and has UpdateUI fetch the cost; update then compares money and
 * cap each frame, and OnClick pays and raises the level. _level is this item's own copy, so a
 * purchase has to raise it along with the stored level.
 */
#include "screens/ParkLvUpItem.h"

#include "content/UiNames.h"

#include "economy/Config.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "flow/GuideTargets.h"
#include "progress/GameDataManager.h"
#include "ui/View.h"

namespace PassengerOrvellan {

int ParkLvUpItem::Cap(int idx) { return idx == 0 ? Config::Park_Max_Level1 : Config::Park_Max_Level2_3; }

ui::View* ParkLvUpItem::view() const { return sceneObject().getComponent<ui::View>(); }

void ParkLvUpItem::OnShow(int idx) {
    _idx = idx;
    // When facility 0 is not found, _level keeps the value it already had.
    if (const auto* park = GameDataManager::instance().GetFacilityById(0))
        _level = idx == 0 ? park->level_1 : idx == 1 ? park->level_2 : park->level_3;
    UpdateUI();
    // The forced guide's finger raises the car flow.
    if (Global::isGuideRuning(true) && idx == 1)
        if (ui::Button* b = button.get(sceneObject())) GuideTargets::instance().setTarget(17, b->sceneObject());
    if (ui::View* v = view()) {
        v->setName("park_child_item_" + std::to_string(idx));
        v->show();
    }
}

void ParkLvUpItem::OnHide() {
    if (ui::View* v = view()) v->hide();
}

void ParkLvUpItem::UpdateUI() {
    _cost = _idx == 0 ? Global::ParkCountUpCost() : _idx == 1 ? Global::ParkCarUpCost() : Global::ParkPersonUpCost();
    if (ui::Button* b = button.get(sceneObject())) b->setLabel(Global::serializeNumber(_cost));
}

void ParkLvUpItem::start() {
    if ((_bound = button.get(sceneObject()))) _clickId = _bound->onClick.add([this] { OnClick(); });
}

void ParkLvUpItem::onDestroy() {
    if (_bound) _bound->onClick.remove(_clickId);
    _bound = nullptr;
}

void ParkLvUpItem::update() {
    if (ui::View* v = view(); v && v->isHidden()) return;
    ui::Button* b = button.get(sceneObject());
    if (!b) return;
    // Strictly more than the cost is needed, as in OnClick: at a cost of 500, holding 500 leaves
    // the button off and 501 turns it on.
    b->setInteractable(GameDataManager::instance().GetMoney() > _cost);
    // The activeSelf test makes the swap to the maximum label happen once, not on each frame spent
    // at the cap.
    if (b->sceneObject().activeSelf() && _level >= Cap(_idx)) {
        b->setInteractable(false);
        b->sceneObject().setActive(false);
        screens::setActive(MaxLvText, sceneObject(), true);
    }
}

void ParkLvUpItem::OnClick() {
    EffectsManager::instance().ShowClickButtonEF_K();
    auto& data = GameDataManager::instance();
    // Tested again at the tap, since the button's state dates from the last update.
    if (!(_level < Cap(_idx) && data.GetMoney() > _cost)) return;
    data.AddMoney(-_cost, false);
    data.LvUpFacilityById(0, _idx);
    ++_level;
    screens::sendGameEvent(std::string(UiNames::Event::LvUpFacilityPrefix) + "0");
    UpdateUI();
}

}  // namespace PassengerOrvellan
