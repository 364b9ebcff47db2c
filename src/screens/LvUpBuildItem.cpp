/*
 * Drives one row that sells levels of a building, by single taps or by holding the button. Init
 * sets the building and the slot and caches level, price and queue; updateUI draws from these
 * caches, and LvUp takes the money and reads level and price afresh after each purchase. update
 * times a hold while _isButtonDown is set, keeps the button's state current and follows the queue.
 * The row's own event waits in _isUpdateGO until no hold is running.
 */
#include "screens/LvUpBuildItem.h"

#include "content/UiNames.h"

#include <cstdio>

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "ui/SoundManager.h"
#include "ui/View.h"
#include "ui/ViewRegistry.h"

namespace PassengerOrvellan {

std::string LvUpBuildItem::Picture(int buildingId, int level) {
    // Ten levels share a picture: level 37 gives 3. Levels 100 to 109 stay at 9, the picture of 90
    // to 99, and building 2 uses picture 0 at all levels.
    const int skin = buildingId == 2 ? 0 : level >= 100 && level <= 109 ? 9 : level / 10;
    return "Sprites/BuildIcon/" + std::to_string(buildingId) + "/" + std::to_string(skin);
}

// A missing game manager, building entry or slot counts as an empty queue.
int LvUpBuildItem::queueNow() const {
    const GameManager* game = GameManager::instance();
    if (!game) return 0;
    const auto it = game->buildQueueDic.find(_parentId);
    if (it == game->buildQueueDic.end() || _idx >= static_cast<int>(it->second.size())) return 0;
    return it->second[static_cast<std::size_t>(_idx)];
}

void LvUpBuildItem::Init(int parentId, int idx) {
    // Set first, because queueNow looks the queue up by these two. idx counts from 0; the label
    // shows one more.
    _parentId = parentId;
    _idx = idx;
    _eventName = std::string(UiNames::Event::LvUpBuildingPrefix) + std::to_string(parentId);
    _level = GameDataManager::instance().GetBuildingLvById(parentId, idx);
    _lvUpCost = Global::BuildingLvUpCost(parentId, idx);
    _queueNum = queueNow();
    updateUI();
}

void LvUpBuildItem::updateUI() {
    const BuildData build = GameConfigManager::instance().GetBuildData(_parentId);
    const engine::SceneObject& o = sceneObject();
    screens::setText(titleText, o, build.childName);
    screens::setText(desText, o, build.childDes);
    screens::setText(idText, o, std::to_string(_idx + 1));
    screens::setText(lvText, o, std::to_string(_level));
    if (ui::Button* b = lvUpBtn.get(o)) b->setLabel(Global::serializeNumber(_lvUpCost));
    char speed[32];
    // The %g format drops trailing zeros, so 1.50 prints as 1.5.
    std::snprintf(speed, sizeof speed, "%g", static_cast<double>(Global::BuildingServiceSpeed(_level)));
    screens::setText(serviceText, o, speed + TextManager::instance().getString("text_665"));
    if (ui::ProgressIndicator* bar = rankPro.get(o)) {
        bar->setMinValue(0.0f);
        bar->setMaxValue(static_cast<float>(Global::BuildingQueueNum(_level)));
        bar->setValue(static_cast<float>(_queueNum));
    }
    if (ui::Image* i = iconImage.get(o)) i->picture = Picture(_parentId, _level);
}

void LvUpBuildItem::start() {
    if ((_bound = lvUpBtn.get(sceneObject()))) {
        _clickId = _bound->onClick.add([this] { OnClick(); });
        _downId = _bound->onPointerDown.add([this] { OnPointerDown(); });
        _upId = _bound->onPointerUp.add([this] { OnPointerUp(); });
    }
    endLongPress();
}

void LvUpBuildItem::onDestroy() {
    if (!_bound) return;
    _bound->onClick.remove(_clickId);
    _bound->onPointerDown.remove(_downId);
    _bound->onPointerUp.remove(_upId);
    _bound = nullptr;
}

void LvUpBuildItem::update() {
    // A hidden screen stops everything below: a hold buys nothing, and a waiting event is kept
    // until the screen shows again.
    if (const ui::View* screen =
            ui::UserInterface::get().views().find(UiNames::View::Transport, UiNames::View::LvUpBuilding);
        screen && screen->isHidden())
        return;
    ui::Button* b = lvUpBtn.get(sceneObject());
    if (b) {
        b->setInteractable(!(GameDataManager::instance().GetMoney() < _lvUpCost));
        const bool atMax = _level >= Config::Building_Max_Level;
        if (atMax) {
            b->setInteractable(false);
            b->sceneObject().setActive(false);
            screens::setActive(MaxLvText, sceneObject(), true);
        } else if (screens::isActive(MaxLvText, sceneObject()) || !b->sceneObject().activeSelf()) {
            b->sceneObject().setActive(true);
            screens::setActive(MaxLvText, sceneObject(), false);
        }
    }
    if (_isButtonDown) {
        screens::sendGameEvent(UiNames::Event::BuildKingLong);
        _timer += engine::Time::deltaTime();
        if (_timer >= _flagTime) {
            _timer = 0.0f;
            LvUp();
            // Each purchase halves the distance to 0.05 s, so the waits run 0.5, 0.275, 0.1625 and
            // so on, and a long hold buys faster and faster.
            _flagTime = _flagTime + (0.05f - _flagTime) * 0.5f;
        }
    } else if (_isUpdateGO) {
        // A whole hold sends this event once: six levels gained give one event, on the first
        // update after the hold ends.
        _isUpdateGO = false;
        screens::sendGameEvent(_eventName);
    }
    if (const int queue = queueNow(); queue != _queueNum) {
        _queueNum = queue;
        if (ui::ProgressIndicator* bar = rankPro.get(sceneObject())) bar->setValue(static_cast<float>(queue));
    }
}

void LvUpBuildItem::OnClick() {
    LvUp();
    screens::sendGameEvent(UiNames::Event::BuildKingDanji);
}

void LvUpBuildItem::OnPointerUp() { endLongPress(); }

// Puts the wait back to 0.5 s, so that the next hold starts slowly again. start calls it too, to
// set the timings before the first press.
void LvUpBuildItem::endLongPress() {
    _isButtonDown = false;
    _timer = 0.0f;
    _flagTime = 0.5f;
}

void LvUpBuildItem::LvUp() {
    EffectsManager::instance().ShowClickButtonEF_K();
    auto& data = GameDataManager::instance();
    if (!(_level < Config::Building_Max_Level && data.GetMoney() > _lvUpCost)) {
        // Ends a hold that can buy no more, so that it does not try again on a later frame.
        endLongPress();
        return;
    }
    // Paid while _lvUpCost still holds the price shown. Level and price are read again afterwards,
    // so a hold's next purchase is charged at the new price.
    data.AddMoney(-_lvUpCost, false);
    data.LvUpBuildingById(_parentId, _idx);
    _level = data.GetBuildingLvById(_parentId, _idx);
    _lvUpCost = Global::BuildingLvUpCost(_parentId, _idx);
    ui::SoundManager::instance().play("Tap");
    screens::sendGameEvent(UiNames::Event::UpdateBuildingUI);
    _isUpdateGO = true;
    updateUI();
}

}  // namespace PassengerOrvellan
