/*
 * Fills the upgrade screen of one building and keeps its rows in step with that building's record.
 * Events drive it: the opening event picks the building from its source, the refresh event redraws
 * the one held in _id, and both end in UpdateUI, which writes the texts, trims or adds machine
 * rows and finally hands the totals to the waves. writeTotals saves the texts it is about to
 * replace, and UpdateUI relies on those saved strings to compare old with new. Showing and hiding
 * the view resets the scroll position, and hiding also sends the machines' levels to analytics.
 */
#include "screens/LvUpBuildingView.h"

#include "content/UiNames.h"

#include <cstdio>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/GuideTargets.h"
#include "progress/GameDataManager.h"
#include "station/BaseCom.h"
#include "ui/View.h"

namespace PassengerOrvellan {

// The screen is hidden (its object inactive) when the event that opens it
// comes, so it listens for as long as it exists.
void LvUpBuildingView::onCreate() {
    listener_ = ui::UserInterface::get().events().listenAll([this](const ui::GameEvent& e) {
        OnMessage(e);
        OnMessageKing(e);
    });
}

void LvUpBuildingView::start() {
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] { OnScrollViewStart(); });
        hideId_ = view_->onHide.add([this] { OnScrollViewStop(); });
    }
}

void LvUpBuildingView::onDestroy() {
    // Reset ahead of the early return, so the callback, which captures this, is dropped even when
    // start found no view.
    listener_.reset();
    if (!view_) return;
    view_->onShow.remove(showId_);
    view_->onHide.remove(hideId_);
    view_ = nullptr;
}

void LvUpBuildingView::update() { waves_.tick(engine::Time::deltaTime()); }

LvUpBuildItem* LvUpBuildingView::machineRow(int idx) const {
    const auto it = items.find(idx);
    return it == items.end() ? nullptr : it->second.get();
}

// Copies the two texts on screen into priceV and serviceV before overwriting them, so afterwards
// those members hold the previous totals and the texts hold the new ones.
void LvUpBuildingView::writeTotals(int id) {
    priceV = screens::textOf(priceText, sceneObject());
    serviceV = screens::textOf(serviceText, sceneObject());
    screens::setText(priceText, sceneObject(), Global::serializeNumber(Global::BuildingPrice(id)));
    // %g keeps six significant digits and drops trailing zeros: 2.50 prints as 2.5 and 1234567 as
    // 1.23457e+06.
    char speed[32];
    std::snprintf(speed, sizeof speed, "%g",
                  static_cast<double>(GameDataManager::instance().GetBuildingTotalService(id)));
    screens::setText(serviceText, sceneObject(), speed);
}

void LvUpBuildingView::OnMessage(const ui::GameEvent& e) {
    if (e.name == UiNames::Event::GoToLvUpBuilding) {
        const BaseCom* base = e.source ? e.source->getComponent<BaseCom>() : nullptr;
        const int id = base ? base->ConfigID : _id;
        // Opening the screen plays no change effect.
        writeTotals(id);
        // UpdateUI calls writeTotals again. The call above has already put this building's totals
        // on screen, so the second one saves as old the same strings it writes as new.
        UpdateUI(id);
    } else if (e.name == UiNames::Event::UpdateBuildingUI) {
        UpdateUI(_id);
    }
}

// Sets the time between waves, which stays until the other event arrives. With
// ShowPorpertyEFInterval at 0.5 and maxEFNum at 5, BuildKingLong gives 0.1 and BuildKingDanji goes
// back to 0.5.
void LvUpBuildingView::OnMessageKing(const ui::GameEvent& e) {
    const auto& effects = EffectsManager::instance();
    if (e.name == UiNames::Event::BuildKingLong) {
        waves_.interval = effects.ShowPorpertyEFInterval / static_cast<float>(effects.maxEFNum);
    } else if (e.name == UiNames::Event::BuildKingDanji) {
        waves_.interval = effects.ShowPorpertyEFInterval;
    }
}

void LvUpBuildingView::UpdateUI(int id) {
    _id = id;
    // The forced guide's finger leaves the ticket hall (24) and the security hall (29) by the close button.
    if (Global::isGuideRuning(true) && (id == 0 || id == 1))
        if (engine::SceneObject* close = sceneObject().findChild("panel/Header/Close"))
            GuideTargets::instance().setTarget(id == 0 ? 24 : 29, *close);
    const BuildData build = GameConfigManager::instance().GetBuildData(id);
    screens::setText(nameText, sceneObject(), build.name);
    screens::setText(childNameText, sceneObject(), build.childName);
    screens::setText(desText, sceneObject(), build.des);
    if (ui::Image* i = iconImage.get(sceneObject())) i->picture = "Sprites/BuildIcon/" + std::to_string(id) + "/0";
    writeTotals(id);

    const auto* record = GameDataManager::instance().GetBuildingDomainById(id);
    const int count = record ? static_cast<int>(record->childrenlevels.size()) : 0;
    engine::SceneObject* content = screens::objectOf(scrollContent, sceneObject());
    // Rows are keyed by machine index and the map is sorted, so surplus rows come off the end:
    // with five rows and a count of 3, indices 4 and 3 go and 0 to 2 stay for reuse.
    while (!items.empty() && items.rbegin()->first >= count) {
        if (LvUpBuildItem* row = items.rbegin()->second.get()) engine::destroy(&row->sceneObject());
        items.erase(std::prev(items.end()));
    }
    engine::SceneObject* rowTemplate = screens::objectOf(itemTemplate, sceneObject());
    for (int i = 0; i < count; ++i) {
        if (LvUpBuildItem* row = machineRow(i)) {
            row->Init(id, i);
            continue;
        }
        if (!rowTemplate || !content) {
            engine::Log::error("LvUpBuildingView: no machine row template or no list to put it in");
            break;
        }
        engine::SceneObject& copy = engine::instantiate(*rowTemplate, content);
        copy.setName("machine_" + std::to_string(i));
        copy.setActive(true);
        auto* row = copy.getComponent<LvUpBuildItem>();
        if (!row) {
            engine::Log::error("LvUpBuildingView: the machine row template has no LvUpBuildItem");
            // The copy is already a child of the list, so it has to be destroyed or an unmanaged
            // row would stay there.
            engine::destroy(&copy);
            // Leaves the row loop only; the build row and the waves below are still handled.
            break;
        }
        row->Init(id, i);
        items[i] = row;
    }
    if (count < Config::Building_Machine_Max) {
        if (!newBuildItem.get()) {
            if (engine::SceneObject* buildTemplate = screens::objectOf(buildNewTemplate, sceneObject());
                buildTemplate && content) {
                engine::SceneObject& copy = engine::instantiate(*buildTemplate, content);
                copy.setName("build_new");
                copy.setActive(true);
                newBuildItem = copy.getComponent<NewBuildItem>();
            }
        }
        if (NewBuildItem* build = newBuildItem.get()) build->Init(id);
    } else if (NewBuildItem* build = newBuildItem.get()) {
        engine::destroy(&build->sceneObject());
        // Cleared so that a building below the maximum, shown later, gets a fresh build row.
        newBuildItem = nullptr;
    }
    const auto iconAt = [this](const ui::ChildRef<ui::Image>& icon) {
        ui::Image* i = icon.get(sceneObject());
        return screens::centreOf(i ? &i->sceneObject() : nullptr);
    };
    // Runs after writeTotals: priceV and serviceV carry the old totals, and the new ones are read
    // back from the texts.
    waves_.play(1, iconAt(priceImage), priceV, screens::textOf(priceText, sceneObject()), true);
    waves_.play(2, iconAt(serviceImage), serviceV, screens::textOf(serviceText, sceneObject()), true);
}

void LvUpBuildingView::OnScrollViewStart() {
    if (ui::ScrollArea* s = scroll.get(sceneObject())) {
        s->scrollToTop();
        s->scrollingEnabled = true;
    }
}

void LvUpBuildingView::OnScrollViewStop() {
    if (ui::ScrollArea* s = scroll.get(sceneObject())) {
        s->scrollToTop();
        s->scrollingEnabled = false;
    }
    AnalyUtil::Parameters parameters;
    const auto* record = GameDataManager::instance().GetBuildingDomainById(_id);
    const int count = record ? static_cast<int>(record->childrenlevels.size()) : 0;
    // Keys count machines from 1. Levels {12, 5} send 12 under the key for machine 1, 5 under the
    // key for machine 2, and a total of 2. Without a record the count is 0 and record is not
    // dereferenced.
    for (int i = 0; i < count; ++i)
        parameters["第" + std::to_string(i + 1) + "个等级"] =
            std::to_string(record->childrenlevels[static_cast<std::size_t>(i)]);
    parameters["总共解锁个数"] = std::to_string(count);
    sendEvent(GetEventById(_id), parameters);
}

// Covers building ids 0 to 2; other ids give an empty name.
std::string LvUpBuildingView::GetEventById(int id) {
    switch (id) {
        case 0:
            return "售票大厅升级事件";
        case 1:
            return "安检大厅升级事件";
        case 2:
            return "检票大厅升级事件";
        default:
            return {};
    }
}

void LvUpBuildingView::sendEvent(std::string_view eventName, const AnalyUtil::Parameters& parameters) {
    AnalyUtil::sendNativeEvent(eventName, parameters);
}

}  // namespace PassengerOrvellan
