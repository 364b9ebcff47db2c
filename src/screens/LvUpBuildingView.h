// The building upgrade screen: one building (ticket hall 0, security check
// 1, ticket check 2) with its price per customer and total service speed,
// one LvUpBuildItem row per machine built and, while machines remain to be
// built, the NewBuildItem row. It refreshes on events only: "GoTo
// LvUpBuilding" (from a building, whose id it takes) and "Update Building UI"
// (after a purchase). Rows are kept across openings and re-initialised for
// whichever building is shown. Closing reports the machines' levels.
#pragma once

#include <map>

#include "engine/Component.h"
#include "screens/LvUpBuildItem.h"
#include "screens/NewBuildItem.h"
#include "screens/PropertyWaves.h"
#include "screens/ScreenParts.h"
#include "services/AnalyUtil.h"
#include "ui/GameEvents.h"
#include "ui/Image.h"
#include "ui/ScrollArea.h"

namespace PassengerOrvellan {

class LvUpBuildingView : public engine::Cloneable<LvUpBuildingView> {
public:
    ui::ChildRef<ui::Text> nameText;
    ui::ChildRef<ui::Text> childNameText;
    ui::ChildRef<ui::Text> desText;
    ui::ChildRef<ui::Text> priceText;
    ui::ChildRef<ui::Text> serviceText;
    ui::ChildRef<ui::Image> iconImage;
    ui::ChildRef<ui::ScrollArea> scroll;
    screens::ObjectRef scrollContent;
    screens::ObjectRef itemTemplate;
    screens::ObjectRef buildNewTemplate;
    ui::ChildRef<ui::Image> priceImage;
    ui::ChildRef<ui::Image> serviceImage;

    void OnMessage(const ui::GameEvent& e);
    void OnMessageKing(const ui::GameEvent& e);
    void UpdateUI(int id);
    void OnScrollViewStart();
    void OnScrollViewStop();
    static std::string GetEventById(int id);
    static void sendEvent(std::string_view eventName, const AnalyUtil::Parameters& parameters);

    int buildingId() const { return _id; }
    LvUpBuildItem* machineRow(int idx) const;
    std::size_t machineRows() const { return items.size(); }
    NewBuildItem* buildRow() const { return newBuildItem.get(); }
    const PropertyWaves& waves() const { return waves_; }

    void onCreate() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "LvUpBuildingView"; }

private:
    void writeTotals(int id);

    int _id = 0;
    std::map<int, engine::ComponentRef<LvUpBuildItem>> items;
    engine::ComponentRef<NewBuildItem> newBuildItem;
    std::string priceV, serviceV;
    PropertyWaves waves_;
    screens::Listening listener_;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0, hideId_ = 0;
};

}  // namespace PassengerOrvellan
