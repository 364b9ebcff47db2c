/*
 * Sells a building's next machine. Init() ties the row to a building and stores the price, which
 * the label, the per-frame button state and the tap all use. updateUI() redraws the row from the
 * number of machines built, or destroys it when the building is full, so code that runs after it
 * must check destroyed() before touching the row.
 */
#include "screens/NewBuildItem.h"

#include "content/UiNames.h"

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "flow/GuideTargets.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan {

// A building without a record counts as having no machines.
int NewBuildItem::machines() const {
    const auto* record = GameDataManager::instance().GetBuildingDomainById(_parentId);
    return record ? static_cast<int>(record->childrenlevels.size()) : 0;
}

BigInteger NewBuildItem::GetBuildCost() const { return Global::NewMachineCost(machines()); }

void NewBuildItem::Init(int parentId) {
    _parentId = parentId;
    _lvUpCost = GetBuildCost();
    updateUI();
    // The guide builds the first machines of the ticket hall (step 23) and the security hall (step 28).
    if (Global::isGuideRuning(false) && (parentId == 0 || parentId == 1) && !sceneObject().destroyed())
        if (ui::Button* b = buildBtn.get(sceneObject()))
            GuideTargets::instance().setTarget(parentId == 0 ? 23 : 28, b->sceneObject());
}

void NewBuildItem::updateUI() {
    const int count = machines();
    if (count >= Config::Building_Machine_Max) {
        engine::destroy(&sceneObject());
        return;
    }
    const BuildData build = GameConfigManager::instance().GetBuildData(_parentId);
    const engine::SceneObject& o = sceneObject();
    if (ui::Image* i = iconImage.get(o)) i->picture = "Sprites/BuildIcon/" + std::to_string(_parentId) + "/0";
    screens::setText(titleText, o, TextManager::instance().getString("text_687") + build.childName);
    screens::setText(desText, o, build.newChildDes);
    // Shows the number of the machine to be bought: with 2 built, the label reads 3.
    screens::setText(idText, o, std::to_string(count + 1));
    if (ui::Button* b = buildBtn.get(o)) b->setLabel(Global::serializeNumber(_lvUpCost));
    // Moves the row to the end of its list, behind any machine rows added since.
    sceneObject().setAsLastSibling();
}

void NewBuildItem::start() {
    if ((_bound = buildBtn.get(sceneObject()))) _clickId = _bound->onClick.add([this] { OnBuildBtnClick(); });
    updateUI();
}

void NewBuildItem::onDestroy() {
    if (_bound) _bound->onClick.remove(_clickId);
    _bound = nullptr;
}

void NewBuildItem::update() {
    // Money equal to the price is enough, as in OnBuildBtnClick().
    if (ui::Button* b = buildBtn.get(sceneObject()))
        b->setInteractable(!(GameDataManager::instance().GetMoney() < _lvUpCost));
}

void NewBuildItem::OnBuildBtnClick() {
    auto& data = GameDataManager::instance();
    if (data.GetMoney() < _lvUpCost) return;
    // Payment and building come before the events, so listeners already read the new machine
    // count.
    data.AddMoney(-_lvUpCost, false);
    data.BuildNewBuildingById(_parentId);
    screens::sendGameEvent(UiNames::Event::UpdateBuildingUI);
    screens::sendGameEvent(std::string(UiNames::Event::LvUpBuildingPrefix) + std::to_string(_parentId));
    // The row may be gone by now through a listener, so it is checked first.
    if (!sceneObject().destroyed()) updateUI();
}

}  // namespace PassengerOrvellan
