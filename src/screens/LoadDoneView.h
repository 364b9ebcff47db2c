// The station scene's loading screen: the bar goes on from 90 % to 100 % in
// half a second of game time, then loading is done (the game manager's
// isLoadDone, which lets the offline check and the tutorial start) and the
// screen goes away.
#pragma once

#include "engine/Component.h"
#include "screens/ScreenParts.h"

namespace PassengerOrvellan {

class LoadDoneView : public engine::Cloneable<LoadDoneView> {
public:
    static constexpr float kPercentPerSecond = 20.0f;

    ui::ChildRef<ui::View> View;
    ui::ChildRef<ui::ProgressIndicator> progressor;
    ui::ChildRef<ui::Text> versionText;
    ui::ChildRef<ui::Image> logo;

    float number = 90.0f;

    // Shows the screen at 90 %.
    void Begin();
    bool running() const { return _running; }
    void update() override;
    std::string_view typeName() const override { return "LoadDoneView"; }

private:
    bool _running = false;
};

// Both screens' logo and version, for the device.
void ShowStartupLook(const ui::ChildRef<ui::Image>& logo, const ui::ChildRef<ui::Text>& versionText,
                     const engine::SceneObject& owner);

}  // namespace PassengerOrvellan
