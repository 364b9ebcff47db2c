// The facility list of the management screen: one NewFacilityItem row per
// facility of the configuration, the park included, made from the row
// template on the list's first frame. Showing the list scrolls it to the top
// and lets it scroll; hiding it scrolls to the top and stops it.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "screens/NewFacilityItem.h"
#include "screens/ScreenParts.h"
#include "ui/ScrollArea.h"

namespace PassengerOrvellan {

class FacilityView : public engine::Cloneable<FacilityView> {
public:
    screens::ObjectRef itemTemplate;
    ui::ChildRef<ui::ScrollArea> scroll;
    screens::ObjectRef scrollContent;

    void OnShow();
    void OnScrollViewStart();
    void OnScrollViewStop();

    const std::vector<NewFacilityItem*>& rows() const { return rows_; }
    NewFacilityItem* row(int facilityId) const;

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "FacilityView"; }

private:
    void makeRows();

    std::vector<NewFacilityItem*> rows_;
    bool made_ = false;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0, hideId_ = 0;
};

}  // namespace PassengerOrvellan
