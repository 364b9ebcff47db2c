// One upgrade item of the park page: the button that raises one of the
// park's tracks (0 parking places, 1 cars per minute, 2 passengers per
// minute), its cost on the label, and the maximum label once the track is at
// its cap (10 places, 20 for each flow). No long press here.
#pragma once

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Button.h"

namespace PassengerOrvellan {

class ParkLvUpItem : public engine::Cloneable<ParkLvUpItem> {
public:
    ui::ChildRef<ui::Button> button;
    screens::ObjectRef MaxLvText;

    void OnShow(int idx);
    void OnHide();
    void UpdateUI();
    void OnClick();
    static int Cap(int idx);

    int idx() const { return _idx; }
    int level() const { return _level; }
    const BigInteger& cost() const { return _cost; }

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "ParkLvUpItem"; }

private:
    ui::View* view() const;

    BigInteger _cost;
    int _idx = 0;
    int _level = 0;
    ui::Button* _bound = nullptr;
    ui::Connection _clickId = 0;
};

}  // namespace PassengerOrvellan
