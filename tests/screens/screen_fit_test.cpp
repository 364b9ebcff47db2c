// The upgrade, management and legendary screens and the settings and rating
// popups laid out for a landscape window and a portrait one (a phone held
// upright): everything drawn lies inside the window, inside its own clip,
// every text reads at least 12 pixels and fits its box.
#include <string>

#include "ScreensFixture.h"
#include "ui/Canvas.h"
#include "ui/DrawList.h"
#include "ui/PopupQueue.h"
#include "ui/Text.h"

using namespace screenstest;

namespace {

struct Opening {
    const char* event;
    int id;
};

class ScreenFit : public ScreensTest, public ::testing::WithParamInterface<ui::Vec2> {};

TEST_P(ScreenFit, EveryUpgradeScreenFitsTheWindowWithReadableText) {
    const ui::Vec2 window = GetParam();
    setLevels(1, 1, 1, 1);
    setLevels(2, 1, 0, 0);
    for (int b = 0; b < 3; ++b) domain().buildDomains[static_cast<std::size_t>(b)].childrenlevels = {1, 1};
    ui->setScreenSize(window);
    for (const Opening o : {Opening{"GoTo LvUpFacility", 1}, Opening{"GoTo LvUpFacility", 2},
                            Opening{"GoTo LvUpBuilding", 0}, Opening{"GoTo Park", 0}, Opening{"GoTo Facility", 0},
                            Opening{"GoTo Propaganda", 0}, Opening{"GoTo Property", 0}, Opening{"GoTo Legendary", -1},
                            Opening{"Popup_Option", -1}, Opening{"Popup_Praise", -1}}) {
        SCOPED_TRACE(std::string(o.event) + " " + std::to_string(o.id));
        const bool popup = std::string_view(o.event).starts_with("Popup_");
        if (popup) {
            ui::PopupQueue::canvas("MasterCanvas").Show(o.event);
            frames(40);
        } else if (o.id < 0) {
            sendEvent(o.event);
        } else {
            open(o.event, o.id);
        }
        ui->layout();
        ui::DrawList list;
        ui->collect(list);
        int texts = 0;
        for (const ui::DrawItem& item : list.items) {
            if (item.color.a <= 0.0f) continue;
            const ui::Rect shown = item.rect.intersect(item.clip);
            if (shown.empty()) continue;  // scrolled out of sight
            const std::string what = item.graphic ? item.graphic->sceneObject().name() : "?";
            // A popup is checked on its own canvas; the main screen beneath is the main screen's test.
            if (popup && item.graphic && ui::Canvas::of(item.graphic->sceneObject()) &&
                ui::Canvas::of(item.graphic->sceneObject())->sceneObject().name() != "MasterCanvas")
                continue;
            EXPECT_TRUE(item.rect.x >= -0.5f && item.rect.y >= -0.5f && item.rect.right() <= window.x + 0.5f &&
                        item.rect.bottom() <= window.y + 0.5f)
                << what << " reaches out of the window: " << item.rect.x << ", " << item.rect.y << " to "
                << item.rect.right() << ", " << item.rect.bottom();
            if (item.kind != ui::DrawKind::Text || item.text.empty()) continue;
            ++texts;
            EXPECT_GE(item.fontSize, 11.99f) << what << " \"" << item.text << "\" reads at " << item.fontSize << " px";
            const auto* text = dynamic_cast<const ui::Text*>(item.graphic);
            EXPECT_FALSE(text && text->overflows()) << what << " \"" << item.text << "\" does not fit its box";
        }
        EXPECT_GT(texts, 5);
        ui::PopupQueue::canvas("MasterCanvas").Close(o.event);
        ui->events().send("Back");
        frames(40);
    }
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, ScreenFit,
                         ::testing::Values(ui::Vec2{1280, 720}, ui::Vec2{450, 800}, ui::Vec2{960, 540}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
