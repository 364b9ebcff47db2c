// The legendary screen: one LegendaryItem per legendary upgrade the player
// may buy, in table order. An upgrade with no mark, or one marked 100 or more
// (the vending machine, the courier car), is always listed; one marked with a
// facility id is listed once that facility is unlocked (it joins the list the
// next time the screen opens); one marked "-1" never is. A mark that is no
// number is a content fault: logged once, the upgrade not listed. Rows are
// never removed.
#pragma once

#include <vector>

#include "content/GameConfig.h"
#include "engine/Component.h"
#include "screens/LegendaryItem.h"
#include "screens/ScreenParts.h"
#include "ui/ScrollArea.h"

namespace PassengerOrvellan {

class LegendaryView : public engine::Cloneable<LegendaryView> {
public:
    screens::ObjectRef itemTemplate;
    ui::ChildRef<ui::ScrollArea> scroll;
    screens::ObjectRef scrollContent;

    // Whether the upgrade belongs on the screen now.
    static bool Listed(const LegendaryData& data);

    void sendEvent();
    void OnScrollViewStart();
    void OnScrollViewStop();

    const std::vector<int>& ids() const { return _IdList; }
    LegendaryItem* item(int id) const;

    void onCreate() override;
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "LegendaryView"; }

private:
    void addEligible();

    std::vector<int> _IdList;
    std::vector<LegendaryItem*> items_;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0, hideId_ = 0;
};

}  // namespace PassengerOrvellan
