// The buttons the tutorial guide's finger walks to: each screen registers
// its button for its guide step only while the guide is in the phase that
// uses it, and only for the facility or building the step is about.
#include "ScreensFixture.h"
#include "flow/GuideTargets.h"

using namespace screenstest;

namespace {

class GuideFingerTargets : public ScreensTest {
protected:
    GuideTargets& targets() { return GuideTargets::instance(); }
    const std::string page1 = "LvUp Facility/panel/facility_1/";
    const std::string buildRow = "LvUp Building/panel/Scroll/Content/build_new/Button";

    // Opens every screen that registers a target, as a player would.
    void visitEveryScreen() {
        setLevels(1, 1, 0, 0);
        setLevels(2, 1, 0, 0);
        setMachines(0, {1});
        setMachines(1, {1});
        setMachines(2, {1});
        open("GoTo LvUpFacility", 2);
        open("GoTo LvUpFacility", 1);
        sendEvent("Back");
        sendEvent("GoTo Facility");
        sendEvent("Back");
        for (int building = 0; building < 3; ++building) {
            open("GoTo LvUpBuilding", building);
            sendEvent("Back");
        }
    }
};

TEST_F(GuideFingerTargets, EachPhaseOfTheGuideRegistersItsOwnButtons) {
    const struct {
        const char* phase;
        int guideStep;
        std::vector<int> registered;
    } cases[] = {
        {"a forced step", 11, {12, 13, 23, 24, 28, 29, 103}},
        {"between the phases", -1, {23, 28, 103}},
        {"the second phase", 101, {23, 28, 103}},
        {"the tutorial finished", -2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        targets().clear();
        domain().guideStepId = c.guideStep;
        visitEveryScreen();
        std::vector<int> registered;
        for (int step : {12, 13, 17, 19, 23, 24, 28, 29, 103})
            if (targets().target(step)) registered.push_back(step);
        EXPECT_EQ(registered, c.registered);
        EXPECT_EQ(targets().size(), c.registered.size());
    }
}

TEST_F(GuideFingerTargets, TheTargetsAreTheButtonsTheStepsPress) {
    domain().guideStepId = 11;
    visitEveryScreen();
    // Facility 1's page, not facility 2's shown before it.
    EXPECT_EQ(targets().target(13), &find(page1 + "Header/Close"));
    EXPECT_EQ(targets().target(12), &find(page1 + "Items/Item0/Button"));
    EXPECT_EQ(targets().target(103), &find("Management/panel/Scroll/Content/facility_2/Button"));
    // The building screen keeps one build row for whichever hall it shows: both steps point at it.
    EXPECT_EQ(targets().target(23), &find(buildRow));
    EXPECT_EQ(targets().target(28), &find(buildRow));

    // A build row made afresh replaces the earlier target of its step.
    setMachines(0, {1, 1, 1, 1, 1, 1});
    setMachines(1, {1, 1, 1, 1, 1, 1});
    open("GoTo LvUpBuilding", 0);  // full: no build row, the old one is destroyed
    frames(1);
    EXPECT_EQ(targets().target(28), nullptr);
    EXPECT_EQ(targets().target(23), nullptr);
    sendEvent("Back");
    setMachines(0, {1, 1});
    open("GoTo LvUpBuilding", 0);
    ASSERT_NE(targets().target(23), nullptr);
    EXPECT_EQ(targets().target(23), &find(buildRow));
}

}  // namespace
