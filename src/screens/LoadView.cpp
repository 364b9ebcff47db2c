/*
 * Takes the game from its start to the station scene behind a loading bar. OpenFirstScene finds
 * the screen, loads the first scene and calls begin, which checks that the station's file can be
 * read. update then counts the bar up and at 90 calls activate, which swaps the scenes and hands
 * over to LoadDoneView. _started and _activated bound this span, and update does nothing outside
 * it. Where no screen can take over, isLoadDone is set directly so that the game does not wait.
 */
#include "screens/LoadView.h"

#include "content/UiNames.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneError.h"
#include "engine/SceneLoader.h"
#include "flow/GameManager.h"
#include "screens/LoadDoneView.h"
#include "station/StationScene.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace PassengerOrvellan {

namespace {

constexpr std::string_view kFirstScene = "FirstScene";
constexpr int kHeldAt = 90;

// The screen's component sits on the parent of its view, so the search goes from the named view up
// one object. A gap on the way gives null.
template <class C>
C* screenOf(std::string_view viewName) {
    ui::UserInterface* ui = ui::UserInterface::instance();
    ui::View* view = ui ? ui->views().find(UiNames::View::LoadingCategory, viewName) : nullptr;
    engine::SceneObject* holder = view ? view->sceneObject().parent() : nullptr;
    return holder ? holder->getComponent<C>() : nullptr;
}

}  // namespace

void LoadView::OpenFirstScene(engine::Engine& engine) {
    LoadView* screen = screenOf<LoadView>(UiNames::View::LoadView);
    if (!screen) {
        engine::Log::info("LoadView: no loading screen; the station opens at once");
        loadStationScene(engine);
        if (GameManager* game = GameManager::instance()) game->isLoadDone = true;
        return;
    }
    screen->_firstScene.clear();
    // Kept so that activate can remove exactly these roots.
    for (engine::SceneObject* root : engine.scenes().load(kFirstScene)) screen->_firstScene.emplace_back(root);
    screen->begin();
}

void LoadView::OpenStationAtOnce(engine::Engine& engine) {
    loadStationScene(engine);
    if (GameManager* game = GameManager::instance()) game->isLoadDone = true;
}

void LoadView::begin() {
    _started = true;
    _activated = false;
    number = num = 0;
    _progress = 0.0f;
    if (ui::View* v = View.get(sceneObject()); v && v->isHidden()) v->showInstantly();
    ShowStartupLook(logo, versionText, sceneObject());
    screens::setProgress(progressor, sceneObject(), 1.0f, 0.0f);
    // The station scene is read at once; a missing one is said now, by its name.
    if (!engine::Resources::loadText("scenes/" + std::string(kStationScene) + ".json")) {
        // Taken back before the throw, so that update does not count on and try to open the
        // missing scene.
        _started = false;
        throw engine::SceneError(std::string(kStationScene), "",
                                 "the station scene \"" + std::string(kStationScene) + "\" is missing from the assets");
    }
    _progress = 0.9f;
}

void LoadView::update() {
    if (!loading()) return;
    if (_progress < 0.9f) {
        num = static_cast<int>(_progress * 100.0f);
        if (number < num) ++number;
    } else {
        num = kHeldAt;
        // One step per update: from 0 it takes 90 updates to reach 90, and the last of them also
        // activates.
        if (number < kHeldAt) ++number;
    }
    screens::setProgress(progressor, sceneObject(), 1.0f, static_cast<float>(number) / 100.0f);
    if (number >= kHeldAt) activate();
}

void LoadView::activate() {
    // Set before the swap, so that update cannot enter it a second time.
    _activated = true;
    // The station scene replaces the first one.
    for (engine::ObjectRef& o : _firstScene) engine::destroy(o.get());
    _firstScene.clear();
    loadStationScene(engine::Engine::current());
    if (ui::View* v = View.get(sceneObject())) v->hideInstantly();
    if (LoadDoneView* done = screenOf<LoadDoneView>(UiNames::View::LoadDoneView)) {
        done->Begin();
    } else if (GameManager* game = GameManager::instance()) {
        engine::Log::error("LoadView: the station's loading screen is missing; loading counts as done");
        game->isLoadDone = true;
    }
}

}  // namespace PassengerOrvellan
