// One page of the facility upgrade screen: the facility's stage (name,
// picture, description, the bonus of the next stage), the level bar through
// the stage with its sparkle, the four values (price per customer, seats,
// queue, service interval) and the three upgrade items.
//
// The page rebuilds its texts only on a visible frame on which one of the
// facility's levels changed; a value whose text changed gets a wave on its
// icon, throttled (faster while an upgrade button is held). Hiding the page
// reports the levels it showed to analytics.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "screens/FacilityLvUpItem.h"
#include "screens/PropertyWaves.h"
#include "screens/ScreenParts.h"
#include "services/AnalyUtil.h"
#include "ui/Button.h"
#include "ui/GameEvents.h"
#include "ui/Image.h"
#include "ui/ProgressIndicator.h"
#include "ui/View.h"

namespace PassengerOrvellan {

class LvUpFacilityChildView : public engine::Cloneable<LvUpFacilityChildView> {
public:
    screens::ObjectRef closeBtn;
    ui::ChildRef<ui::Text> titleText;
    ui::ChildRef<ui::Image> iconImage;
    ui::ChildRef<ui::Text> nameText;
    ui::ChildRef<ui::Text> desText;
    ui::ChildRef<ui::Text> addText;
    ui::ChildRef<ui::ProgressIndicator> lvPro;
    ui::ChildRef<ui::Text> minLvText;
    ui::ChildRef<ui::Text> maxLvText;
    // Price, seats, queue, interval; each with children "title", "num" and "Image".
    screens::ObjectRef valueGo1, valueGo2, valueGo3, valueGo4;
    screens::ObjectRef particle;
    std::vector<ui::ChildRef<FacilityLvUpItem>> lvUpItems;
    // The page's info button: the facility's stages in the popup "Popup_Info".
    ui::ChildRef<ui::Button> infoButton;

    // A page turn: the page leaving slides away towards the side it is left
    // for (`direction` 1 forward, -1 back) over the turn's delay, and the page
    // coming in slides in from the other side once that delay is over; 0 puts
    // back the page's own animations (as the screen opens and closes).
    static constexpr float kTurnSeconds = 0.4f;
    void SetTurn(int direction);

    void Init(int id);
    void OnShow(float delayTime);
    void OnHide();
    void ShowItems(float delayTime);
    void HideItems();
    void ShowInfoPop();
    static std::string GetEventById(int id);
    static void sendEvent(std::string_view eventName, const AnalyUtil::Parameters& parameters);
    void OnMessageKing(const ui::GameEvent& e);

    int id() const { return _id; }
    bool particlePlaying() const { return particlePlaying_; }
    const PropertyWaves& waves() const { return waves_; }
    FacilityLvUpItem* item(int idx) const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;
    void update() override;
    std::string_view typeName() const override { return "LvUpFacilityChildView"; }

private:
    struct Row {
        ui::Text* title = nullptr;
        ui::Text* num = nullptr;
        ui::Image* image = nullptr;
        engine::SceneObject* object = nullptr;
    };
    Row row(int i) const;
    // The value rows shown, in order, into the grid's cells: no hole where a row is hidden.
    void reflowValues();
    void writeValues();
    void refresh();
    ui::View* view() const;

    int _id = 0;
    bool _data = false;  // the facility's record was found at Init (it is read afresh each frame)
    int _unUpdateLv1 = 0, _unUpdateLv2 = 0, _unUpdateLv3 = 0;
    float _particleTimer = 0.0f;
    bool _isFirstUpdate = true;
    std::array<std::string, 4> oldValues_;  // priceV, seatV, queueV, intervalV
    PropertyWaves waves_;
    bool particlePlaying_ = false;
    bool particleLooping_ = false;
    float particleCycle_ = 0.0f;
    std::string perMinute_;
    screens::Listening kingListener_;
    ui::Button* infoBound_ = nullptr;
    ui::Connection infoClickId_ = 0;
    bool restKept_ = false;
    bool cellsKept_ = false;
    std::array<std::pair<ui::Vec2, ui::Vec2>, 4> cells_{};  // the value grid's cells (wide, tall window), from the file
    ui::ViewAnimation restShow_, restHide_;                 // the page's own, from its file
};

}  // namespace PassengerOrvellan
