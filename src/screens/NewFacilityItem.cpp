/*
 * Runs one facility's row in the shop list, which shows a buy button, an owned mark or a waiting
 * label. Init() fills the row and showState() picks among the three from the saved locks; OnShow()
 * picks again whenever the list is shown. A purchase pays, unlocks, switches the row to owned,
 * then returns to the main screen and sends the camera to the facility.
 */
#include "screens/NewFacilityItem.h"

#include "content/UiNames.h"

#include "content/GameConfigManager.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "flow/GuideTargets.h"
#include "progress/GameDataManager.h"
#include "station/GuideManager.h"
#include "ui/NavigationGraph.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

// A cost that cannot be read is logged and stored as 0, but the row is still filled in. The false
// result is what tells the caller, so it should not be ignored.
bool NewFacilityItem::Init(int id, std::string_view title, std::string_view des, std::string_view cost) {
    _id = id;
    const auto parsed = BigInteger::tryParse(cost);
    if (!parsed)
        engine::Log::error("NewFacilityItem: facility " + std::to_string(id) + " costs \"" + std::string(cost) +
                           "\", which is not an amount; it is not for sale");
    _cost = parsed.value_or(BigInteger(0));
    if (ui::Image* i = iconImage.get(sceneObject()))
        i->picture = "Sprites/FacilityChildren/child_" + std::to_string(id) + "/icon";
    screens::setText(titleText, sceneObject(), title);
    screens::setText(desText, sceneObject(), des);
    if (ui::Button* b = button.get(sceneObject())) b->setLabel(Global::serializeNumber(_cost));
    showState();
    return parsed.has_value();
}

void NewFacilityItem::OnShow() { showState(); }

void NewFacilityItem::registerGuide() {
    if (_id != 2) return;
    if (ui::Button* b = button.get(sceneObject())) GuideTargets::instance().setTarget(103, b->sceneObject());
}

// Facilities open in the order of the config list. If the first is unlocked and the next two are
// locked, the second gets the buy button and the third the waiting label. An id not in the list
// leaves the row as it was.
void NewFacilityItem::showState() {
    const auto show = [this](bool buy, bool owned, bool waiting) {
        if (ui::Button* b = button.get(sceneObject())) b->sceneObject().setActive(buy);
        screens::setActive(checkedImg, sceneObject(), owned);
        screens::setActive(unclockLabel, sceneObject(), waiting);
    };
    if (_id == 0) return show(false, true, false);
    const auto& config = GameConfigManager::instance().Config().FacilityConfig;
    auto& data = GameDataManager::instance();
    // Starts at 1 because each entry is compared with the one before it.
    for (std::size_t p = 1; p < config.size(); ++p) {
        if (config[p].id != _id) continue;
        const bool prevLocked = data.IsLockFacilityById(config[p - 1].id);
        const bool locked = data.IsLockFacilityById(_id);
        // A facility already unlocked shows as owned even if its predecessor is still locked.
        if (prevLocked) return show(false, !locked, locked);
        return show(locked, !locked, false);
    }
}

void NewFacilityItem::start() {
    if ((_bound = button.get(sceneObject()))) _clickId = _bound->onClick.add([this] { OnClick(); });
}

void NewFacilityItem::onDestroy() {
    if (_bound) _bound->onClick.remove(_clickId);
    _bound = nullptr;
}

void NewFacilityItem::update() {
    // The player must have more than the price: with 500 in hand, a facility costing 500 stays
    // disabled. OnClick() applies the same test, and the two must agree.
    if (ui::Button* b = button.get(sceneObject())) b->setInteractable(GameDataManager::instance().GetMoney() > _cost);
}

void NewFacilityItem::OnClick() {
    auto& data = GameDataManager::instance();
    if (!(data.GetMoney() > _cost)) return;
    data.AddMoney(-_cost, false);
    // Unlocked before the event goes out, so listeners find the facility already open.
    data.UnlockFacilityById(_id);
    if (ui::Button* b = button.get(sceneObject())) b->sceneObject().setActive(false);
    screens::setActive(checkedImg, sceneObject(), true);
    screens::setActive(unclockLabel, sceneObject(), false);
    screens::sendGameEvent(std::string(UiNames::Event::LvUpFacilityPrefix) + std::to_string(_id));
    // Leaves for the main screen before the camera message is sent. Without the graph this step is
    // skipped and the rest still runs.
    if (ui::NavigationGraph* graph = ui::UserInterface::get().findGraph("TransportGraphController"))
        graph->goTo("MainMenu");
    // The camera flies to the new facility, which is built when it arrives.
    GuideManager::Send(CameraState::Run, _id, 1.0f);
    data.UpdateNewTaskValue(6, _id, 0, 1);
    engine::Log::info(std::to_string(_id));
    if (_id == 2) {
        engine::Log::info("打开好评弹窗");
        ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Praise);
    }
}

}  // namespace PassengerOrvellan
