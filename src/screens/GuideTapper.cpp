#include "screens/GuideTapper.h"

#include "content/UiNames.h"
#include "economy/Global.h"
#include "screens/GuideView.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace PassengerOrvellan {

namespace {

constexpr float kReadingSeconds = 3.0f;  // a dialog is read this long before it is tapped away

void tapAt(ui::UserInterface& ui, ui::Vec2 at) {
    ui.pointerDown(-1, at);
    ui.pointerUp(-1, at);
}

}  // namespace

GuideView* ShownGuideView() {
    ui::UserInterface* ui = ui::UserInterface::instance();
    ui::View* view = ui ? ui->views().find(UiNames::View::GuideCategory, UiNames::View::GuideView) : nullptr;
    if (!view || !view->isVisible()) return nullptr;
    const engine::SceneObject* holder = view->sceneObject().parent();  // the guide runs on the view's parent
    return holder ? holder->getComponent<GuideView>() : nullptr;
}

bool TapGuideOnScreens() {
    GuideView* guide = ShownGuideView();
    // The forced steps hold the player even before their view comes up.
    if (!guide || guide->curId() < 0) return Global::isGuideRuning(true);
    ui::UserInterface& ui = ui::UserInterface::get();
    ui.layout();
    const ui::Vec2 screen = ui.screenSize();
    switch (GuideView::KindOf(guide->curId())) {
        case GuideStepKind::Dialog:
            if (guide->secondsOnStep() >= kReadingSeconds) tapAt(ui, screen * 0.5f);
            break;
        case GuideStepKind::Finger:
            if (guide->delayLeft() <= 0.0f && guide->fingerArrived() && guide->fingerShown())
                tapAt(ui, guide->fingerPosition());
            break;
        case GuideStepKind::Marker:
            if (guide->delayLeft() <= 0.0f) tapAt(ui, screen * 0.5f);
            break;
        case GuideStepKind::Waiting:
            break;
    }
    return true;
}

}  // namespace PassengerOrvellan
