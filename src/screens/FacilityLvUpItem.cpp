/*
 * Sells levels of one facility's track, by single taps or by a held button. Init picks the
 * facility and track and works out the first cost, and OnShow brings the item up. While the view
 * is not hidden, update sets whether the button can be pressed and runs the long press. Taps and
 * repeats both end in LvUp, which checks the money again, pays, raises the level and fetches the
 * next cost. The cached _level and _cost are what the button and the checks go by.
 */
#include "screens/FacilityLvUpItem.h"

#include "content/UiNames.h"

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Time.h"
#include "flow/GuideTargets.h"
#include "progress/GameDataManager.h"
#include "ui/SoundManager.h"
#include "ui/View.h"

namespace PassengerOrvellan {

namespace {
int levelOf(const Core::Utilities::FacilityDomain& d, int idx) {
    return idx == 0 ? d.level_1 : idx == 1 ? d.level_2 : d.level_3;
}
int seatsCap(int id) { return id == 3 ? Config::Facility_SM_Max_Level2 : Config::Facility_Max_Level2; }
}  // namespace

ui::View* FacilityLvUpItem::view() const { return sceneObject().getComponent<ui::View>(); }

BigInteger FacilityLvUpItem::trackCost() const {
    switch (_idx) {
        case 0:
            return Global::FacilityLvUpCost(_id);
        case 1:
            return Global::FacilitySeatUpCost(_id);
        default:
            return Global::FacilityQueueUpCost(_id);
    }
}

// Track 0 is closed by a current stage whose maxLv is -1, and a missing stage counts as open. The
// other two tracks are closed by the cached _level reaching its limit, where facility 3 has its
// own limit for seats.
bool FacilityLvUpItem::trackOpen() const {
    switch (_idx) {
        case 0: {
            const FacilityChild* stage = GameDataManager::instance().FindFacilityCurrentChild(_id);
            return !stage || stage->maxLv != -1;
        }
        case 1:
            return _level < seatsCap(_id);
        default:
            return _level < Config::Facility_Max_Level3;
    }
}

void FacilityLvUpItem::Init(int id, int index) {
    _id = id;
    _idx = index;
    _eventName = std::string(UiNames::Event::LvUpFacilityPrefix) + std::to_string(id);
    auto& data = GameDataManager::instance();
    // Without a record _level keeps its former value.
    if (const auto* record = data.GetFacilityById(id)) _level = levelOf(*record, index);
    _cost = trackCost();
    if (ui::Button* b = button.get(sceneObject())) b->setLabel(Global::serializeNumber(_cost));
    const bool transport = Global::isStation(id);
    if (ui::Image* i = iconImage.get(sceneObject())) i->sceneObject().setActive(transport);
    if (ui::Image* i = iconImage2.get(sceneObject())) i->sceneObject().setActive(!transport);
    if (const FacilityData* config = GameConfigManager::instance().FindFacility(id)) {
        // A configuration list too short for this track gives an empty text instead of a read past
        // its end.
        const auto at = static_cast<std::size_t>(index);
        screens::setText(titleText, sceneObject(), at < config->lvUpName.size() ? config->lvUpName[at] : "");
        screens::setText(desText, sceneObject(), at < config->lvUpDes.size() ? config->lvUpDes[at] : "");
    }
    if (ui::View* v = view()) {
        v->setName("facility_child_item_" + std::to_string(id) + "_" + std::to_string(index));
        v->hideInstantly();
    }
}

void FacilityLvUpItem::OnShow(float delayTime) {
    if (ui::View* v = view()) {
        v->startDelay = delayTime;
        v->show();
    }
    // The forced guide has the player raise facility 1's price with this button.
    if (Global::isGuideRuning(true) && _id == 1 && _idx == 0)
        if (ui::Button* b = button.get(sceneObject())) GuideTargets::instance().setTarget(12, b->sceneObject());
}

void FacilityLvUpItem::OnHide() {
    if (ui::View* v = view()) v->hide();
}

void FacilityLvUpItem::start() {
    // The button is remembered so that onDestroy removes the handlers from the very button they
    // were added to.
    _bound = button.get(sceneObject());
    if (_bound) {
        _clickId = _bound->onClick.add([this] { OnClick(); });
        _downId = _bound->onPointerDown.add([this] { OnPointerDown(); });
        _upId = _bound->onPointerUp.add([this] { OnPointerUp(); });
    }
    _isButtonDown = false;
    _timer = 0.0f;
    _flagTime = 0.5f;
}

void FacilityLvUpItem::onDestroy() {
    if (!_bound) return;
    _bound->onClick.remove(_clickId);
    _bound->onPointerDown.remove(_downId);
    _bound->onPointerUp.remove(_upId);
    _bound = nullptr;
}

void FacilityLvUpItem::update() {
    if (ui::View* v = view(); v && v->isHidden()) return;
    ui::Button* b = button.get(sceneObject());
    if (b) {
        // The comparison is strict: money equal to the cost does not buy, and neither does a cost
        // of zero. LvUp repeats the same test and must stay in step with it.
        b->setInteractable(GameDataManager::instance().GetMoney() > _cost && _cost > 0);
        // Runs once per closing of the track, since the button is inactive afterwards.
        if (b->sceneObject().activeSelf() && !trackOpen()) {
            b->setInteractable(false);
            b->sceneObject().setActive(false);
            screens::setActive(MaxLvText, sceneObject(), true);
        }
    }
    ButtonLongClick();
}

void FacilityLvUpItem::ButtonLongClick() {
    if (_isButtonDown) {
        screens::sendGameEvent(UiNames::Event::FacilityKingLong);
        _timer += engine::Time::deltaTime();
        // With longClickInterval 0.01 the waits go 0.5, 0.255, 0.1325 and so on toward 0.01. The
        // timer restarts from zero, so a frame buys at most one level however long it lasted.
        if (_timer >= _flagTime) {
            _timer = 0.0f;
            LvUp();
            _flagTime = _flagTime + (longClickInterval - _flagTime) * 0.5f;
        }
    } else if (_isUpdateGO) {
        // update returns early while the view is hidden, so an announcement still due then waits
        // until the item is visible again.
        _isUpdateGO = false;
        screens::sendGameEvent(_eventName);
    }
}

void FacilityLvUpItem::OnClick() {
    LvUp();
    screens::sendGameEvent(UiNames::Event::FacilityKingDanji);
}

void FacilityLvUpItem::OnPointerUp() { endLongPress(); }

void FacilityLvUpItem::endLongPress() {
    _isButtonDown = false;
    _timer = 0.0f;
    _flagTime = 0.5f;
}

void FacilityLvUpItem::LvUp() {
    EffectsManager::instance().ShowClickButtonEF_K();
    auto& data = GameDataManager::instance();
    // The long press calls this without asking whether the button is interactable, so money and
    // track are tested here too. A refusal ends the hold, and further repeats need a new press.
    if (!trackOpen() || !(data.GetMoney() > _cost && _cost > 0)) {
        endLongPress();
        return;
    }
    // The old cost is paid before the level-up, because _cost is replaced below.
    data.AddMoney(-_cost, false);
    const auto stageId = [&] {
        const FacilityChild* c = data.FindFacilityCurrentChild(_id);
        return c ? c->id : -1;
    };
    // Taken before the level-up, so that comparing it with the id afterwards shows whether this
    // level entered a new stage.
    const int stage = stageId();
    data.LvUpFacilityById(_id, _idx);
    if (stageId() != stage) ui::SoundManager::instance().play("LvUp");
    ui::SoundManager::instance().play("Tap");
    _isUpdateGO = true;
    // Keeps the cached level level with the record; trackOpen depends on it for tracks 1 and 2.
    ++_level;
    _cost = trackCost();
    if (ui::Button* b = button.get(sceneObject())) b->setLabel(Global::serializeNumber(_cost));
}

}  // namespace PassengerOrvellan
