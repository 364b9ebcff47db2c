// The summary row of one facility (the property screen lists one per
// facility): level, price per customer, earnings and customers per minute,
// with the best mark on the facility that earns most of those unlocked and
// the lowest mark on the one that earns least.
#pragma once

#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Image.h"

namespace PassengerOrvellan {

class FacilityInfoItem : public engine::Cloneable<FacilityInfoItem> {
public:
    ui::ChildRef<ui::Text> levelText;
    ui::ChildRef<ui::Image> iconImage;
    ui::ChildRef<ui::Text> nameText;
    ui::ChildRef<ui::Text> priceText;
    ui::ChildRef<ui::Text> earnText;
    ui::ChildRef<ui::Text> seatPerMText;
    screens::ObjectRef lowestGO;
    screens::ObjectRef bestGO;

    void Init(int id) {
        _id = id;
        updateUI();
    }
    void OnShow() { updateUI(); }
    void updateUI();

    int id() const { return _id; }
    std::string_view typeName() const override { return "FacilityInfoItem"; }

private:
    int _id = 0;
};

}  // namespace PassengerOrvellan
