// Laying widgets out: anchors, pivots, stretching and scaling at two screen
// sizes; stacked rows; texts shrinking to fit their boxes.
#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "ui/Image.h"
#include "ui/LayoutGroup.h"
#include "ui/Text.h"
#include "ui/TextMeasurer.h"
#include "ui/UiFixture.h"

namespace {

using ui::Rect;
using ui::Vec2;

// Places widgets on a canvas, lays them out and compares pixel rectangles, canvas scales and
// fitted font sizes with figures worked out by hand. Positions and sizes are given in design
// units; the canvas turns them into pixels with a scale derived from the screen size, so some
// widgets are read back at more than one size. Tests that read geometry call ui->layout() after
// their changes and before they look. Texts also depend on a replaceable measurer, and the test
// that swaps it puts the standard one back.
void expectRect(const Rect& got, const Rect& want, const std::string& why) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << why;
    EXPECT_NEAR(got.y, want.y, 0.01f) << why;
    EXPECT_NEAR(got.width, want.width, 0.01f) << why;
    EXPECT_NEAR(got.height, want.height, 0.01f) << why;
}

class LayoutTest : public uitest::UiTest {};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceWidgetsAtBothScreenSizes) {
    struct Case {
        const char* why;
        // The position runs from the anchor point to the pivot, y down. In the centre case the
        // anchor lies at (360, 640) and the pivot sits 100 and 50 units into the widget, so its
        // corner is (260, 590).
        Vec2 anchor, pivot, position, size;
        Rect at720x1280;  // canvas scale 1
        Rect at360x640;   // canvas scale 0.5: every number halves
    };
    const Case cases[] = {
        {"top-left corner, pivot top-left, pushed in",
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50},
         {5, 10, 50, 25}},
        {"centre, pivot centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {260, 590, 200, 100},
         {130, 295, 100, 50}},
        {"bottom-right corner, pivot bottom-right: stays inside",
         {1, 1},
         {1, 1},
         {0, 0},
         {120, 64},
         {600, 1216, 120, 64},
         {300, 608, 60, 32}},
        {"top centre, pivot top, moved up off the top (badge slid out)",
         {0.5f, 0},
         {0.5f, 0},
         {0, -70},
         {300, 60},
         {210, -70, 300, 60},
         {105, -35, 150, 30}},
    };
    for (const auto& c : cases) {
        auto& o = widget(c.why, nullptr, c.anchor, c.pivot, c.position, c.size);
        // Set again for each case, because the one before left the screen at 360 x 640.
        ui->setScreenSize({720, 1280});
        ui->layout();
        expectRect(screenRect(o), c.at720x1280, std::string(c.why) + " at 720x1280");
        ui->setScreenSize({360, 640});
        ui->layout();
        expectRect(screenRect(o), c.at360x640, std::string(c.why) + " at 360x640");
    }
}

TEST_F(LayoutTest, StretchedWidgetsFollowTheirParentAndKeepTheirMargins) {
    auto& panel = widget("panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto& fill = engine::createObject("fill", &panel);
    // The margins go left, top, right, bottom. In a panel at (160, 490) of 400 x 300 this gives x
    // 170, y 510, width 400 - 10 - 30 = 360 and height 300 - 20 - 40 = 240.
    fill.addComponent<ui::RectTransform>().stretch(10, 20, 30, 40);
    // Anchored to the panel's right half, 8 units in from its top and bottom.
    auto& half = engine::createObject("half", &panel);
    auto& h = half.addComponent<ui::RectTransform>();
    h.anchorMin = {0.5f, 0.0f};
    h.anchorMax = {1.0f, 1.0f};
    // With the anchors apart, this is added to the span between them: width 200 + 0, height 300 -
    // 16 = 284. The pivot left at its default splits the 16 evenly, which puts the top at 490 + 8
    // = 498.
    h.sizeDelta = {0, -16};

    ui->layout();
    expectRect(screenRect(panel), {160, 490, 400, 300}, "panel");
    expectRect(screenRect(fill), {170, 510, 360, 240}, "fill: 10 left, 20 top, 30 right, 40 bottom");
    expectRect(screenRect(half), {360, 498, 200, 284}, "right half");

    // Scale 2, so margins double along with sizes: the panel starts at 320 and the 10 units on the
    // left become 20 pixels.
    ui->setScreenSize({1440, 2560});
    ui->layout();
    expectRect(screenRect(fill), {340, 1020, 720, 480}, "fill at scale 2");
}

TEST_F(LayoutTest, CanvasScaleBlendsWidthAndHeightByMatch) {
    // A 1280x720 window against the 720x1280 design: width says 1.778, height 0.5625.
    struct Case {
        float match;
        float scale;
    };
    // Halfway the expected scale is 1, the geometric mean of 1.778 and 0.5625. A plain average
    // would give about 1.17.
    for (const auto& c : {Case{0.0f, 1280.0f / 720.0f}, Case{1.0f, 720.0f / 1280.0f}, Case{0.5f, 1.0f}}) {
        canvas->match = c.match;
        ui->setScreenSize({1280, 720});
        ui->layout();
        EXPECT_NEAR(canvas->scale(), c.scale, 1e-4f) << "match " << c.match;
        // The canvas size is in units, so multiplied by the scale it must give back the window's
        // width whatever the match. At match 1 the canvas is about 2275.6 units wide.
        EXPECT_NEAR(canvas->size().x * canvas->scale(), 1280.0f, 0.01f);
    }
}

TEST_F(LayoutTest, ScalingHappensAboutThePivotAndCarriesToChildren) {
    // A button pressed down to 0.5 shrinks about its centre; its label goes with it.
    auto& button = widget("button", nullptr, {0, 0}, {0.5f, 0.5f}, {200, 100}, {100, 40});
    auto& label = engine::createObject("label", &button);
    label.addComponent<ui::RectTransform>().stretch(10, 0, 10, 0);
    // The pivot is at (200, 100). The button spans 150..250 by 80..120 unscaled and 175..225 by
    // 90..110 at half size. The label, 160..240 across, shrinks about that same point to 180..220,
    // not about its own centre.
    button.transform().localScale = {0.5f, 0.5f, 1.0f};
    ui->layout();
    expectRect(screenRect(button), {175, 90, 50, 20}, "scaled button");
    expectRect(screenRect(label), {180, 90, 40, 20}, "its label");
}

TEST_F(LayoutTest, ColumnStacksActiveRowsAndSizesItsContent) {
    auto& content = widget("content", nullptr, {0, 0}, {0, 0}, {0, 0}, {720, 0});
    auto& column = content.addComponent<ui::LayoutGroup>();
    column.spacing = 10;
    column.paddingStart = 5;
    column.paddingEnd = 5;
    // The content starts with height 0 and takes its height from the active rows, the spacing and
    // the padding.
    column.fitContent = true;
    engine::SceneObject* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = &widget("row", &content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 100});
    rows[1]->setActive(false);  // a hidden row leaves no gap

    ui->layout();
    EXPECT_NEAR(screenRect(*rows[0]).y, 5.0f, 0.01f);
    // Padding 5, the first row's 100 and one spacing of 10; the hidden row adds neither height nor
    // spacing.
    EXPECT_NEAR(screenRect(*rows[2]).y, 115.0f, 0.01f);
    EXPECT_NEAR(screenRect(content).height, 5 + 100 + 10 + 100 + 5, 0.01f);
    // The row is centred by its own anchor and pivot: 360 - 350 = 10.
    EXPECT_NEAR(screenRect(*rows[2]).x, 10.0f, 0.01f) << "the cross axis stays the row's own";
}

TEST_F(LayoutTest, TextShrinksToFitItsBoxButNoFurtherThanItsSmallestSize) {
    // The estimate gives Latin letters half an em: 20 letters at 22 px are 220 px wide.
    struct Case {
        const char* why;
        float boxWidth;
        bool fit;
        // 22 and 10 are the text's default size and smallest size, since the test sets neither. At
        // 10 the letters still need 100 units, so a box of 50 overflows.
        float fitted;
        bool overflows;
    };
    const Case cases[] = {
        {"fits as it is", 300, true, 22, false},
        {"shrinks: 20 letters in 200 units at 20", 200, true, 20, false},
        {"stops at the smallest size and overflows", 50, true, 10, true},
        {"without best fit it keeps its size and overflows", 200, false, 22, true},
    };
    for (const auto& c : cases) {
        auto& o = widget(c.why, nullptr, {0, 0}, {0, 0}, {0, 0}, {c.boxWidth, 40});
        auto& t = o.addComponent<ui::Text>("ABCDEFGHIJKLMNOPQRST");
        t.setResizeTextForBestFit(c.fit);
        ui->layout();
        EXPECT_EQ(t.fittedFontSize(), c.fitted) << c.why;
        EXPECT_EQ(t.overflows(), c.overflows) << c.why;
    }
}

TEST_F(LayoutTest, WideCharactersTakeAWholeEmAndWrappedTextBreaksAtSpaces) {
    const auto& m = ui::textMeasurer();
    // Each of these characters takes three bytes in UTF-8 and a Cyrillic letter two, so the
    // measurer has to count characters, not bytes. The wrap width 0 leaves the text on one line.
    EXPECT_FLOAT_EQ(m.measure("设施升级", 20, 0).x, 80.0f) << "four Chinese characters";
    EXPECT_FLOAT_EQ(m.measure("시설", 20, 0).x, 40.0f) << "two Korean syllables";
    EXPECT_FLOAT_EQ(m.measure("Цена", 20, 0).x, 40.0f) << "four Cyrillic letters";
    // Unwrapped this would be 9 x 5 = 45 wide. Broken at the space, each word is 20 wide and fits
    // in 25; two lines at 1.2 times the size make 24.
    const Vec2 wrapped = m.measure("aaaa bbbb", 10, 25);
    EXPECT_FLOAT_EQ(wrapped.x, 20.0f);
    EXPECT_FLOAT_EQ(wrapped.y, 24.0f) << "two lines";
}

TEST_F(LayoutTest, TextsAreFittedAgainWhenTheRendererBringsItsOwnFonts) {
    // A renderer whose font is twice as wide as the estimate.
    struct WideFont : ui::TextMeasurer {
        ui::Vec2 measure(std::string_view text, float size, float wrap) const override {
            const ui::Vec2 e = ui::EstimatedTextMeasurer().measure(text, size, wrap);
            return {e.x * 2.0f, e.y};
        }
    } wide;
    auto& o = widget("price", nullptr, {0, 0}, {0, 0}, {0, 0}, {200, 40});
    auto& t = o.addComponent<ui::Text>("ABCDEFGHIJ");  // 5 em
    t.setResizeTextForBestFit(true);
    ui->layout();
    EXPECT_EQ(t.fittedFontSize(), 22.0f);
    // The text itself has not changed, so the next layout must drop the size fitted with the old
    // measurer. wide is a local, so the setting has to be cleared before the test ends.
    ui::setTextMeasurer(&wide);
    ui->layout();
    EXPECT_EQ(t.fittedFontSize(), 20.0f) << "10 em in 200 units";
    ui::setTextMeasurer(nullptr);
    ui->layout();
    EXPECT_EQ(t.fittedFontSize(), 22.0f);
}

TEST_F(LayoutTest, WithoutASizeSetTheInterfaceFollowsTheEnginesScreen) {
    // A fresh interface in a run whose screen is 1080 x 1920 (a phone), then resized.
    engine::destroy(&ui->sceneObject());
    engine::destroy(&canvas->sceneObject());
    // Lets the destruction finish before get() is asked for an interface again.
    frame();
    auto& fresh = ui::UserInterface::get();
    engine::Screen::setSize(1080, 1920);
    EXPECT_EQ(fresh.screenSize(), (Vec2{1080, 1920}));
    EXPECT_EQ(fresh.fromScreenPoint({10, 1900}), (Vec2{10, 20})) << "y turned over on the engine's screen";
    engine::Screen::setSize(1280, 720);
    EXPECT_EQ(fresh.screenSize(), (Vec2{1280, 720}));
    fresh.setScreenSize({640, 360});
    EXPECT_EQ(fresh.screenSize(), (Vec2{640, 360})) << "a size set wins";
}

}  // namespace
