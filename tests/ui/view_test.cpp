// Views shown and hidden by category and name, with their start delay and
// animations; exclusive categories; the popup queue on "MasterCanvas"; the
// navigation graph following game events, and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "ui/Image.h"
#include "ui/NavigationGraph.h"
#include "ui/PopupQueue.h"
#include "ui/UiFixture.h"
#include "ui/View.h"

namespace {

using State = ui::View::State;

// Builds views on the shared UI fixture. Popup queues are reached through a static call and would
// carry over from one test to the next, so they are reset on both sides of each test.
class ViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::PopupQueue::resetAll();
    }
    void TearDown() override {
        // Done before the base tears down, so the queues let go of their state while the UI still
        // stands.
        ui::PopupQueue::resetAll();
        UiTest::TearDown();
    }
    // Makes a root widget with an image and a view, switched off unless the caller passes false.
    // The category is set only after the component is added, so tests run a frame or look the view
    // up after this returns, not before.
    ui::View& view(std::string category, std::string name, bool hidden = true) {
        auto& o = widget(name, nullptr, {0, 0}, {0, 0}, {0, 0}, {720, 200});
        o.addComponent<ui::Image>();
        o.setActive(!hidden);
        auto& v = o.addComponent<ui::View>();
        v.category = std::move(category);
        return v;
    }
    // Gives null when no view matches both the category and the name.
    ui::View* find(const char* category, const char* name) { return ui->views().find(category, name); }
};

TEST_F(ViewTest, AViewWaitsItsStartDelayThenAnimatesIn) {
    auto& v = view("Transport", "LvUp Building");
    v.startDelay = 0.4f;
    // As the table below shows, these are the length, the ease, whether it fades, the scale it
    // starts from and the offset it starts from.
    v.showAnimation = {0.25f, ui::Ease::Linear, true, 0.5f, {0, 100}};
    frame();
    v.show();
    // Visible here means asked to be shown: it is already true while the state is Showing and
    // alpha is still 0. The object is switched on at once too, so that it gets frames to count
    // down its delay.
    EXPECT_TRUE(v.isVisible()) << "visible from the moment it is asked";
    EXPECT_TRUE(v.sceneObject().activeSelf());
    struct Point {
        float dt;
        float alpha;
        float scale;
        float offsetY;
        State state;
        const char* why;
    };
    // The first two steps use up the 0.4 s delay. Then 0.125 s is half of the 0.25 s animation:
    // alpha 0.5, scale halfway from 0.5 to 1 = 0.75, offset halfway from 100 to 0 = 50. The first
    // pose is held throughout the delay, so nothing flashes up at full size.
    const Point points[] = {
        {0.25f, 0.0f, 0.5f, 100.0f, State::Showing, "waiting: not drawn yet"},
        {0.15f, 0.0f, 0.5f, 100.0f, State::Showing, "0.4 s: the animation starts from its first pose"},
        {0.125f, 0.5f, 0.75f, 50.0f, State::Showing, "half way"},
        {0.125f, 1.0f, 1.0f, 0.0f, State::Visible, "at rest"},
    };
    for (const auto& p : points) {
        frame(p.dt);
        EXPECT_NEAR(v.alpha(), p.alpha, 1e-4f) << p.why;
        EXPECT_NEAR(v.sceneObject().transform().localScale.x, p.scale, 1e-4f) << p.why;
        EXPECT_NEAR(v.sceneObject().getComponent<ui::RectTransform>()->anchoredPosition.y, p.offsetY, 1e-3f) << p.why;
        EXPECT_EQ(v.state(), p.state) << p.why;
    }
}

TEST_F(ViewTest, HidingPlaysItsAnimationThenSwitchesTheObjectOffAtRest) {
    auto& v = view("Popup", "Popup_Info", false);
    // For hiding, the scale is where the animation ends, not where it starts: 1 shrinks towards
    // 0.85 over 0.15 s, so after 0.1 s it is about 0.9.
    v.hideAnimation = {0.15f, ui::Ease::Linear, false, 0.85f, {0, 0}};
    std::vector<std::string> heard;
    // The two events frame the animation: the first belongs to the request, the second to the
    // moment the object is off.
    v.onHide.add([&] { heard.push_back("hide"); });
    v.onHidden.add([&] { heard.push_back("hidden"); });
    frame();
    v.hide();
    // Hidden is true as soon as it is asked, although the object stays active until the animation
    // is over. Code that needs the object off must wait for onHidden.
    EXPECT_TRUE(v.isHidden());
    frame(0.1f);
    EXPECT_TRUE(v.sceneObject().activeSelf()) << "still animating";
    EXPECT_LT(v.sceneObject().transform().localScale.x, 1.0f);
    // Completes the 0.15 s. The scale goes back to 1 once the object is off; left at 0.85, it
    // would carry over into the next show.
    frame(0.05f);
    EXPECT_FALSE(v.sceneObject().activeSelf());
    EXPECT_EQ(v.sceneObject().transform().localScale.x, 1.0f) << "back at rest for the next show";
    EXPECT_EQ(heard, (std::vector<std::string>{"hide", "hidden"}));
}

TEST_F(ViewTest, ViewsAreFoundByCategoryAndTheirNameAsItIsNow) {
    auto& page = view("Transport", "template");
    view("Popup", "template");
    // Renamed after the view was added, so the lookup has to read the object's present name and
    // not one remembered from when the view was made.
    page.setName("facility_child_view_3");
    EXPECT_EQ(find("Transport", "facility_child_view_3"), &page);
    EXPECT_EQ(find("Transport", "template"), nullptr);
    EXPECT_NE(find("Popup", "template"), nullptr) << "another category, another view";

    // Collects what is logged from here on, so the test can check that a failed lookup is reported
    // as an error and not only returned as false.
    engine::Log::Capture log;
    EXPECT_FALSE(ui->views().showView("Transport", "missing"));
    EXPECT_TRUE(log.containsError("no view \"missing\" in category \"Transport\""));

    // The view drops out of lookups at once, before the frame that completes the destruction, so
    // nobody can show a view that is about to vanish.
    engine::destroy(&page.sceneObject());
    EXPECT_EQ(find("Transport", "facility_child_view_3"), nullptr) << "on its way out: no longer found";
    frame();
    EXPECT_EQ(find("Transport", "facility_child_view_3"), nullptr) << "gone with its object";
}

TEST_F(ViewTest, ShowingAViewOfAnExclusiveCategoryHidesTheOthers) {
    ui->views().setExclusive("Screen");
    auto& main = view("Screen", "MainMenu", false);
    auto& building = view("Screen", "LvUp Building");
    auto& top = view("Overlay", "TopView", false);
    frame();
    // Called on the view itself and not through ui->views(), so exclusivity has to hold whichever
    // way a view is shown.
    building.show();
    EXPECT_TRUE(building.isVisible());
    EXPECT_TRUE(main.isHidden()) << "same exclusive category";
    EXPECT_TRUE(top.isVisible()) << "another category";
    ui->views().hideCategory("Overlay");
    EXPECT_TRUE(top.isHidden());
    EXPECT_EQ(ui->views().visibleViews("Screen"), (std::vector<ui::View*>{&building}));
}

TEST_F(ViewTest, PopupsShowOneAtATimeInTheOrderAskedFor) {
    auto& offline = view("Popup", "Popup_Offlinenew");
    auto& praise = view("Popup", "Popup_Praise");
    auto& option = view("Popup", "Popup_Option");
    frame();
    auto& queue = ui::PopupQueue::canvas("MasterCanvas");
    queue.Show("Popup_Offlinenew");
    queue.Show("Popup_Praise");
    queue.Show("Popup_Option");
    // A name that already waits is not queued twice. After these four calls the first popup is
    // showing and the queue holds Popup_Praise, Popup_Option.
    queue.Show("Popup_Praise");  // already waiting
    EXPECT_TRUE(offline.isVisible());
    EXPECT_TRUE(praise.isHidden());
    EXPECT_EQ(queue.waiting(), (std::deque<std::string>{"Popup_Praise", "Popup_Option"}));
    EXPECT_TRUE(queue.isAnyPopupVisible());

    // The queue is not told directly: it has to notice that its current popup was hidden, and it
    // shows the next one within this same call, with no frame in between.
    offline.hide();  // the popup closes itself
    EXPECT_TRUE(praise.isVisible());
    EXPECT_EQ(queue.current(), "Popup_Praise");
    // Dropped before the current popup is closed, so closing that one leaves nothing to follow. In
    // the other order Popup_Option would show and the checks below would fail.
    EXPECT_TRUE(queue.Close("Popup_Option")) << "a waiting popup can be dropped";
    EXPECT_TRUE(queue.Close("Popup_Praise"));
    EXPECT_TRUE(praise.isHidden());
    EXPECT_FALSE(queue.isAnyPopupVisible());
    EXPECT_TRUE(option.isHidden());
    // Neither showing nor waiting any more, so there is nothing to close and the answer is false.
    EXPECT_FALSE(queue.Close("Popup_Praise"));
}

TEST_F(ViewTest, APopupMissingFromBuiltScreensIsReportedAndSkipped) {
    auto& option = view("Popup", "Popup_Option");
    frame();
    engine::Log::Capture log;
    auto& queue = ui::PopupQueue::canvas("MasterCanvas");
    queue.Show("Popup_Nowhere");
    EXPECT_TRUE(log.containsError("canvas \"MasterCanvas\" has no popup \"Popup_Nowhere\"; it is skipped"));
    // Nobody could close it: it must not hold back the station's taps for good.
    EXPECT_FALSE(queue.isAnyPopupVisible());
    // The record of requests keeps a skipped name as well, so it tells what was asked for and not
    // what was shown.
    EXPECT_EQ(queue.requested(), (std::vector<std::string>{"Popup_Nowhere"}));

    // Waiting behind a popup that shows, it is skipped in turn and the next one shows.
    auto& offline = view("Popup", "Popup_Offlinenew");
    frame();
    queue.Show("Popup_Offlinenew");
    queue.Show("Popup_Nowhere");
    queue.Show("Popup_Option");
    // One hide moves the queue on by two: Popup_Nowhere has no view and is passed over, then
    // Popup_Option shows, all inside this call.
    offline.hide();
    EXPECT_EQ(queue.current(), "Popup_Option");
    EXPECT_TRUE(option.isVisible());
    EXPECT_FALSE(queue.Close("Popup_Nowhere"));
}

// Adds a graph of three nodes over three hidden views. A node names the views it shows and the
// views it hides; transitions tie an event to the node it leads to.
class NavigationTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        main = &view("Transport", "MainMenu");
        facility = &view("Transport", "LvUp Facility");
        management = &view("Transport", "Management");
        auto& g = ui->graph("TransportGraphController");
        // The second list holds what this node shows, the third what it hides. A view in neither
        // list is not named by the node, so a new screen has to be entered in the lists of the
        // nodes that should hide it.
        g.addNode(
            {"MainMenu", {{"Transport", "MainMenu"}}, {{"Transport", "LvUp Facility"}, {"Transport", "Management"}}});
        g.addNode({"LvUpFacility", {{"Transport", "LvUp Facility"}}, {{"Transport", "MainMenu"}}});
        g.addNode({"Management", {{"Transport", "Management"}}, {{"Transport", "MainMenu"}}});
        // An empty source means the event works from whichever node is current, which lets a
        // facility open over the management screen.
        g.addTransition({"", "GoTo LvUpFacility", "LvUpFacility"});
        g.addTransition({"", "GoTo Facility", "Management"});
        // With the flag set and no target, the graph returns to the node it came from. Close is
        // declared twice and the current node decides which applies; MainMenu has neither, so
        // there the event does nothing.
        g.addTransition({"LvUpFacility", "Close", "", true});
        g.addTransition({"Management", "Close", "MainMenu"});
        graph = &g;
        frame();
    }
    ui::View* main = nullptr;
    ui::View* facility = nullptr;
    ui::View* management = nullptr;
    ui::NavigationGraph* graph = nullptr;
};

TEST_F(NavigationTest, GameEventsMoveBetweenScreensAndBackReturns) {
    // Asserted, since each later check depends on starting from this node.
    ASSERT_TRUE(graph->goTo("MainMenu"));
    EXPECT_TRUE(main->isVisible());
    ui->events().send("GoTo Facility");
    EXPECT_EQ(graph->current(), "Management");
    EXPECT_TRUE(management->isVisible());
    EXPECT_TRUE(main->isHidden());
    ui->events().send("GoTo LvUpFacility");  // a facility tapped over the management screen
    EXPECT_EQ(graph->current(), "LvUpFacility");
    EXPECT_TRUE(facility->isVisible());
    // The path so far is MainMenu, Management, LvUpFacility, so going back gives Management and
    // not the main screen.
    ui->events().send("Close");  // back, to where it came from
    EXPECT_EQ(graph->current(), "Management");
    EXPECT_TRUE(management->isVisible());
    ui->events().send("Close");  // from the management screen: always the main screen
    EXPECT_EQ(graph->current(), "MainMenu");
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(management->isHidden());
    // Event names are matched whole: this one begins with a node's name but belongs to no
    // transition.
    ui->events().send("LvUpFacility_3");
    EXPECT_EQ(graph->current(), "MainMenu") << "an event without a transition changes nothing";
}

TEST_F(NavigationTest, BackWithNothingBeforeAndUnknownNodesChangeNothing) {
    // Before the first goTo there is no current node and no history, and back says so by returning
    // false.
    EXPECT_FALSE(graph->back());
    graph->goTo("MainMenu");
    engine::Log::Capture log;
    EXPECT_FALSE(graph->goTo("Legendary"));
    EXPECT_TRUE(log.containsError("navigation graph \"TransportGraphController\" has no node \"Legendary\""));
    EXPECT_EQ(graph->current(), "MainMenu");
    // The first goTo left nothing to go back to, and the failed one must not have added to the
    // history; otherwise back would succeed here.
    EXPECT_FALSE(graph->back());
    ui->events().send("Close");
    EXPECT_EQ(graph->current(), "MainMenu") << "Close means nothing on the main screen";
}

}  // namespace
