// The popup of a facility's stages, opened by the info button of its page on
// the facility upgrade screen: one row per stage with the level 1 at which it
// begins, its picture and its bonus to the price ("+50%").
//
// The rows are copies of a template, kept between openings: opening the
// popup for a facility with fewer stages than the last one destroys the rows
// beyond them.
#pragma once

#include <vector>

#include "content/UiNames.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class Popup_Info : public engine::Cloneable<Popup_Info> {
public:
    static constexpr std::string_view kPopupName = UiNames::Popup::Info;

    ui::ChildRef<ui::Text> TitleText;
    screens::ObjectRef Container;
    // Children "title", "Icon_bg/Icon" and "add/add_text".
    screens::ObjectRef Info_item_template;

    void Init(int facilityId);

    int facilityId() const { return facilityId_; }
    std::size_t rowCount() const { return _containerList.size(); }
    std::string_view typeName() const override { return "Popup_Info"; }

private:
    std::vector<engine::ObjectRef> _containerList;
    int facilityId_ = -1;
};

}  // namespace PassengerOrvellan
