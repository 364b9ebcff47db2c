// Widgets that show state: the pager's pages, the progress indicator's bar
// and text, and what the draw list tells a renderer about each widget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Pager.h"
#include "ui/ProgressIndicator.h"
#include "ui/Text.h"
#include "ui/UiFixture.h"
#include "ui/View.h"

namespace {

// Needs no set-up beyond the shared UI fixture; each test builds its own widgets.
class WidgetTest : public uitest::UiTest {};

TEST_F(WidgetTest, APagerShowsOnePageAndWrapsAroundBothWays) {
    auto& pagerObject = widget("pager", nullptr, {0, 0}, {0, 0}, {0, 0}, {720, 400});
    auto& pager = pagerObject.addComponent<ui::Pager>();
    std::vector<engine::SceneObject*> pages;
    // The pages share one name, so the pager has to tell them apart by their place among its
    // children.
    for (int i = 0; i < 3; ++i) pages.push_back(&widget("page", &pagerObject, {0, 0}, {0, 0}, {0, 0}, {720, 400}));
    pages[2]->addComponent<ui::View>().category = "Transport";  // a page with a view goes through it
    std::vector<int> heard;
    pager.onPageChanged.add([&](int page) { heard.push_back(page); });
    frame();
    // Reads the pages' active flags afresh on each call. It follows the raw pointers, so it must
    // not be called after pages are destroyed below.
    auto shown = [&] {
        std::vector<bool> out;
        for (auto* p : pages) out.push_back(p->activeSelf());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "the first page at start";
    // The index goes 0, then 2 by wrapping back, 0 by wrapping forward, and 1 by choice, while 7
    // is ignored. That is why the listener hears 2, 0, 1: neither the page shown at start nor the
    // refused one is announced.
    pager.previous();
    EXPECT_EQ(pager.currentPage(), 2) << "back from the first is the last";
    EXPECT_TRUE(pages[2]->getComponent<ui::View>()->isVisible());
    pager.next();
    EXPECT_EQ(pager.currentPage(), 0) << "forward from the last is the first";
    pager.showPage(1);
    pager.showPage(7);  // out of range: nothing
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(heard, (std::vector<int>{2, 0, 1}));

    engine::destroy(pages[0]);
    engine::destroy(pages[2]);
    // Completes the two destructions, so the pager is left with a single child. Its next page
    // would be the same one, and no event is sent for that.
    frame();
    pager.next();
    EXPECT_EQ(heard.size(), 3u) << "a single page does not page";
}

TEST_F(WidgetTest, AProgressIndicatorKeepsItsValueInRangeAndWritesItsText) {
    auto& bar = widget("Progressor", nullptr, {0, 0}, {0, 0}, {0, 0}, {300, 14});
    auto& label = widget("Text", &bar, {0, 0}, {0, 0}, {0, 0}, {300, 20});
    auto& text = label.addComponent<ui::Text>();
    auto& p = bar.addComponent<ui::ProgressIndicator>();
    // The text is found by a path from the indicator's own object, so the label has to be its
    // child and carry this name.
    p.textTarget.setPath("Text");
    p.setSuffix("/min");
    struct Case {
        float min, max, value;
        float normalized;
        const char* shown;
        const char* why;
    };
    // The first case gives 450 / 600 = 0.75. In the second, 25 is cut to 20, which is the end of
    // 10 to 20 and so 1. The last has a width of 0, where the same division would be by zero, so
    // full is a case of its own.
    const Case cases[] = {
        {0, 600, 450, 0.75f, "450/min", "double earnings: 450 s of 600"},
        {10, 20, 25, 1.0f, "20/min", "kept at the maximum"},
        {10, 20, 3, 0.0f, "10/min", "kept at the minimum"},
        {20, 20, 20, 1.0f, "20/min", "an empty range reads full (the last stage)"},
    };
    for (const auto& c : cases) {
        // The range goes in before the value, because the value is held to the limits in force
        // when it is set.
        p.setMinValue(c.min);
        p.setMaxValue(c.max);
        p.setValue(c.value);
        EXPECT_FLOAT_EQ(p.normalizedValue(), c.normalized) << c.why;
        EXPECT_EQ(text.text(), c.shown) << c.why;
    }
    // No frame runs in this test, so the layout is asked for by hand before the widgets are
    // collected.
    ui->layout();
    ui::DrawList list;
    ui->collect(list);
    // One item for the bar and one for its label, the parent first. The fill is what the last case
    // left behind, the empty range that reads full.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].kind, ui::DrawKind::Progress);
    EXPECT_FLOAT_EQ(list.items[0].fill, 1.0f);
}

TEST_F(WidgetTest, TheDrawListCarriesWhatARendererNeeds) {
    ui->setScreenSize({360, 640});  // canvas scale 0.5
    auto& card = widget("card", nullptr, {0, 0}, {0, 0}, {20, 40}, {400, 200});
    auto& image = card.addComponent<ui::Image>("Sprites/BuildIcon/2/0");
    image.style = "card";
    image.color = ui::Color::rgba(255, 255, 255, 128);
    auto& view = card.addComponent<ui::View>();
    // Multiplies with the image's own alpha: 0.5 * 128 / 255 is about 0.251, close enough to the
    // 0.25 checked below.
    view.setFade(0.5f);
    auto& money = widget("money", &card, {0, 0}, {0, 0}, {0, 0}, {400, 60});
    auto& t = money.addComponent<ui::Text>("12.3K");
    t.setFontSize(40);
    // The parsed colour is dereferenced without a check, which is fine only because this literal
    // is well formed.
    t.outlineColor = *ui::Color::parse("#5A3E00");
    t.outlineWidth = 2;
    t.bold = true;
    auto& button = widget("button", &card, {0, 0}, {0, 0}, {0, 100}, {200, 80}).addComponent<ui::Button>();
    button.setInteractable(false);
    frame();

    ui::DrawList list;
    ui->collect(list);
    // The card comes before its two children, in the order they were added, so the indexes below
    // depend on the order of creation above.
    ASSERT_EQ(list.items.size(), 3u);
    const ui::DrawItem& a = list.items[0];
    EXPECT_EQ(a.kind, ui::DrawKind::Image);
    EXPECT_EQ(a.picture, "Sprites/BuildIcon/2/0");
    EXPECT_EQ(a.style, "card");
    // Position and size are both halved: 20, 40, 400, 200 becomes 10, 20, 200, 100.
    EXPECT_EQ(a.rect, (ui::Rect{10, 20, 200, 100})) << "pixels at scale 0.5";
    EXPECT_NEAR(a.color.a, 0.25f, 1e-3f) << "the view's fade times the colour's own";
    const ui::DrawItem& b = list.items[1];
    EXPECT_EQ(b.text, "12.3K");
    EXPECT_FLOAT_EQ(b.fontSize, 20.0f) << "font sizes scale with the canvas";
    EXPECT_FLOAT_EQ(b.outlineWidth, 1.0f);
    EXPECT_TRUE(b.bold);
    EXPECT_EQ(b.depth, 2);
    EXPECT_EQ(list.items[2].state, ui::ControlState::Disabled);

    // The fade reaches the whole subtree: the text and the button have no view of their own, yet
    // they vanish with the card.
    view.setFade(0.0f);
    ui->layout();
    // The list still holds the three items from before, so collect has to empty it first and not
    // append.
    ui->collect(list);
    EXPECT_TRUE(list.items.empty()) << "a fully faded view draws nothing";
}

}  // namespace
