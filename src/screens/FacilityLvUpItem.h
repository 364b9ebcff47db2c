// One upgrade item of a facility page: the button that raises one of the
// facility's three level tracks (idx 0 price and stage, 1 seats and queue,
// 2 service interval), its cost on the label, and the end-of-track label.
//
// Holding the button repeats the upgrade: the first repeat comes 0.5 s after
// the press, each next one closes half the gap to longClickInterval. A burst
// of upgrades is announced to the station ("LvUpFacility_" + id) once, on the
// first frame the button is no longer held.
#pragma once

#include <string>

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace PassengerOrvellan {

class FacilityLvUpItem : public engine::Cloneable<FacilityLvUpItem> {
public:
    ui::ChildRef<ui::Image> iconImage;   // shown for transport facilities
    ui::ChildRef<ui::Image> iconImage2;  // shown for shops
    ui::ChildRef<ui::Text> titleText;
    ui::ChildRef<ui::Text> desText;
    ui::ChildRef<ui::Button> button;
    screens::ObjectRef MaxLvText;
    float longClickInterval = 0.01f;

    void Init(int id, int index);
    void OnShow(float delayTime);
    void OnHide();
    void OnClick();
    void OnPointerDown() { _isButtonDown = true; }
    void OnPointerUp();
    void LvUp();
    void ButtonLongClick();

    int id() const { return _id; }
    int idx() const { return _idx; }
    int level() const { return _level; }
    const BigInteger& cost() const { return _cost; }
    bool isButtonDown() const { return _isButtonDown; }
    float flagTime() const { return _flagTime; }

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "FacilityLvUpItem"; }

private:
    BigInteger trackCost() const;
    bool trackOpen() const;
    void endLongPress();
    ui::View* view() const;

    BigInteger _cost;
    int _id = 0;
    int _idx = 0;
    int _level = 0;
    bool _isButtonDown = false;
    float _timer = 0.0f;
    float _flagTime = 0.5f;
    bool _isUpdateGO = false;
    std::string _eventName;  // "LvUpFacility_" + id, made once
    ui::Button* _bound = nullptr;
    ui::Connection _clickId = 0, _downId = 0, _upId = 0;
};

}  // namespace PassengerOrvellan
