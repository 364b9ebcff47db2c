// The tutorial's view and its stage hand on the shipped screens: what each
// kind of step shows and what moves it on, where a restart resumes, and the
// guide manager's phase changes, hint marker and camera flights.
#include <optional>

#include "ScreensFixture.h"
#include "content/GameConfigManager.h"
#include "flow/GuideTargets.h"
#include "screens/GuideTapper.h"
#include "screens/GuideView.h"
#include "station/GuideManager.h"
#include "ui/PopupQueue.h"

using namespace screenstest;

namespace {

// Fixture for the guide tests. A test writes domain().guideStepId, runs frames so that the guide
// reacts, and reads the outcome from the same record or from the view on GuideCanvas.
class Guide : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        game->isLoadDone = true;
        guideObject = &engine::createObject("GuideManager");
        guide = &guideObject->addComponent<GuideManager>();
    }

    // Searched for on each call rather than kept, because several tests call TearDown and SetUp
    // inside a loop and a kept pointer would belong to the previous round.
    GuideView& view() {
        engine::SceneObject* canvas = engine::findObject("GuideCanvas");
        engine::SceneObject* holder = canvas ? canvas->findChild("Guide") : nullptr;
        GuideView* v = holder ? holder->getComponent<GuideView>() : nullptr;
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // Unlike view(), this adds no test failure when there is no view, so it also suits the cases
    // that expect the guide to be hidden.
    bool viewShown() { return ShownGuideView() != nullptr; }
    engine::SceneObject& guideWidget(const std::string& path) {
        engine::SceneObject* o = engine::findObject("GuideCanvas")->findChild("Guide/GuideView/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool dialogShown() { return guideWidget("Dialog").activeSelf(); }
    // A tap anywhere on the screen, as a player's; a frame follows.
    void tapScreen() {
        ui->pointerDown(-1, {360.0f, 300.0f});
        ui->pointerUp(-1, {360.0f, 300.0f});
        frames(1);
    }
    // Taps wherever the finger is at this moment, arrived or not. Layout runs first so that the
    // position read is current.
    void tapFinger() {
        ui->layout();
        const ui::Vec2 at = view().fingerPosition();
        ui->pointerDown(-1, at);
        ui->pointerUp(-1, at);
        frames(1);
    }
    // Seconds of game time in frames.
    void wait(float seconds) { frames(static_cast<int>(seconds / kStep + 0.5f)); }
    int step() { return domain().guideStepId; }

    // A button on the main canvas that counts its presses, registered as the step's finger target.
    ui::Button& fingerTarget(int stepId, int& presses) {
        // The click handler holds a reference to the caller's counter, so the counter has to live
        // as long as the button can still be pressed.
        engine::SceneObject& o = engine::createObject("Target", engine::findObject("MasterCanvas"));
        auto& r = o.addComponent<ui::RectTransform>();
        r.setAnchor({0.8f, 0.2f});
        r.sizeDelta = {120.0f, 60.0f};
        auto& b = o.addComponent<ui::Button>();
        b.onClick.add([&presses] { ++presses; });
        GuideTargets::instance().setTarget(stepId, o);
        return b;
    }
    // A station object the marker steps open from, with its id.
    engine::SceneObject& building(int stepId, int configId) {
        auto& o = engine::createObject("Building" + std::to_string(stepId));
        o.addComponent<Tapped>().ConfigID = configId;
        GuideTargets::instance().setTarget(stepId, o);
        return o;
    }

    engine::SceneObject* guideObject = nullptr;
    GuideManager* guide = nullptr;
};

// Each row starts from a fresh scene, shows one step, lets time pass without input and only then
// taps. What moved the step on is thereby known to be time or the tap, never a mix.
TEST_F(Guide, EachKindOfStepShowsItsPartsAndMovesOnItsOwnWay) {
    using K = GuideStepKind;
    const struct {
        int step;
        K kind;
        bool byTap;         // a tap (once the finger is there) moves on
        bool byTime;        // five seconds alone move on
        const char* opens;  // a marker step's screen event
    } cases[] = {
        {0, K::Dialog, true, true, nullptr},       {8, K::Dialog, true, true, nullptr},
        {1, K::Waiting, false, false, nullptr},    {5, K::Waiting, false, false, nullptr},
        {13, K::Finger, true, false, nullptr},     {11, K::Marker, true, false, "GoTo LvUpFacility"},
        {16, K::Marker, true, false, "GoTo Park"}, {22, K::Marker, true, false, "GoTo LvUpBuilding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The framework has already run SetUp once and will run TearDown once more after the body,
        // so calling them in this order keeps the pairs balanced.
        TearDown();
        SetUp();
        EXPECT_EQ(GuideView::KindOf(c.step), c.kind);
        int presses = 0;
        // The target is registered before the step is written, so it is already there in the first
        // frame that sees the step.
        if (c.kind == K::Finger) fingerTarget(c.step, presses);
        if (c.kind == K::Marker) building(c.step, 1);
        // Declared before the listener that appends to it, so it is destroyed after it.
        std::vector<std::string> heard;
        auto listener = ui->events().listenAll([&](const ui::GameEvent& e) { heard.emplace_back(e.name); });
        domain().guideStepId = c.step;
        frames(1);
        // A restart puts the record at its resume point; the step itself is set again for the case.
        domain().guideStepId = c.step;
        frames(30);
        ASSERT_TRUE(viewShown());
        EXPECT_EQ(view().curId(), c.step);
        EXPECT_TRUE(dialogShown()) << "the step's words show on every kind";
        EXPECT_EQ(view().fingerShown(), c.kind == K::Finger);
        EXPECT_EQ(guideWidget("Dialog/Name").getComponent<ui::Text>()->text().empty(), false);

        // A timed step ends its case here. Its record has moved on, so the waits and taps below
        // would be measuring the following step.
        if (c.byTime) {
            // Long enough for one dialog but well short of two, so the record must be exactly one
            // step on, for example 8 to 9.
            wait(GuideView::kDialogSeconds + 0.1f);
            EXPECT_EQ(step(), c.step + 1) << "five seconds alone";
            continue;
        }
        wait(GuideView::kDialogSeconds + 1.0f);
        EXPECT_EQ(step(), c.step) << "time alone does not move it on";
        if (c.kind == K::Finger) {
            wait(2.0f);  // the finger glides to its button
            ASSERT_TRUE(view().fingerArrived());
            tapFinger();
            EXPECT_EQ(presses, 1);
        } else {
            tapScreen();
        }
        // One comparison covers both outcomes: a waiting step such as 1 or 5 must still hold its
        // number after the tap, while finger and marker steps must have gone up by one.
        EXPECT_EQ(step() == c.step + 1, c.byTap);
        if (c.opens) {
            EXPECT_NE(std::find(heard.begin(), heard.end(), c.opens), heard.end()) << c.opens;
        }
    }
}

// Presses are counted separately from the step, so a tap that reaches the button too early shows
// up even if the record stays at 12.
TEST_F(Guide, TheFingerPressesNothingUntilItArrivesAndStepTwelveTakesNinePresses) {
    int presses = 0;
    fingerTarget(12, presses);
    domain().guideStepId = 12;
    frames(1);
    domain().guideStepId = 12;
    frames(2);
    ASSERT_GT(view().delayLeft(), 0.0f) << "step 12 waits half a second before its finger";
    tapFinger();
    EXPECT_EQ(presses, 0) << "a tap during the delay";
    wait(0.6f);
    // Whether the finger is still under way depends on how far it has to go, so the check in
    // transit is made only when there is a transit to check.
    if (!view().fingerArrived()) {
        tapFinger();
        EXPECT_EQ(presses, 0) << "a tap while the finger travels";
    }
    wait(2.0f);
    // Taps one to eight each press the button and leave the record at 12; the ninth presses it and
    // moves the record to 13.
    for (int i = 1; i <= 9; ++i) {
        tapFinger();
        EXPECT_EQ(presses, i);
        EXPECT_EQ(step(), i < 9 ? 12 : 13) << "tap " << i;
    }
}

TEST_F(Guide, AMissingOrDestroyedTargetIsPressedByNoTapAndTheStepWaits) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "never registered");
        TearDown();
        SetUp();
        int presses = 0;
        // The target is registered first and then destroyed, so this round covers a step whose
        // entry was made and lost, as opposed to one that never had any.
        if (destroyed) engine::destroy(&fingerTarget(13, presses).sceneObject());
        domain().guideStepId = 13;
        frames(1);
        domain().guideStepId = 13;
        wait(3.0f);
        // Taps both a fixed point and the finger's own place, since without a target neither may
        // count as the press the step waits for.
        tapScreen();
        tapFinger();
        EXPECT_EQ(presses, 0);
        EXPECT_EQ(step(), 13);
        // A marker step without its building waits the same way.
        domain().guideStepId = 16;
        frames(2);
        tapScreen();
        EXPECT_EQ(step(), 16);
    }
}

TEST_F(Guide, ARestartResumesAtTheStartOfItsPart) {
    const struct {
        int saved;
        int resumed;
    } cases[] = {
        {0, 0},     {5, 0},   {7, 0},   {8, 8},   {20, 8},  {32, 8},   {101, 101},
        {103, 101}, {-1, -1}, {-2, -2}, {33, -1}, {99, -1}, {150, -2}, {-7, -2},
    };
    // The rows test the edges of each part: 7 still falls back to 0 while 8 stays, 32 goes back to
    // 8, and 103 to 101. Numbers between the parts, 33 and 99, become -1, the pause before the
    // second phase; 150 and -7 lie outside them and count as finished, -2.
    for (const auto& c : cases) EXPECT_EQ(GuideView::ResumeStep(c.saved), c.resumed) << c.saved;
}

TEST_F(Guide, AResumedViewShowsItsStepAndAFinishedOneNeverComesBack) {
    const struct {
        int saved;
        int shownAt;  // -100: the view stays hidden
        int record;
    } cases[] = {{5, 0, 0}, {20, 8, 8}, {103, -100, 101}, {-2, -100, -2}, {-9, -100, -2}, {60, -100, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        TearDown();
        SetUp();
        setMoney(0);  // the second phase waits until facility 2 is affordable
        // Written only once, unlike in the tests above, because the move to the resume point is
        // what is being tested: a saved 20 has to turn into 8.
        domain().guideStepId = c.saved;
        // Shorter than a dialog's five seconds, so steps 0 and 8 cannot have moved on by time
        // before they are read.
        frames(20);
        EXPECT_EQ(step(), c.record);
        EXPECT_EQ(viewShown(), c.shownAt != -100);
        if (c.shownAt != -100) {
            EXPECT_EQ(view().curId(), c.shownAt);
        }
    }
}

// The purchase is tried from a forced step, from the pause and from the second phase, since the
// end of the tutorial must not depend on where the player was.
TEST_F(Guide, FacilityTwoBoughtAtAnyStepEndsTheTutorialAndHidesItsView) {
    for (const int at : {3, 12, -1, 101, 103}) {
        SCOPED_TRACE(at);
        TearDown();
        SetUp();
        auto& marker = engine::createObject("Marker");
        guide->CameraPanTo.push_back({102, &marker});
        setMoney(100000);
        domain().guideStepId = at;
        frames(1);
        domain().guideStepId = at;
        frames(10);
        guide->ShowSanJ(102);
        // Unlocks through the data manager with no button pressed, so the tutorial has to notice
        // the purchase itself and not the press of a guided step.
        gdm().UnlockFacilityById(2);
        frames(2);
        EXPECT_EQ(step(), -2);
        EXPECT_FALSE(marker.activeSelf()) << "every marker hidden";
        frames(20);
        EXPECT_FALSE(viewShown());
        // The view never writes its step back over the finished record.
        tapScreen();
        // Longer than a dialog lasts, so a view that was still counting would have had time to
        // write a step over the -2.
        wait(GuideView::kDialogSeconds + 0.5f);
        EXPECT_EQ(step(), -2);
    }
}

TEST_F(Guide, TheSecondPhaseStartsOnceFacilityTwoIsAffordableAndNoPopupShows) {
    const BigInteger price = BigInteger::Parse(GameConfigManager::instance().Config().FacilityConfig[2].newCost);
    domain().guideStepId = -1;
    // One unit short of the price. Together with the exact price set later, this fixes the limit:
    // having just enough is sufficient.
    setMoney(*price.toInt64() - 1);
    frames(30);
    EXPECT_EQ(step(), -1);
    EXPECT_FALSE(viewShown());

    // The popup opens before the money arrives, so there is no frame in which facility 2 is
    // affordable and the screen is free.
    ui::PopupQueue::canvas("MasterCanvas").Show("Popup_Info");
    frames(5);
    setMoney(*price.toInt64());
    frames(5);
    EXPECT_EQ(step(), -1) << "not over a popup";
    ui::PopupQueue::canvas("MasterCanvas").Close("Popup_Info");
    frames(20);
    frames(30);
    EXPECT_EQ(step(), 101);
    EXPECT_TRUE(viewShown());
    EXPECT_EQ(view().curId(), 101);
}

TEST_F(Guide, AfterTheTutorialTheOfficeMarkerShowsWhileTheNextFacilityIsAffordable) {
    const auto& table = GameConfigManager::instance().Config().FacilityConfig;
    // Locks row 3 and everything after it, whatever the starting record holds, so that row 3 is
    // the next one to buy. These are table positions, and nextUnlockIdx is compared as one too.
    for (std::size_t i = 3; i < table.size(); ++i) gdm().GetFacilityById(table[i].id)->isLock = true;
    gdm().UnlockFacilityById(table[2].id);
    domain().guideStepId = -2;
    auto& marker = engine::createObject("Hint");
    guide->hintMarker = &marker;
    const auto cost = [&](std::size_t i) { return *BigInteger::Parse(table[i].newCost).toInt64(); };
    setMoney(cost(3) - 1);
    frames(2);
    EXPECT_FALSE(marker.activeSelf());
    setMoney(cost(3));
    frames(2);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(guide->nextUnlockIdx, 3);
    // The money still set for row 3 does not reach row 4's price, so the marker goes out until the
    // balance is raised below.
    gdm().UnlockFacilityById(table[3].id);
    frames(2);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_EQ(guide->nextUnlockIdx, 4) << "the hint moves on to the next locked facility";
    setMoney(cost(4));
    frames(2);
    EXPECT_TRUE(marker.activeSelf());
}

TEST_F(Guide, AFacilityBoughtFromTheListFliesTheCameraToItOutsideTheForcedSteps) {
    std::vector<GuideManager::CustomMessage> sent;
    auto listening = ui->messages().subscribe<GuideManager::CustomMessage>(
        [&](const GuideManager::CustomMessage& m) { sent.push_back(m); });
    auto& shop = engine::createObject("Shop3");
    // Registered under 3, while the button and the message use table[3].id, so the test relies on
    // row 3 having id 3.
    guide->SetNormalTarget(3, shop);
    const auto& table = GameConfigManager::instance().Config().FacilityConfig;
    for (std::size_t i = 3; i < table.size(); ++i) gdm().GetFacilityById(table[i].id)->isLock = true;
    gdm().GetFacilityById(table[2].id)->isLock = false;
    domain().guideStepId = -2;
    setMoney(*BigInteger::Parse(table[3].newCost).toInt64() + 1);
    sendEvent("GoTo Facility");
    tap("Management/panel/Scroll/Content/facility_" + std::to_string(table[3].id) + "/Button");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cameraState, CameraState::Run);
    EXPECT_EQ(sent[0].facilityId, table[3].id);
    EXPECT_FLOAT_EQ(sent[0].delayTime, 1.0f);
    EXPECT_EQ(guide->LookAt(), &shop);

    // During the forced steps the guide keeps the camera for its own targets.
    domain().guideStepId = 12;
    // This target is registered as well, so the camera's refusal to turn to it comes from the
    // forced step and not from a missing target.
    auto& other = engine::createObject("Shop4");
    guide->SetNormalTarget(4, other);
    GuideManager::Send(CameraState::RunAndNoEffect, 4, 0.0f);
    EXPECT_NE(guide->LookAt(), &other);
}

}  // namespace
