/*
 * Runs one facility's page, from its one-time layout to the redraws that follow upgrades. Init
 * binds the page to a facility id, picks which value rows are shown and writes the first values;
 * after that, update polls the record while the view is visible, and refresh redraws when a level
 * differs from the last one drawn. The _unUpdateLv fields hold those drawn levels and serve three
 * purposes: detecting a change, deciding on the sparkle and feeding the report sent on hiding. The
 * owner calls Init first, then SetTurn before OnHide or OnShow, because the view takes its
 * animations from what SetTurn stored.
 */
#include "screens/LvUpFacilityChildView.h"

#include "content/UiNames.h"

#include <cstdio>

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/GuideTargets.h"
#include "progress/GameDataManager.h"
#include "screens/Popup_Info.h"
#include "ui/PopupQueue.h"
#include "ui/RectTransform.h"
#include "ui/View.h"

namespace PassengerOrvellan {

namespace {

std::string text(std::string_view key) { return TextManager::instance().getString(key); }

// A float as the game writes numbers by default: no trailing zeros.
std::string numberText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

}  // namespace

ui::View* LvUpFacilityChildView::view() const { return sceneObject().getComponent<ui::View>(); }

// Null for an index outside the list, and callers also test the result, so an unset item is
// skipped.
FacilityLvUpItem* LvUpFacilityChildView::item(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(lvUpItems.size())) return nullptr;
    return lvUpItems[static_cast<std::size_t>(idx)].get(sceneObject());
}

// Looks a value row up by position: 0 price, 1 seats, 2 queue, 3 interval. The index is not
// checked, so it must be 0 to 3. A missing object or child leaves its pointer null, and callers
// test the pointers they use.
LvUpFacilityChildView::Row LvUpFacilityChildView::row(int i) const {
    Row r;
    const screens::ObjectRef* rows[] = {&valueGo1, &valueGo2, &valueGo3, &valueGo4};
    r.object = screens::objectOf(*rows[i], sceneObject());
    if (!r.object) return r;
    if (auto* o = r.object->findChild("title")) r.title = o->getComponent<ui::Text>();
    if (auto* o = r.object->findChild("num")) r.num = o->getComponent<ui::Text>();
    if (auto* o = r.object->findChild("Image")) r.image = o->getComponent<ui::Image>();
    return r;
}

void LvUpFacilityChildView::onCreate() {
    oldValues_.fill(std::string());
    for (auto& v : oldValues_) v.reserve(32);
}

void LvUpFacilityChildView::onEnable() {
    // Tied to enabling rather than creation: a disabled page does not hear the interval events and
    // keeps the interval it had.
    kingListener_ = ui::UserInterface::get().events().listenAll([this](const ui::GameEvent& e) { OnMessageKing(e); });
}

void LvUpFacilityChildView::onDisable() { kingListener_.reset(); }

void LvUpFacilityChildView::start() {
    screens::setActive(particle, sceneObject(), false);
    // Keeps the first visible redraw from sparkling, since there the level goes from the initial 0
    // to the stored one without an upgrade.
    _isFirstUpdate = true;
    if ((infoBound_ = infoButton.get(sceneObject()))) infoClickId_ = infoBound_->onClick.add([this] { ShowInfoPop(); });
}

void LvUpFacilityChildView::onDestroy() {
    if (infoBound_) infoBound_->onClick.remove(infoClickId_);
    infoBound_ = nullptr;
}

// Binds the page to a facility. The order matters: row visibility is settled before reflowValues,
// which places active rows, and perMinute_ is loaded before writeValues, which appends it for
// facility 15. If the record is missing, _data stays false and update never reaches refresh.
void LvUpFacilityChildView::Init(int id) {
    _id = id;
    auto& data = GameDataManager::instance();
    _data = data.GetFacilityById(id) != nullptr;
    if (!_data) engine::Log::error("LvUpFacilityChildView: no facility " + std::to_string(id));
    perMinute_ = text("text_665");
    if (const FacilityData* config = GameConfigManager::instance().FindFacility(id))
        screens::setText(titleText, sceneObject(), config->name);
    const Row price = row(0), seats = row(1), queue = row(2), interval = row(3);
    const auto title = [](const Row& r, std::string_view key) {
        if (r.title) r.title->setText(text(key));
    };
    const auto show = [](const Row& r, bool on) {
        if (r.object) r.object->setActive(on);
    };
    if (Global::isStation(id)) {
        title(price, "text_667");
        title(interval, "text_684");
        show(seats, true);
    } else if (id == 15) {
        title(price, "text_700");
        title(seats, "text_679");
        title(interval, "text_701");
        show(queue, false);
    } else {
        title(price, "text_700");
        title(interval, "text_701");
        show(seats, false);
    }
    reflowValues();
    writeValues();
    if (ui::View* v = view()) {
        // The view's own animations are saved once. A later Init could run after SetTurn has
        // replaced them, and would then save a slide as the resting animation.
        if (!restKept_) {
            restShow_ = v->showAnimation;
            restHide_ = v->hideAnimation;
            restKept_ = true;
        }
        v->setName("facility_child_view_" + std::to_string(id));
        v->hideInstantly();
    }
    for (int i = 0; i < static_cast<int>(lvUpItems.size()); ++i)
        if (FacilityLvUpItem* it = item(i)) it->Init(id, i);
}

// Does nothing before Init has saved the resting animations. Going forward (1), the leaving page's
// offset is -90 and the arriving page's is +90; going back (-1) swaps the signs. With the 0.4 s
// delay that the pager passes to OnShow, the arriving page starts as the other finishes and is in
// place after 0.62 s.
void LvUpFacilityChildView::SetTurn(int direction) {
    ui::View* v = view();
    if (!v || !restKept_) return;
    if (direction == 0) {
        v->showAnimation = restShow_;
        v->hideAnimation = restHide_;
        return;
    }
    constexpr float kSlide = 90.0f;  // canvas units
    const float side = direction > 0 ? 1.0f : -1.0f;
    v->hideAnimation = {kTurnSeconds, ui::Ease::InQuad, true, 1.0f, {-side * kSlide, 0.0f}};
    v->showAnimation = {0.22f, ui::Ease::OutQuad, true, 1.0f, {side * kSlide, 0.0f}};
}

// Packs the active rows into the grid cells from the front. With seats hidden, price takes cell 0,
// queue cell 1 and interval cell 2; cell 3 stays empty. Both the wide and the tall window
// positions are moved.
void LvUpFacilityChildView::reflowValues() {
    // The cells as the file places them, in reading order; shown rows take them in turn.
    std::array<ui::RectTransform*, 4> rects{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Row r = row(static_cast<int>(i));
        rects[i] = r.object ? r.object->getComponent<ui::RectTransform>() : nullptr;
        // Returns before a row has been moved and with cellsKept_ still false, so a later call can
        // read the original positions again.
        if (!rects[i]) return;
        if (!cellsKept_) cells_[i] = {rects[i]->anchoredPosition, rects[i]->portraitPlace.anchoredPosition};
    }
    // From here on the rows may sit in each other's cells, so their positions must not be captured
    // a second time.
    cellsKept_ = true;
    std::size_t next = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!rects[i]->sceneObject().activeSelf()) continue;
        rects[i]->anchoredPosition = cells_[next].first;
        rects[i]->portraitPlace.anchoredPosition = cells_[next].second;
        ++next;
    }
}

void LvUpFacilityChildView::OnShow(float delayTime) {
    if (ui::View* v = view()) {
        v->startDelay = delayTime;
        v->show();
    }
    // The forced guide's finger leaves facility 1's page by its close button.
    if (Global::isGuideRuning(true) && _id == 1)
        if (engine::SceneObject* close = screens::objectOf(closeBtn, sceneObject()))
            GuideTargets::instance().setTarget(13, *close);
    ShowItems(delayTime);
}

void LvUpFacilityChildView::ShowItems(float delayTime) {
    // Items appear one after another, 0.1 s apart: with a delay of 0.4 the first three start at
    // 0.5, 0.6 and 0.7.
    for (int i = 0; i < static_cast<int>(lvUpItems.size()); ++i)
        if (FacilityLvUpItem* it = item(i)) it->OnShow(static_cast<float>(i + 1) * 0.1f + delayTime);
}

void LvUpFacilityChildView::OnHide() {
    // Reports the levels last drawn by refresh, not the current record; a page that was never
    // refreshed reports zeros.
    sendEvent(GetEventById(_id), {{"设施等级", std::to_string(_unUpdateLv1)},
                                  {"level_2", std::to_string(_unUpdateLv2)},
                                  {"level_3", std::to_string(_unUpdateLv3)}});
    if (ui::View* v = view()) v->hide();
    HideItems();
}

void LvUpFacilityChildView::HideItems() {
    for (int i = 0; i < static_cast<int>(lvUpItems.size()); ++i)
        if (FacilityLvUpItem* it = item(i)) it->OnHide();
}

void LvUpFacilityChildView::ShowInfoPop() {
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(Popup_Info::kPopupName);
    // The popup is looked up after Show has been called, and is told the facility only if it is
    // found and carries a Popup_Info.
    if (ui::View* popup = ui::UserInterface::get().views().find(ui::PopupQueue::kPopupCategory, Popup_Info::kPopupName))
        if (auto* info = popup->sceneObject().getComponent<Popup_Info>()) info->Init(_id);
}

std::string LvUpFacilityChildView::GetEventById(int id) {
    // Indexed by facility id, so the order of the names is part of the contract: a new facility's
    // name goes at its own id. The table covers 0 to 20, and ids outside it give an empty name.
    static constexpr const char* kEvents[] = {
        "停车场升级事件", "短途汽车大厅升级事件", "汉堡店升级事件",   "超市升级事件",     "短途火车站升级事件",
        "蛋糕店升级事件", "长途汽车站升级事件",   "简餐店升级事件",   "高铁站升级事件",   "电玩大厅升级事件",
        "时装店升级事件", "国际机场升级事件",     "珠宝店升级事件",   "飞机场升级事件",   "披萨店升级事件",
        "加油站升级事件", "免税店升级事件",       "国内邮轮升级事件", "国际邮轮升级事件", "火箭升级事件",
        "飞船升级事件"};
    if (id < 0 || id >= static_cast<int>(std::size(kEvents))) return {};
    return kEvents[id];
}

void LvUpFacilityChildView::sendEvent(std::string_view eventName, const AnalyUtil::Parameters& parameters) {
    AnalyUtil::sendNativeEvent(eventName, parameters);
}

void LvUpFacilityChildView::OnMessageKing(const ui::GameEvent& e) {
    const auto& effects = EffectsManager::instance();
    if (e.name == UiNames::Event::FacilityKingLong) {
        waves_.interval = effects.ShowPorpertyEFInterval / static_cast<float>(effects.maxEFNum);
    } else if (e.name == UiNames::Event::FacilityKingDanji) {
        waves_.interval = effects.ShowPorpertyEFInterval;
    }
}

// Saves the texts on screen into oldValues_ before replacing them, which gives refresh its old and
// new pair for the waves. An interval of 2.50 is written as "2.5S".
void LvUpFacilityChildView::writeValues() {
    const int id = _id;
    const Row rows[4] = {row(0), row(1), row(2), row(3)};
    for (int i = 0; i < 4; ++i)
        if (rows[i].num) oldValues_[static_cast<std::size_t>(i)] = rows[i].num->text();
    if (rows[0].num) rows[0].num->setText(Global::serializeNumber(Global::FacilityPrice(id)));
    if (rows[1].num)
        rows[1].num->setText(std::to_string(Global::FacilitySeat(id)) + (id == 15 ? perMinute_ : std::string()));
    if (rows[2].num) rows[2].num->setText(std::to_string(Global::FacilityQueueNum(id)));
    if (rows[3].num) rows[3].num->setText(numberText(Global::FacilityInterval(id)) + "S");
}

void LvUpFacilityChildView::update() {
    ui::View* v = view();
    const float dt = engine::Time::deltaTime();
    waves_.tick(dt);
    // The sparkle runs in cycles of 1 s. Clearing particleLooping_ does not cut it short; it stops
    // when the current cycle ends.
    if (particlePlaying_) {
        particleCycle_ += dt;
        if (particleCycle_ >= 1.0f) {
            particleCycle_ = 0.0f;
            if (!particleLooping_) particlePlaying_ = false;
        }
    }
    // The timers above run before this test, so waves and sparkle keep advancing while the view is
    // hidden; redrawing waits until it is visible.
    if (!v || !v->isVisible() || !_data) return;
    refresh();
    // Cleared after refresh, which must still see true during the first visible update.
    _isFirstUpdate = false;
}

void LvUpFacilityChildView::refresh() {
    auto& data = GameDataManager::instance();
    const auto* record = data.GetFacilityById(_id);
    if (!record) return;
    // No level changed, so nothing is redrawn and only the sparkle's quiet time grows. After a
    // single upgrade looping ends at 0.5 s and the sparkle at the close of its 1 s cycle; upgrades
    // less than 0.5 s apart keep resetting the timer, so it goes on.
    if (record->level_1 == _unUpdateLv1 && record->level_2 == _unUpdateLv2 && record->level_3 == _unUpdateLv3) {
        _particleTimer += engine::Time::deltaTime();
        if (particlePlaying_ && _particleTimer >= 0.5f) {
            _particleTimer = 0.0f;
            particleLooping_ = false;
        }
        return;
    }
    const FacilityChild* current = data.FindFacilityCurrentChild(_id);
    // Without a current stage a default FacilityChild is used, so the code below needs no null
    // checks.
    const FacilityChild stage = current ? *current : FacilityChild{};
    const FacilityChild next = data.GetFacilityNextChildIdById(_id);
    screens::setText(nameText, sceneObject(), stage.name);
    screens::setText(desText, sceneObject(), stage.des);
    if (ui::Text* add = addText.get(sceneObject())) {
        // The bonus is shown or hidden through the text's parent, so whatever surrounds the text
        // goes with it. A bonus of 0.25 reads "+25%", and 0 hides it.
        engine::SceneObject* holder = add->sceneObject().parent() ? add->sceneObject().parent() : &add->sceneObject();
        if (next.add != 0.0f) {
            holder->setActive(true);
            add->setText("+" + numberText(next.add * 100.0f) + "%");
        } else {
            holder->setActive(false);
        }
    }
    const std::string levelWord = text("text_702");
    if (ui::ProgressIndicator* bar = lvPro.get(sceneObject())) {
        bar->setMinValue(static_cast<float>(stage.minLv));
        // A maxLv of -1 marks a stage with no upper level. The bar then gets equal ends, the
        // sparkle is switched off and the normalized value is not read.
        bar->setMaxValue(static_cast<float>(stage.maxLv == -1 ? stage.minLv : stage.maxLv));
        bar->setValue(static_cast<float>(record->level_1));
        engine::SceneObject* spark = screens::objectOf(particle, sceneObject());
        if (stage.maxLv == -1) {
            if (spark) spark->setActive(false);
        } else if (spark) {
            auto* sparkRect = spark->getComponent<ui::RectTransform>();
            auto* parentRect = spark->parent() ? spark->parent()->getComponent<ui::RectTransform>() : nullptr;
            // Puts the sparkle at the filled end of the bar: a normalized value of 0.5 in a parent
            // 300 wide gives x = 150.
            if (sparkRect && parentRect)
                sparkRect->anchoredPosition.x = bar->normalizedValue() * parentRect->rect().width;
            // Must run before _unUpdateLv1 is updated below. A change in level_2 or level_3 alone
            // redraws the page without starting a sparkle.
            if (!_isFirstUpdate && record->level_1 != _unUpdateLv1) {
                spark->setActive(true);
                if (!particlePlaying_) {
                    particleLooping_ = true;
                    particlePlaying_ = true;
                    particleCycle_ = 0.0f;
                }
            }
        }
    }
    screens::setText(minLvText, sceneObject(), levelWord + std::to_string(record->level_1));
    screens::setText(maxLvText, sceneObject(),
                     stage.maxLv == -1 ? text("text_703") : levelWord + std::to_string(stage.maxLv));
    if (ui::Image* icon = iconImage.get(sceneObject()))
        icon->picture = "Sprites/FacilityChildren/child_" + std::to_string(_id) + "/" + std::to_string(stage.id);
    writeValues();
    _unUpdateLv1 = record->level_1;
    _unUpdateLv2 = record->level_2;
    _unUpdateLv3 = record->level_3;
    _particleTimer = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Row r = row(i);
        if (!r.num) continue;
        // Wave slots are numbered from 1, one above the row index. The last argument tells whether
        // the row is active, as hidden rows are passed too.
        waves_.play(i + 1, screens::centreOf(r.image ? &r.image->sceneObject() : nullptr),
                    oldValues_[static_cast<std::size_t>(i)], r.num->text(), r.object && r.object->activeSelf());
    }
}

}  // namespace PassengerOrvellan
