// The first scene's loading screen: the logo for the device, the version, and
// a bar that climbs one percent a frame, never past what the station scene's
// load allows, and holds at 90 % until the load is through; then the station
// scene ("GameScene") replaces the first scene and the second loading screen
// (LoadDoneView) finishes the bar. A station scene that is missing or damaged
// stops the start with an error naming it (engine::SceneError), never a bar
// left standing at 90.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "screens/ScreenParts.h"

namespace engine {
class Engine;
}

namespace PassengerOrvellan {

class LoadView : public engine::Cloneable<LoadView> {
public:
    ui::ChildRef<ui::View> View;
    ui::ChildRef<ui::ProgressIndicator> progressor;
    ui::ChildRef<ui::Text> versionText;
    ui::ChildRef<ui::Image> logo;  // the device's logo (StartupLook)

    int number = 0;  // percent shown
    int num = 0;     // percent the load allows

    // Opens the first scene with this screen over it. Without a loading screen
    // (content without its interface files) the station scene is loaded at
    // once and loading counts as done, logged.
    static void OpenFirstScene(engine::Engine& engine);
    // Opens the station scene at once and counts loading as done: for runs
    // that measure the station from its first frame (the headless runner, tests).
    static void OpenStationAtOnce(engine::Engine& engine);

    bool loading() const { return _started && !_activated; }
    void update() override;
    std::string_view typeName() const override { return "LoadView"; }

private:
    void begin();
    void activate();

    bool _started = false;
    bool _activated = false;
    float _progress = 0.0f;  // the station scene's load, 0 to 0.9 before it may activate
    std::vector<engine::ObjectRef> _firstScene;
    friend class LoadDoneView;
};

}  // namespace PassengerOrvellan
