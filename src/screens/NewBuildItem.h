// The build row of the building screen: the next machine's number, the
// building's picture, and the button that buys the machine (price on the
// label). Machine prices stand by the number of machines built: 10000 for
// the second, then 150000, 3000000, 60000000 and 150000000 for the sixth.
// The row removes itself once the building has all its machines.
#pragma once

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace PassengerOrvellan {

class NewBuildItem : public engine::Cloneable<NewBuildItem> {
public:
    ui::ChildRef<ui::Text> idText;
    ui::ChildRef<ui::Image> iconImage;
    ui::ChildRef<ui::Text> titleText;
    ui::ChildRef<ui::Text> desText;
    ui::ChildRef<ui::Button> buildBtn;

    void Init(int parentId);
    void updateUI();
    BigInteger GetBuildCost() const;
    void OnBuildBtnClick();

    int parentId() const { return _parentId; }
    const BigInteger& cost() const { return _lvUpCost; }

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "NewBuildItem"; }

private:
    int machines() const;

    int _parentId = 0;
    BigInteger _lvUpCost;
    ui::Button* _bound = nullptr;
    ui::Connection _clickId = 0;
};

}  // namespace PassengerOrvellan
