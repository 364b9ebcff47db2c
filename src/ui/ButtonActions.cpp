/*
 * Runs a list of actions on each click of the button on the same object: start() connects run() to
 * the click signal, and onDestroy() disconnects it.
 */
#include "ui/ButtonActions.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "ui/Button.h"
#include "ui/PopupQueue.h"
#include "ui/UserInterface.h"

namespace ui {

void ButtonActions::start() {
    auto* b = sceneObject().getComponent<Button>();
    if (!b) {
        engine::Log::error("UI: the actions on \"" + sceneObject().name() + "\" have no button");
        // button_ stays empty here, so onDestroy() has nothing to disconnect.
        return;
    }
    button_ = b;
    connection_ = b->onClick.add([this] { run(); });
}

void ButtonActions::onDestroy() {
    // The listener holds this, so it must not outlive the component; the reference is checked
    // because the button may be gone first.
    if (Button* b = button_.get()) b->onClick.remove(connection_);
}

void ButtonActions::run() {
    auto& ui = UserInterface::get();
    for (const auto& a : actions) {
        switch (a.kind) {
            case ButtonAction::Kind::SendEvent:
                ui.events().send(a.name, &sceneObject());
                break;
            case ButtonAction::Kind::ShowPopup:
                PopupQueue::canvas(kPopupCanvas).Show(a.name);
                break;
            case ButtonAction::Kind::ClosePopup:
                PopupQueue::canvas(kPopupCanvas).Close(a.name);
                break;
            case ButtonAction::Kind::GoTo:
                ui.graph(a.graph).goTo(a.name);
                break;
            case ButtonAction::Kind::Back:
                ui.graph(a.graph).back();
                break;
        }
    }
}

}  // namespace ui
