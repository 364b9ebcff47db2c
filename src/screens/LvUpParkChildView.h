// The park page: parking places, cars and passengers arriving per minute,
// the cars parked now, and the three ParkLvUpItems. Values are recomputed
// only when one of the park's levels changed (with a wave on the icon of each
// value that changed); the parked count is rewritten every visible frame.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "screens/ParkLvUpItem.h"
#include "screens/PropertyWaves.h"
#include "screens/ScreenParts.h"
#include "ui/Image.h"

namespace PassengerOrvellan {

class LvUpParkChildView : public engine::Cloneable<LvUpParkChildView> {
public:
    ui::ChildRef<ui::Text> parkCountText;
    ui::ChildRef<ui::Text> parkedText;
    ui::ChildRef<ui::Text> carCountText;
    ui::ChildRef<ui::Text> personCountlText;
    std::vector<ui::ChildRef<ParkLvUpItem>> lvUpItems;  // the three tracks
    ui::ChildRef<ui::Image> imgTingCheWei;
    ui::ChildRef<ui::Image> imgYiZhanYong;
    ui::ChildRef<ui::Image> imgCheLinagRuKou;
    ui::ChildRef<ui::Image> imgRenLiuLiang;

    void OnShow();
    void OnHide();
    void ShowItems();
    void HideItems();
    void UpdateUI();

    ParkLvUpItem* item(int idx) const {
        return idx >= 0 && idx < static_cast<int>(lvUpItems.size())
                   ? lvUpItems[static_cast<std::size_t>(idx)].get(sceneObject())
                   : nullptr;
    }
    const PropertyWaves& waves() const { return waves_; }

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "LvUpParkChildView"; }

private:
    ui::View* view() const;

    int _unUpdateLv1 = 0, _unUpdateLv2 = 0, _unUpdateLv3 = 0;
    std::string parkCountV, carCountV, personCountV, parkedV;
    std::string perMinute_;
    int parkedShown_ = -1;
    PropertyWaves waves_;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0, hideId_ = 0;
};

}  // namespace PassengerOrvellan
