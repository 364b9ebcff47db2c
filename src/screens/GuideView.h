// The tutorial's view: the speaker's portrait, name and words in a dialog
// box (moved to the top while the finger points at the lower half), a finger
// that glides to the button the player should press, and a tap area over
// the whole screen. A dialog step moves on with a tap or after
// five seconds; a finger step presses its button when the player taps once
// the finger has arrived; a marker step opens the screen of the station
// object marked; a waiting step moves on only when the station does what it
// waits for (a car parks, a passenger pays; src/station).
//
// The view writes the record's guideStepId as it moves on, and never over a
// negative record: once the tutorial is over (-1 between the phases, -2 for
// good) the view hides itself. After a quit the forced steps start again at
// 0 (steps up to 7) or 8, the second phase at 101.
#pragma once

#include <string>
#include <vector>

#include "content/GameConfig.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Image.h"

namespace ui {
class NavigationGraph;
}

namespace PassengerOrvellan {

enum class GuideStepKind { Dialog, Finger, Marker, Waiting };

class GuideView : public engine::Cloneable<GuideView> {
public:
    static constexpr float kDialogSeconds = 5.0f;  // a dialog left alone moves on after this
    static constexpr float kArrivedPixels = 50.0f;
    static constexpr float kFingerSpeed = 4.0f;  // share of the way per second
    static constexpr int kPressesOnStep12 = 9;
    static constexpr float kDialogTopMargin = 84.0f;  // below the top bar, when the dialog moves up

    // The view the steps show in (a child: a hidden view's widget is inactive, and this component runs on).
    ui::ChildRef<ui::View> View;
    screens::ObjectRef Finger, Dialog;
    ui::ChildRef<ui::Image> HeadImg;
    ui::ChildRef<ui::Text> NameText, DesText;
    ui::ChildRef<ui::Button> TapArea;
    // Portraits by the step's headId.
    std::vector<std::string> HeadSps;

    // What a step is, and the marker a step shows (0: none).
    static GuideStepKind KindOf(int stepId);
    static int MarkerOf(int stepId);
    // The step a saved record resumes at: the forced steps restart at 0 (up
    // to 7) or 8, the second phase at 101; an id the table lacks reads as -1
    // below 100 and -2 from 100 on, one below -2 as -2 (finished).
    static int ResumeStep(int saved);

    void UpdateUI();
    void OnClick();

    int curId() const { return _curId; }
    bool fingerShown() const;
    bool fingerArrived() const { return _isFingerArrive; }
    float delayLeft() const { return _delayTimer; }
    // Seconds the current dialog has been shown (its automatic advance runs at kDialogSeconds).
    float secondsOnStep() const { return _timer; }
    // Where the finger points, in interface pixels (its widget's centre).
    ui::Vec2 fingerPosition() const;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "GuideView"; }

private:
    bool begin();
    void hideView();
    void leaveGuideNode();
    void next() { _curId += 1; }
    void showFinger(bool shown);
    void moveFinger(float dt);
    void placeDialog();
    engine::SceneObject* fingerTarget() const;
    void portrait(int headId);

    int _curId = -1;
    GuideData _curCofing;
    float _timer = 0.0f;
    float _delayTimer = 0.0f;
    int _clickCount = 0;
    bool _isFingerArrive = true;
    bool _isFingerWillShow = false;
    bool _begun = false;
    bool _finished = false;
    int _loggedHead = -1;
    bool _placesKept = false;
    ui::RectPlace _bottom,
        _bottomPortrait;  // the dialog's places as authored  // the last headId without a portrait, logged once
    ui::View* _view = nullptr;
    ui::Button* _bound = nullptr;
    ui::Connection _clickId = 0;
};

}  // namespace PassengerOrvellan
