// One row of the facility list: a facility's icon, name and description,
// and either its buy button (price on the label), the owned mark, or the
// label saying the facility before it must be bought first. Facilities are
// bought one after another in the configuration's order; the park is always
// owned.
#pragma once

#include <string>

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace PassengerOrvellan {

class NewFacilityItem : public engine::Cloneable<NewFacilityItem> {
public:
    ui::ChildRef<ui::Image> iconImage;
    ui::ChildRef<ui::Text> titleText;
    ui::ChildRef<ui::Text> desText;
    ui::ChildRef<ui::Button> button;
    screens::ObjectRef checkedImg;
    screens::ObjectRef unclockLabel;

    // False when the cost is not a decimal amount (the row then sells nothing).
    bool Init(int id, std::string_view title, std::string_view des, std::string_view cost);
    void OnShow();
    // The guide's second phase points at facility 2's buy button (step 103).
    void registerGuide();
    void OnClick();

    int id() const { return _id; }
    const BigInteger& cost() const { return _cost; }

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "NewFacilityItem"; }

private:
    void showState();

    int _id = 0;
    BigInteger _cost;
    ui::Button* _bound = nullptr;
    ui::Connection _clickId = 0;
};

}  // namespace PassengerOrvellan
