// The property tab of the management screen: the station's totals (earnings,
// arriving passengers and seats, all per minute, and the agents queuing at
// every counter now, kept live while the tab shows) and one summary row per
// unlocked facility. The park earns nothing and has no row. Rows are made as
// facilities are found unlocked and kept.
#pragma once

#include <map>

#include "engine/Component.h"
#include "screens/FacilityInfoItem.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class PropertyView : public engine::Cloneable<PropertyView> {
public:
    ui::ChildRef<ui::Text> earnText, passengerText, capacityText, queueText;
    screens::ObjectRef scrollViewContent, itemTemplate;

    // Every agent waiting at a facility's or a hall's counters now.
    static int QueuedNow();

    void OnShow() { UpdateUI(); }
    void UpdateUI();

    // The row of a facility, or null.
    FacilityInfoItem* row(int facilityId) const;
    std::size_t rowCount() const { return goDic.size(); }

    void start() override;
    void update() override;
    std::string_view typeName() const override { return "PropertyView"; }

private:
    std::map<int, FacilityInfoItem*> goDic;
};

}  // namespace PassengerOrvellan
