/*
 * Fills the last stretch of the loading bar by game time once Begin has armed update, then sets
 * the game manager's isLoadDone and hides the view.
 */
#include "screens/LoadDoneView.h"

#include <algorithm>
#include <cmath>

#include "engine/Device.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "screens/StartupLook.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace PassengerOrvellan {

void ShowStartupLook(const ui::ChildRef<ui::Image>& logo, const ui::ChildRef<ui::Text>& versionText,
                     const engine::SceneObject& owner) {
    const StartupLook look = ApplyStartupLook();
    if (ui::Image* image = logo.get(owner)) image->picture = look.logo;
    screens::setText(versionText, owner, "v" + engine::Device::profile().version);
}

void LoadDoneView::Begin() {
    _running = true;
    number = 90.0f;
    if (ui::View* v = View.get(sceneObject()); v && v->isHidden()) v->showInstantly();
    // A fiftieth of the screen's height, in whole pixels: a height of 1920 gives 38.
    ui::UserInterface::get().dragThreshold = std::floor(static_cast<float>(engine::Screen::height()) / 50.0f);
    ShowStartupLook(logo, versionText, sceneObject());
    screens::setProgress(progressor, sceneObject(), 1.0f, 0.9f);
}

void LoadDoneView::update() {
    if (!_running) return;
    // A frame of 0.1 s adds 2; the cap keeps a long frame from overshooting the full bar.
    number = std::min(100.0f, number + engine::Time::deltaTime() * kPercentPerSecond);
    screens::setProgress(progressor, sceneObject(), 1.0f, number / 100.0f);
    if (number < 100.0f) return;
    // Cleared first, so that the finish below happens once for each Begin.
    _running = false;
    if (GameManager* game = GameManager::instance()) game->isLoadDone = true;
    if (ui::View* v = View.get(sceneObject())) v->hide();
}

}  // namespace PassengerOrvellan
