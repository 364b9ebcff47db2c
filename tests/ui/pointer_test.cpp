// Pressing widgets by screen position, headless: clicks, long presses and
// their repeats, toggles as tabs, scroll areas taking over a press, and the
// question the station's input asks: did the press begin over the interface?
#include <gtest/gtest.h>

#include <vector>

#include "engine/Input.h"
#include "support/RecordingSoundPlayer.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ScrollArea.h"
#include "ui/SoundManager.h"
#include "ui/Text.h"
#include "ui/Toggle.h"
#include "ui/UiFixture.h"
#include "ui/View.h"

namespace {

using ui::Vec2;

// The buttons made here write what happens to them into the journal, so a test can compare both
// the events and their order.
class PointerTest : public uitest::UiTest {
protected:
    // A 200 x 80 button whose top-left corner is at (100, 100).
    ui::Button& makeButton(const char* name = "button", engine::SceneObject* parent = nullptr) {
        // The position counts from the parent's top-left corner. With a scroll area's content as
        // the parent, the button therefore moves along when the content scrolls.
        auto& o = widget(name, parent, {0, 0}, {0, 0}, {100, 100}, {200, 80});
        auto& b = o.addComponent<ui::Button>();
        // The handlers keep the pointer to the name, not a copy of its text, so the name must
        // outlive the button. String literals do.
        b.onClick.add([this, name] { journal.push_back(std::string(name) + " click"); });
        b.onPointerDown.add([this, name] { journal.push_back(std::string(name) + " down"); });
        b.onPointerUp.add([this, name] { journal.push_back(std::string(name) + " up"); });
        return b;
    }
};

TEST_F(PointerTest, AButtonPressedAndReleasedOverItClicks) {
    makeButton();
    frame();
    tap({150, 140});
    // The release is reported before the click, so an onClick handler runs when the press is
    // already over.
    EXPECT_EQ(journal, (enginetest::Journal{"button down", "button up", "button click"}));
    EXPECT_EQ(ui->lastPressPosition(), (Vec2{150, 140})) << "where a click effect plays";
}

TEST_F(PointerTest, TheEnginesMouseAndFingersReachTheWidgets) {
    makeButton();
    // Needed for this test alone: the others call pointerDown and pointerUp themselves and leave
    // the engine's input out of it.
    ui->setReadsEngineInput(true);
    auto& input = engine::InputState::current();
    input.setScreen(720, 1280);
    frame();
    // As a front end does: start the input's frame, report, run the frame.
    input.beginFrame();
    // 140 down from the top is 1280 - 140 = 1140 up from the bottom, which lands within the
    // button's 100..180.
    input.setMousePosition({150, 1280 - 140});  // the engine counts y from the bottom
    input.setMouseButton(engine::MouseButton::Left, true);
    frame();
    // Press and release are reported in separate frames, so the interface gets to see the button
    // held in between.
    input.beginFrame();
    input.setMouseButton(engine::MouseButton::Left, false);
    frame();
    EXPECT_EQ(journal, (enginetest::Journal{"button down", "button up", "button click"}));

    journal.clear();
    input.beginFrame();
    input.touchBegan(3, {150, 1280 - 140});
    frame();
    input.beginFrame();
    // The last argument marks the touch as cancelled. It ends over the button, and would otherwise
    // count as a click.
    input.touchEnded(3, {150, 1280 - 140}, true);
    frame();
    EXPECT_EQ(journal, (enginetest::Journal{"button down", "button up"})) << "a cancelled touch is no click";
}

TEST_F(PointerTest, PressesThatDoNotEndOverTheButtonGiveNoClick) {
    struct Case {
        const char* why;
        Vec2 down, up;
        enginetest::Journal heard;
    };
    // The button covers 100 up to but not including 300 across. The left and top edges belong to
    // it, the right edge does not, so two buttons side by side never both claim a point.
    const Case cases[] = {
        {"released outside", {150, 140}, {500, 500}, {"button down", "button up"}},
        {"pressed outside, released over it", {500, 500}, {150, 140}, {}},
        {"right edge belongs outside", {300, 140}, {300, 140}, {}},
        {"top-left corner is inside", {100, 100}, {100, 100}, {"button down", "button up", "button click"}},
    };
    makeButton();
    frame();
    for (const auto& c : cases) {
        // One button serves all the cases, so what the previous case wrote has to go.
        journal.clear();
        ui->pointerDown(-1, c.down);
        ui->pointerUp(-1, c.up);
        EXPECT_EQ(journal, c.heard) << c.why;
    }
}

TEST_F(PointerTest, TheTopmostWidgetTakesThePressAndNonInteractableButtonsTakeNone) {
    auto& under = makeButton("under");
    // Same place and size as the first, so every point of one is covered by the other and only the
    // order of making them decides.
    auto& over = makeButton("over");
    frame();
    tap({150, 140});
    EXPECT_EQ(journal, (enginetest::Journal{"over down", "over up", "over click"})) << "drawn last, hit first";

    journal.clear();
    over.setInteractable(false);
    tap({150, 140});
    EXPECT_TRUE(journal.empty()) << "a disabled button still covers the one under it";
    EXPECT_EQ(over.state(), ui::ControlState::Disabled);

    // Being disabled is not enough to let a press through. Taking the button out of the hit test
    // is, and the press then falls to the one beneath.
    over.raycastTarget = false;
    tap({150, 140});
    EXPECT_EQ(journal, (enginetest::Journal{"under down", "under up", "under click"}));
    (void)under;
}

TEST_F(PointerTest, APressOnALabelReachesTheButtonAroundIt) {
    auto& b = makeButton();
    auto& label = widget("Text", &b.sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30});
    auto& t = label.addComponent<ui::Text>("Go");
    // The label covers 150..250 by 125..155, right under the tap at (200, 140). As a press target
    // it is hit before the button, so the press has to be passed up to its parent.
    t.raycastTarget = true;
    frame();
    // No label path was set on the button, and setLabel still finds the Text among its children.
    b.setLabel("1.5K");
    EXPECT_EQ(t.text(), "1.5K");
    tap({200, 140});
    EXPECT_EQ(journal.back(), "button click");
}

TEST_F(PointerTest, ButtonsTurnedOffWhileHeldLetGoWithoutAClick) {
    struct Case {
        const char* why;
        // A plain function pointer, so the cases must be lambdas that capture nothing.
        void (*turnOff)(ui::Button&);
    };
    const Case cases[] = {
        {"made non-interactable", [](ui::Button& b) { b.setInteractable(false); }},
        {"its object hidden", [](ui::Button& b) { b.sceneObject().setActive(false); }},
    };
    for (const auto& c : cases) {
        // A new button for each case, because the one before was left switched off.
        auto& b = makeButton();
        frame();
        journal.clear();
        ui->layout();
        ui->pointerDown(-1, {150, 140});
        c.turnOff(b);
        // The press is dropped at the moment of turning off, not at the release. The release that
        // follows, though it is over the button, brings neither a click nor a second "up".
        EXPECT_FALSE(b.pressed()) << c.why;
        ui->pointerUp(-1, {150, 140});
        EXPECT_EQ(journal, (enginetest::Journal{"button down", "button up"})) << c.why;
        // Otherwise the next case would have two buttons in the same place.
        engine::destroy(&b.sceneObject());
        frame();
    }
}

TEST_F(PointerTest, LongPressFiresAfterItsDelayThenRepeatsFasterAndFaster) {
    // The upgrade buttons' hold: first after 0.5 s, then intervals closing half
    // the gap to 0.01 s each time: 0.255, 0.1325, 0.07125, ...
    auto& b = makeButton();
    b.longPressDelay = 0.5f;
    b.repeatInterval = 0.255f;
    b.shortestRepeatInterval = 0.01f;
    // The share of the gap kept each time: 0.01 + (0.255 - 0.01) * 0.5 = 0.1325, then 0.01 +
    // 0.1225 * 0.5 = 0.07125.
    b.repeatShrink = 0.5f;
    std::vector<int> firedAtFrame;
    // Declared outside the loop because the handler reads it by reference to note the frame it
    // fired in.
    int frameNo = 0;
    b.onLongPress.add([&] { firedAtFrame.push_back(frameNo); });
    frame();
    ui->layout();
    ui->pointerDown(-1, {150, 140});
    // Frames of 1/256 s: fires at 0.5 s (frame 128), then 0.255 s later (at
    // 0.7578 s, frame 194: the first frame past 0.755), 0.1325 s after that
    // (frame 228), 0.07125 s after that (frame 247).
    for (frameNo = 1; frameNo <= 250; ++frameNo) frame(1.0f / 256.0f);
    // The loop ends at 250, before a fifth call: the next interval is 0.040625 s, which counted
    // from frame 247 would run out at frame 258.
    EXPECT_EQ(firedAtFrame, (std::vector<int>{128, 194, 228, 247}));
    ui->pointerUp(-1, {150, 140});
    EXPECT_EQ(journal, (enginetest::Journal{"button down", "button up"})) << "a long press is no click";
}

TEST_F(PointerTest, LongPressBoundaryAndRepeatsNeverBurstOnALongFrame) {
    auto& b = makeButton();
    b.longPressDelay = 0.5f;
    b.repeatInterval = 0.1f;
    int fired = 0;
    b.onLongPress.add([&] { ++fired; });
    b.clickAfterLongPress = true;
    frame();
    ui->layout();
    ui->pointerDown(-1, {150, 140});
    // These frame lengths are sums of powers of two, so they add up to exactly 0.5 with no
    // rounding, and the test can tell "just before" from "at" the delay.
    frame(0.25f);
    frame(0.1875f);
    EXPECT_EQ(fired, 0) << "0.4375 s held";
    frame(0.0625f);
    EXPECT_EQ(fired, 1) << "0.5 s held";
    // The frame is ten times the repeat interval, but the time left over is dropped and not paid
    // out as further calls.
    frame(1.0f);
    EXPECT_EQ(fired, 2) << "one repeat for a whole second's frame";
    frame(0.125f);
    EXPECT_EQ(fired, 3) << "the next repeat counts from the last";
    ui->pointerUp(-1, {150, 140});
    EXPECT_EQ(journal.back(), "button click") << "clickAfterLongPress";
    frame(1.0f);
    EXPECT_EQ(fired, 3) << "released";
}

TEST_F(PointerTest, ClicksPlayTheButtonSoundUnlessEffectsAreMuted) {
    auto& sounds = ui::SoundManager::instance();
    RecordingSoundPlayer spy;
    // Declared after the spy, so it is destroyed first and never outlives the player it refers to.
    RecordingSoundPlayer::Installed installed(spy);
    auto& b = makeButton();
    b.clickSound = "Tap";
    frame();
    tap({150, 140});
    EXPECT_EQ(spy.played, std::vector<std::string>{"Tap"});
    sounds.setEffectsMuted(true);
    tap({150, 140});
    EXPECT_EQ(spy.played.size(), 1u) << "muted";
    EXPECT_EQ(journal.back(), "button click") << "the click itself still happens";
}

TEST_F(PointerTest, TogglesOfAGroupActAsTabs) {
    auto& tabs = widget("tabs", nullptr, {0, 0}, {0, 0}, {0, 0}, {720, 100});
    auto& group = tabs.addComponent<ui::ToggleGroup>();
    std::vector<ui::Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        // The tabs lie side by side, 240 wide. Tab 1 covers 240..480, which is where the taps at x
        // = 300 land.
        auto& o = widget("tab", &tabs, {0, 0}, {0, 0}, {i * 240.0f, 0}, {240, 100});
        auto& mark = widget("Checkmark", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
        mark.addComponent<ui::Image>().raycastTarget = false;
        auto& t = o.addComponent<ui::Toggle>();
        t.setGroup(&group);
        // The index is copied, since the loop variable is gone by the time the handler runs, while
        // the list is shared by reference.
        t.onValueChanged.add([&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(&t);
    }
    toggles[0]->setIsOn(true);
    frame();
    tap({300, 50});
    // Switching on from code is heard as well, hence the first entry. On a tap the old tab goes
    // off before the new one goes on, so listeners never see two tabs on.
    EXPECT_EQ(heard, (std::vector<std::string>{"0 on", "0 off", "1 on"}));
    EXPECT_EQ(group.activeToggle(), toggles[1]);
    // The test never set the checkmark: it is found from the toggle's own object, and goes
    // inactive with the toggle.
    EXPECT_FALSE(toggles[0]->checkmark.get(toggles[0]->sceneObject())->sceneObject().activeSelf());

    heard.clear();
    tap({300, 50});
    EXPECT_TRUE(heard.empty()) << "the tab that is on stays on";
    group.allowSwitchOff = true;
    tap({300, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"1 off"}));
    EXPECT_EQ(group.activeToggle(), nullptr);

    // A tab copied from another joins its group.
    toggles[0]->setIsOn(true);
    auto& copy = engine::instantiate(toggles[2]->sceneObject(), &tabs);
    auto* extra = copy.getComponent<ui::Toggle>();
    // Tab 0 going off proves the copy is in the same group, although setGroup was not called on
    // it.
    extra->setIsOn(true);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(group.activeToggle(), extra);
}

TEST_F(PointerTest, DraggingInsideAScrollAreaScrollsAndCancelsThePress) {
    // A 400-unit viewport over a column of five 200-unit rows.
    auto& viewport = widget("list", nullptr, {0, 0}, {0, 0}, {0, 0}, {720, 400});
    viewport.addComponent<ui::Image>();
    auto& area = viewport.addComponent<ui::ScrollArea>();
    auto& content = widget("Content", &viewport, {0, 0}, {0, 0}, {0, 0}, {0, 1000});
    auto& b = makeButton("row", &content);
    frame();
    frame();

    ui->pointerDown(-1, {150, 140});
    ui->pointerMove(-1, {150, 135});
    EXPECT_TRUE(b.pressed()) << "5 px is not a drag yet";
    // The drag counts from where the press began: 140 - 40 = 100, which is the offset expected
    // below, the first 5 included.
    ui->pointerMove(-1, {150, 40});
    EXPECT_FALSE(b.pressed());
    ui->pointerUp(-1, {150, 40});
    EXPECT_EQ(journal, (enginetest::Journal{"row down", "row up"})) << "no click after a scroll";
    EXPECT_NEAR(area.scrollOffset().y, 100.0f, 0.01f);

    frame();
    EXPECT_NEAR(screenRect(b.sceneObject()).y, 0.0f, 0.01f) << "the row moved up with the content";
    // Far more than there is to scroll. The offset stops at the content's height less the
    // viewport's, 1000 - 400 = 600.
    ui->scroll({10, 10}, {0, -100});
    EXPECT_NEAR(area.scrollOffset().y, 600.0f, 0.01f) << "the wheel stops at the content's end";
    area.scrollToTop();
    EXPECT_EQ(area.scrollOffset().y, 0.0f);
    area.scrollingEnabled = false;
    ui->scroll({10, 10}, {0, -1});
    EXPECT_EQ(area.scrollOffset().y, 0.0f) << "scrolling switched off";
}

TEST_F(PointerTest, RowsScrolledOutOfTheViewportAreNeitherDrawnNorHit) {
    auto& viewport = widget("list", nullptr, {0, 0}, {0, 0}, {0, 200}, {720, 400});
    viewport.addComponent<ui::ScrollArea>();
    auto& content = widget("Content", &viewport, {0, 0}, {0, 0}, {0, 0}, {0, 1000});
    makeButton("row", &content);  // 100..180 down the content: inside
    auto& edge = widget("edge", &content, {0, 0}, {0, 0}, {0, 350}, {720, 100});
    edge.addComponent<ui::Image>();  // 550..650 on screen: cut at the viewport's bottom, 600
    // 200 + 700 puts it at 900..1000 on screen, wholly below the viewport's end at 600, so it must
    // give no draw item.
    auto& far = widget("far", &content, {0, 0}, {0, 0}, {0, 700}, {720, 100});
    far.addComponent<ui::Image>();
    frame();
    ui::DrawList list;
    ui->collect(list);
    ASSERT_EQ(list.items.size(), 2u) << "the far row lies below the viewport";
    EXPECT_EQ(list.items[0].kind, ui::DrawKind::Button);
    // The edge row keeps its full rectangle and carries the viewport as its clip, rather than
    // being cut to size itself.
    EXPECT_EQ(list.items[1].clip, (ui::Rect{0, 200, 720, 400}));
    // Both points lie within the edge row's 550..650. The clip ends at 600, so the first is a hit
    // and the second is not: presses follow what can be seen.
    EXPECT_TRUE(ui->isOverInterface({10, 580}));
    EXPECT_FALSE(ui->isOverInterface({10, 620})) << "the part of the edge row cut off";
}

TEST_F(PointerTest, PressesOverTheInterfaceAreToldApartFromPressesOnTheStation) {
    auto& panel = widget("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {720, 100});
    panel.addComponent<ui::Image>();
    auto& label = widget("label", nullptr, {0, 0}, {0, 0}, {0, 300}, {720, 100});
    label.addComponent<ui::Text>("not in the way");
    auto& popup = widget("popup", nullptr, {0, 0}, {0, 0}, {0, 600}, {720, 100});
    popup.addComponent<ui::Image>();
    auto& view = popup.addComponent<ui::View>();
    // Gives the hiding some length, so that the last check can catch the view partway through it.
    view.hideAnimation.duration = 0.2f;
    frame();

    struct Case {
        Vec2 at;  // interface pixels, y down
        bool over;
        const char* why;
    };
    for (const auto& c : {Case{{10, 50}, true, "on the panel"}, Case{{10, 350}, false, "texts let presses through"},
                          Case{{10, 650}, true, "on the popup"}, Case{{10, 1000}, false, "on the station"}}) {
        EXPECT_EQ(ui->isOverInterface(c.at), c.over) << c.why;
        // pointerDown answers the same question as isOverInterface, so the caller can tell from
        // its result whether the press was taken. The release below keeps one case's press from
        // lasting into the next.
        EXPECT_EQ(ui->pointerDown(0, c.at), c.over) << c.why;
        ui->pointerUp(0, c.at);
        // The input controller asks in the engine's screen points: y counted up from the bottom.
        EXPECT_EQ(ui::isOverInterface({c.at.x, 1280.0f - c.at.y}), c.over) << c.why << ", engine point";
    }
    view.hide();
    frame();
    EXPECT_FALSE(ui->isOverInterface({10, 650})) << "a view on its way out takes no presses";
}

}  // namespace
