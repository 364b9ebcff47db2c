// The facility upgrade screen: a pager with one page per unlocked facility
// (the park has its own screen). Pages are made from the template the first
// time their facility is found unlocked and kept from then on; "GoTo
// LvUpFacility" opens the page of the facility that sent it (the first page
// when the source has no page).
#pragma once

#include <map>
#include <vector>

#include "engine/Component.h"
#include "screens/LvUpFacilityChildView.h"
#include "screens/ScreenParts.h"
#include "ui/Button.h"
#include "ui/GameEvents.h"

namespace PassengerOrvellan {

class LvUpFacilityView : public engine::Cloneable<LvUpFacilityView> {
public:
    screens::ObjectRef childViewTemplate;
    // The page arrows (optional).
    ui::ChildRef<ui::Button> nextButton;
    ui::ChildRef<ui::Button> preButton;

    void UpdateData();
    void OnMessage(const ui::GameEvent& e);
    void ShowPageById(int index);
    void nextPage();
    void prePage();

    int currentIndex() const { return _Idx; }
    const std::vector<int>& facilityIds() const { return _facilityIds; }
    LvUpFacilityChildView* page(int facilityId) const;
    LvUpFacilityChildView* currentPage() const;

    void onCreate() override;
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "LvUpFacilityView"; }

private:
    void turnPage(int direction);
    LvUpFacilityChildView* pageAt(int index) const;
    void ensureStarted();

    bool started_ = false;

    int _Idx = 0;
    std::vector<int> _facilityIds;
    std::map<int, LvUpFacilityChildView*> _facilityChildrenDic;
    screens::Listening listener_;
    ui::Button* next_ = nullptr;
    ui::Button* pre_ = nullptr;
    ui::Connection nextId_ = 0, preId_ = 0;
};

}  // namespace PassengerOrvellan
