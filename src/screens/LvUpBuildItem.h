// One machine row of the building screen: the machine's number, level,
// picture, service speed, its queue against its capacity, and the button
// that raises it (cost on the label; the maximum label at level 100).
// Holding the button repeats the upgrade ever faster toward one every
// 0.05 s; the station hears "LvUpBuilding_" + id once, after release.
#pragma once

#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ProgressIndicator.h"

namespace PassengerOrvellan {

class LvUpBuildItem : public engine::Cloneable<LvUpBuildItem> {
public:
    ui::ChildRef<ui::Text> lvText;
    ui::ChildRef<ui::Text> idText;
    ui::ChildRef<ui::Image> iconImage;
    ui::ChildRef<ui::Text> titleText;
    ui::ChildRef<ui::Text> desText;
    ui::ChildRef<ui::Button> lvUpBtn;
    ui::ChildRef<ui::Text> serviceText;
    ui::ChildRef<ui::ProgressIndicator> rankPro;
    screens::ObjectRef MaxLvText;

    void Init(int parentId, int idx);
    void updateUI();
    void LvUp();
    void OnClick();
    void OnPointerDown() { _isButtonDown = true; }
    void OnPointerUp();

    // The picture of a machine of that level ("Sprites/BuildIcon/<id>/<skin>").
    static std::string Picture(int buildingId, int level);

    int parentId() const { return _parentId; }
    int idx() const { return _idx; }
    int level() const { return _level; }
    const BigInteger& cost() const { return _lvUpCost; }
    bool isButtonDown() const { return _isButtonDown; }

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "LvUpBuildItem"; }

private:
    int queueNow() const;
    void endLongPress();

    int _parentId = 0;
    int _idx = 0;
    int _level = 0;
    BigInteger _lvUpCost;
    int _queueNum = 0;
    bool _isButtonDown = false;
    float _timer = 0.0f;
    float _flagTime = 0.5f;
    bool _isUpdateGO = false;
    std::string _eventName;
    ui::Button* _bound = nullptr;
    ui::Connection _clickId = 0, _downId = 0, _upId = 0;
};

}  // namespace PassengerOrvellan
