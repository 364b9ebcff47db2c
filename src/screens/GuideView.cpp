/*
 * Plays the tutorial step by step and keeps two positions in agreement: the saved step in the
 * game's record and _curId, the step on screen. begin waits for the station and picks the step to
 * resume from. After that update runs the timers, the finger and the dialog's place, while OnClick
 * turns taps into button presses, screen events or the next step. Both lead to UpdateUI, which
 * settles which position is ahead and fills in the view. Negative steps are states: -2 is finished
 * for good, and -1 is a pause between phases.
 */
#include "screens/GuideView.h"

#include <algorithm>
#include <cmath>

#include "content/GameConfigManager.h"
#include "content/UiNames.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/GuideTargets.h"
#include "progress/GameDataManager.h"
#include "station/GuideManager.h"
#include "ui/NavigationGraph.h"

namespace PassengerOrvellan {

namespace {

// Returned by reference, so assigning to the result changes the game's record itself.
int& record() { return GameDataManager::instance().Domain().guideStepId; }

bool inList(std::initializer_list<int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

ui::NavigationGraph* graph() { return ui::UserInterface::get().findGraph(UiNames::Graph::Transport); }

// The screen a marker step opens when the player taps.
std::string_view markerEvent(int stepId) {
    // Each step that KindOf calls a Marker needs an event here, because OnClick sends the result
    // without testing it for empty.
    switch (stepId) {
        case 11:
            return UiNames::Event::GoToLvUpFacility;
        case 16:
            return UiNames::Event::GoToPark;
        case 22:
        case 27:
            return UiNames::Event::GoToLvUpBuilding;
        case 102:
            return UiNames::Event::GoToFacility;
        default:
            return {};
    }
}

ui::RectTransform* rectOf(const engine::SceneObject* o) { return o ? o->getComponent<ui::RectTransform>() : nullptr; }

}  // namespace

// A step in none of the lists is Waiting: no tap or timer here moves it on. That covers the
// negative states too.
GuideStepKind GuideView::KindOf(int stepId) {
    if (inList({0, 3, 7, 8, 9, 10, 14, 15, 18, 20, 21, 25, 26, 30, 31, 32, 101, 104, 105}, stepId))
        return GuideStepKind::Dialog;
    if (inList({12, 13, 17, 19, 23, 24, 28, 29, 103}, stepId)) return GuideStepKind::Finger;
    if (inList({11, 16, 22, 27, 102}, stepId)) return GuideStepKind::Marker;
    return GuideStepKind::Waiting;
}

// The marker number can differ from the step, as with step 16 and marker 15; 0 means none. Step
// 104 is a Dialog that still has a marker, which is why UpdateUI asks for the marker apart from
// the kind.
int GuideView::MarkerOf(int stepId) {
    switch (stepId) {
        case 11:
            return 11;
        case 16:
            return 15;
        case 22:
            return 21;
        case 27:
            return 26;
        case 102:
            return 102;
        case 104:
            return 104;
        default:
            return 0;
    }
}

// Goes back to the start of a stretch rather than into its middle: a saved 5 resumes at 0, 12 at 8
// and 103 at 101. The states -1 and -2 pass unchanged.
int GuideView::ResumeStep(int saved) {
    if (saved == -1 || saved == -2) return saved;
    if (saved < -2) {
        engine::Log::error("GuideView: the saved tutorial step " + std::to_string(saved) +
                           " is no step; the tutorial counts as finished");
        return -2;
    }
    // The table answers an unknown step with a negative id, which then becomes the resumed state.
    const int known = GameConfigManager::instance().GetGuideDataById(saved).id;
    if (known < 0) {
        engine::Log::error("GuideView: the saved tutorial step " + std::to_string(saved) +
                           " is not in the guide table; it reads as " + std::to_string(known));
        return known;
    }
    if (saved < 100) return saved <= 7 ? 0 : 8;
    return 101;
}

void GuideView::start() {
    _view = View.get(sceneObject());
    if ((_bound = TapArea.get(sceneObject()))) _clickId = _bound->onClick.add([this] { OnClick(); });
    // The finger stays hidden until a finger step's delay has run out.
    showFinger(false);
}

void GuideView::onDestroy() {
    if (_bound) _bound->onClick.remove(_clickId);
    _bound = nullptr;
}

// The view's own first frame, once the station stands (the loading screens are done).
bool GuideView::begin() {
    // Called on each frame until the station is loaded; the resume below then happens once. False
    // keeps update from going on, either for this frame or, with _finished set, for good.
    if (_begun) return true;
    const GameManager* game = GameManager::instance();
    if (!game || !game->isLoadDone || !GameDataManager::created()) return false;
    _begun = true;
    int& step = record();
    // The resumed step is written back, so the record and the view start from the same place.
    step = ResumeStep(step);
    if (step == -2) {
        _finished = true;
        hideView();
        leaveGuideNode();
        return false;
    }
    if (!Global::isGuideRuning(true)) {
        // The second phase waits for the guide manager to show the view.
        _curId = step;
        hideView();
        leaveGuideNode();
        return true;
    }
    if (_view && _view->isHidden()) _view->show();
    UpdateUI();
    return true;
}

// Out of the guide's screen (where the main screen's first move put a forced step), back to the station's.
void GuideView::leaveGuideNode() {
    // Moves only if the guide's screen is the current one, so a player who is elsewhere is left
    // there.
    if (ui::NavigationGraph* g = graph(); g && g->current() == UiNames::Graph::Guide) g->goTo(UiNames::Graph::MainMenu);
}

void GuideView::hideView() {
    showFinger(false);
    if (_view && !_view->isHidden()) _view->hide();
}

bool GuideView::fingerShown() const {
    const engine::SceneObject* f = screens::objectOf(Finger, sceneObject());
    return f && f->activeSelf();
}

void GuideView::showFinger(bool shown) {
    if (engine::SceneObject* f = screens::objectOf(Finger, sceneObject()); f && f->activeSelf() != shown)
        f->setActive(shown);
}

ui::Vec2 GuideView::fingerPosition() const {
    const ui::RectTransform* r = rectOf(screens::objectOf(Finger, sceneObject()));
    return r ? r->screenRect().center() : ui::Vec2{0.0f};
}

// Looked up by the current step. On a marker step this is the station object that OnClick passes
// along as the event's source.
engine::SceneObject* GuideView::fingerTarget() const { return GuideTargets::instance().target(_curId); }

void GuideView::portrait(int headId) {
    ui::Image* head = HeadImg.get(sceneObject());
    if (!head) return;
    // A head outside the list hides the picture, and the same unknown number is not logged twice
    // in a row.
    const bool known = headId >= 0 && headId < static_cast<int>(HeadSps.size());
    head->sceneObject().setActive(known);
    if (known) {
        head->picture = HeadSps[static_cast<std::size_t>(headId)];
    } else if (_loggedHead != headId) {
        _loggedHead = headId;
        engine::Log::error("GuideView: the tutorial has no portrait " + std::to_string(headId) +
                           "; the step is shown without one");
    }
}

// Brings the record and _curId together, the larger one winning: with the record at 12 and _curId
// at 13 the record becomes 13, and with the record at 14 the view goes to 14. Negative states are
// dealt with before that comparison.
void GuideView::UpdateUI() {
    int& step = record();
    // The burger shop bought ends the tutorial at once, before any later step shows.
    if (step != -2 && !GameDataManager::instance().IsLockFacilityById(2)) step = -2;
    // Equal means the step is already on screen. Returning here lets update call this every frame
    // without restarting the step's delay and timers.
    if (step == _curId) return;
    // Must come before the comparison below, where a record of -1 next to a _curId of 13 would be
    // raised to 13 again and the phase would never end.
    if (step < 0) {
        // The tutorial moved on without the view: its phase is over (or it is finished for good).
        _curId = step;
        _finished = step == -2;
        hideView();
        leaveGuideNode();
        if (_finished)
            if (GuideManager* guide = GuideManager::instance()) guide->HideSanJ();
        return;
    }
    if (step < _curId)
        step = _curId;  // the view moved on
    else
        _curId = step;  // the game moved it on
    _curCofing = GameConfigManager::instance().GetGuideDataById(_curId);
    if (_curCofing.id < 0) {
        // Past the last step of the phase.
        step = _curCofing.id;
        _curId = step;
        _finished = step == -2;
        hideView();
        if (ui::NavigationGraph* g = graph(); g && g->node(UiNames::Graph::MainMenu)) g->goTo(UiNames::Graph::MainMenu);
        if (_finished)
            if (GuideManager* guide = GuideManager::instance()) guide->HideSanJ();
        return;
    }
    portrait(_curCofing.headId);
    screens::setText(NameText, sceneObject(), _curCofing.name);
    screens::setText(DesText, sceneObject(), _curCofing.des);
    // While this delay runs, the finger stays where it is and OnClick ignores taps.
    _delayTimer = _curCofing.delayTime;
    GuideManager* guide = GuideManager::instance();
    const GuideStepKind kind = KindOf(_curId);
    const int marker = MarkerOf(_curId);
    // The words stay on screen on every kind of step: a finger or marker step's
    // text says what the finger or the marker asks for.
    screens::setActive(Dialog, sceneObject(), true);
    if (kind == GuideStepKind::Finger) {
        // A hidden finger appears when the delay is over. One still shown from the step before
        // stays and glides on to the new target.
        if (!fingerShown()) _isFingerWillShow = true;
        if (guide) guide->HideSanJ();
    } else if (marker != 0) {
        showFinger(false);
        if (guide) {
            guide->HideSanJ();
            guide->ShowSanJ(marker);
        }
    } else {
        showFinger(false);
        if (guide) guide->HideSanJ();
    }
    _timer = 0.0f;
    _clickCount = 0;
}

void GuideView::placeDialog() {
    ui::RectTransform* dialog = rectOf(screens::objectOf(Dialog, sceneObject()));
    if (!dialog) return;
    // The original place is kept once, before the first move. Reading it later could take the top
    // place for the bottom one.
    if (!_placesKept) {
        _placesKept = true;
        _bottom = {dialog->anchorMin, dialog->anchorMax, dialog->pivot, dialog->anchoredPosition, dialog->sizeDelta};
        _bottomPortrait = dialog->hasPortrait ? dialog->portraitPlace : _bottom;
    }
    // Out of the finger's way: at the top of the screen while the finger points at the lower half.
    bool top = false;
    // Screen y grows downward: on a screen 1920 high, a target centred at y 1200 is past 960 and
    // sends the dialog to the top.
    if (const ui::RectTransform* target = rectOf(fingerTarget()); target && KindOf(_curId) == GuideStepKind::Finger)
        top = target->screenRect().center().y > ui::UserInterface::get().screenSize().y * 0.5f;
    // Works on a copy, so the kept place is unchanged, and the horizontal placement is carried
    // over.
    const auto atTop = [](ui::RectPlace p) {
        p.anchorMin.y = p.anchorMax.y = 0.0f;
        p.pivot.y = 0.0f;
        p.anchoredPosition.y = kDialogTopMargin;
        return p;
    };
    const ui::RectPlace place = top ? atTop(_bottom) : _bottom;
    dialog->anchorMin = place.anchorMin;
    dialog->anchorMax = place.anchorMax;
    dialog->pivot = place.pivot;
    dialog->anchoredPosition = place.anchoredPosition;
    if (dialog->hasPortrait) dialog->portraitPlace = top ? atTop(_bottomPortrait) : _bottomPortrait;
}

void GuideView::moveFinger(float dt) {
    engine::SceneObject* target = fingerTarget();
    ui::RectTransform* to = rectOf(target);
    ui::RectTransform* finger = rectOf(screens::objectOf(Finger, sceneObject()));
    // The test of `to` comes first because it also guards `target`: a null target has no
    // rectangle.
    if (!to || !finger || !target->activeInHierarchy()) {
        _isFingerArrive = true;  // a station object, or none: nothing to glide to
        return;
    }
    const ui::Vec2 at = finger->screenRect().center();
    const ui::Vec2 goal = to->screenRect().center();
    const ui::Vec2 gap = goal - at;
    if (std::hypot(gap.x, gap.y) <= kArrivedPixels) {
        _isFingerArrive = true;
        return;
    }
    _isFingerArrive = false;
    // The finger's offset is in its parent's units.
    const engine::SceneObject* parent = finger->sceneObject().parent();
    const ui::RectTransform* frame = rectOf(parent);
    const ui::Vec2 scale = frame ? frame->placement().scale : ui::Vec2{1.0f};
    // Each frame covers a share of the remaining gap, so the finger slows as it nears. With a
    // share of 0.1 and a gap of 200 pixels it moves 20, which is 10 units in a parent scaled by 2.
    // The cap of 1 keeps a long frame from overshooting.
    const float k = std::min(dt * kFingerSpeed, 1.0f);
    finger->anchoredPosition.x += gap.x * k / (scale.x != 0 ? scale.x : 1.0f);
    finger->anchoredPosition.y += gap.y * k / (scale.y != 0 ? scale.y : 1.0f);
}

void GuideView::update() {
    if (_finished || !begin()) return;
    if (!_view || _view->isHidden()) return;
    // The tutorial was ended or paused from outside; the view closes before any timer can move the
    // old step on.
    if (record() < 0 && record() != _curId) {
        UpdateUI();
        return;
    }
    const float dt = engine::Time::deltaTime();
    // A dialog nobody taps moves on by itself after kDialogSeconds.
    if (KindOf(_curId) == GuideStepKind::Dialog) {
        _timer += dt;
        if (_timer > kDialogSeconds) {
            _timer = 0.0f;
            next();
        }
    }
    // Counted down before the finger is looked at, so the finger appears in the same frame the
    // delay ends.
    if (_delayTimer > 0.0f) _delayTimer = std::max(0.0f, _delayTimer - dt);
    if (_delayTimer <= 0.0f && _isFingerWillShow) {
        _isFingerWillShow = false;
        showFinger(true);
    }
    placeDialog();
    if (_delayTimer <= 0.0f && fingerTarget()) {
        moveFinger(dt);
    } else {
        // With no target there is nothing to wait for, so once the delay is over the step counts
        // as arrived and OnClick accepts taps.
        _isFingerArrive = _delayTimer <= 0.0f;
    }
    // Picks up a step that the game, rather than this view, has moved on.
    if (Global::isGuideRuning(false)) UpdateUI();
}

void GuideView::OnClick() {
    // A tap counts only after the delay and once the finger has arrived, so an early tap cannot
    // press a button not yet pointed at.
    if (_finished || !_begun || _delayTimer > 0.0f || !_isFingerArrive) return;
    if (_curId < 0) return;
    const GuideStepKind kind = KindOf(_curId);
    if (kind == GuideStepKind::Dialog) {
        next();
    } else if (kind == GuideStepKind::Marker) {
        // The marked station object opens its screen; with none there is nothing to open, and the step waits.
        engine::SceneObject* source = fingerTarget();
        if (source) {
            // The event goes out before next, since both the event and its source belong to the
            // current step.
            screens::sendGameEvent(markerEvent(_curId), source);
            next();
        }
    } else if (kind == GuideStepKind::Finger) {
        engine::SceneObject* target = fingerTarget();
        // A missing or inactive button leaves the step waiting.
        ui::Button* button = target && target->activeInHierarchy() ? target->getComponent<ui::Button>() : nullptr;
        if (button) {
            button->click();
            // Step 12 asks for kPressesOnStep12 presses and the other finger steps for one. The
            // count runs only on step 12, because the first test already decides the rest, and
            // UpdateUI clears it with each new step.
            if (_curId != 12 || ++_clickCount >= kPressesOnStep12) next();
        }
    }
    // Shows the new step at once instead of on the next frame.
    if (Global::isGuideRuning(false)) UpdateUI();
}

}  // namespace PassengerOrvellan
