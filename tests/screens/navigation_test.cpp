// The shipped navigation graph over the shipped screens: each "GoTo ..."
// shows its screen alone, and "Back" returns to where the player came from.
#include "ScreensFixture.h"

using namespace screenstest;

namespace {

using Navigation = ScreensTest;

TEST_F(Navigation, TheShippedGraphSwitchesScreensAndGoesBack) {
    auto& graph = ui->graph("TransportGraphController");
    graph.goTo("MainMenu");
    engine().frame(0.02f);

    struct Step {
        const char* event;
        const char* node;
        const char* shown;
    };
    const Step steps[] = {
        {"GoTo LvUpFacility", "LvUpFacility", "LvUp Facility"},
        {"Back", "MainMenu", "MainMenu"},
        {"GoTo Facility", "Management", "Management"},
        {"GoTo LvUpBuilding", "LvUpBuilding", "LvUp Building"},  // a building tapped over the management screen
        {"Back", "Management", "Management"},
        {"Back", "MainMenu", "MainMenu"},
        {"GoTo Park", "Park", "Park"},
        {"GoTo MainMenu", "MainMenu", "MainMenu"},
    };
    for (const auto& s : steps) {
        ui->events().send(s.event);
        EXPECT_EQ(graph.current(), s.node) << s.event;
        const auto visible = ui->views().visibleViews("Transport");
        ASSERT_EQ(visible.size(), 1u) << s.event;
        EXPECT_EQ(visible[0]->name(), s.shown) << s.event;
        engine().frame(0.5f);
    }
}

}  // namespace
