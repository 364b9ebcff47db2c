// What the player sees of the mechanics: the service progress indicator each
// counter copies from its owner (a bar, or the ring over the counter), and
// the skins' colours from assets/skins.json.
#include "StationFixture.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ViewCheck.h"
#include "station/CircleProgress.h"
#include "station/OfficeCom.h"
#include "station/Passenger.h"
#include "station/SkinPalette.h"
#include "ui/ProgressIndicator.h"

using namespace stationtest;
using PassengerOrvellan::SkinColours;
using PassengerOrvellan::SkinPalette;

namespace {

// Adds nothing to the station fixture; the separate name only groups the tests of what is drawn.
class Presentation : public StationTest {};

}  // namespace

// Entry leads to a served node and on to a sink, with a single passenger, so the counter performs
// exactly one service. The test follows its indicator from creation through half way and release
// to the disabled counter.
TEST_F(Presentation, ACounterShowsItsServiceOnACopyOfItsOwnersIndicator) {
    Node& entry = node("Entry");
    Node& service = node("Service", {.position = {1, 0, 0}});
    Node& exit = node("Exit", {.position = {3, 0, 0}, .selector = Kind::Sink});
    link(entry, {&service});
    link(service, {&exit});
    spawnAt(entry, InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 0.1f, 1);
    auto& owner = engine::createObject("Office", hall).addComponent<PassengerOrvellan::OfficeCom>();
    auto& indicator = engine::createObject("CircleProgress");
    indicator.addComponent<ui::ProgressIndicator>();
    // The template stays inactive, so the later check that the counter's indicator is active shows
    // that the copy is switched on separately from its source.
    indicator.setActive(false);
    auto& canvas = engine::createObject("GameWorldCanvas");
    owner.progressTemplate = &indicator;
    owner.GameWorldCanvas = &canvas;
    Counter& counter = counterFor(service, 2.0f, 0);
    // The counter reaches the template and the canvas through this owner, so both are set on it
    // before build() and the first frame, after which the copy must exist.
    counter.baseCom = &owner;
    counter.player = &counter.sceneObject();
    build();
    frames(1);
    ASSERT_TRUE(counter.progress);
    EXPECT_EQ(counter.progress->parent(), &canvas);
    EXPECT_TRUE(counter.progress->activeSelf());
    auto* bar = counter.progress->getComponent<ui::ProgressIndicator>();
    ASSERT_NE(bar, nullptr);

    ASSERT_TRUE(runUntil([&] { return counter._agentCount == 1; }, 3.0f));
    // One second of frames into a service of two seconds gives 1 / 2 = 0.5. The tolerance of 0.05
    // stands for 0.1 s, which absorbs the steps lost around the start of the service.
    frames(int(1.0f / kStep));
    EXPECT_NEAR(bar->normalizedValue(), 0.5f, 0.05f) << "half way through a two-second service";
    ASSERT_TRUE(runUntil([&] { return counter.Releases() == 1; }, 3.0f));
    // Exact equality is meant: after the release the bar goes back to zero itself, not to a small
    // remainder.
    EXPECT_EQ(bar->normalizedValue(), 0.0f);

    counter.setEnabled(false);
    EXPECT_FALSE(counter.progress->activeSelf()) << "a disabled counter hides its indicator";
}

// The counter's ring: a copy of the owner's CircleProgress that follows the
// counter's look, fills with the service and switches its rings off while
// its place is off screen.
TEST_F(Presentation, ACounterDrivesItsOwnRingWhichFollowsItAndHidesOffScreen) {
    // Answers the view question from a flag the test owns. The engine takes ownership of the
    // check, so holding a pointer to the flag lets the test change the answer afterwards; the
    // position and the size asked about are ignored.
    struct Screen final : engine::ViewCheck {
        bool* shows;
        explicit Screen(bool* s) : shows(s) {}
        bool isInView(const glm::vec3&, float) const override { return *shows; }
    };
    bool onScreen = true;
    engine::Engine::current().setViewCheck(std::make_unique<Screen>(&onScreen));

    Node& entry = node("Entry");
    Node& service = node("Service", {.position = {1, 0, 0}});
    Node& exit = node("Exit", {.position = {3, 0, 0}, .selector = Kind::Sink});
    link(entry, {&service});
    link(service, {&exit});
    spawnAt(entry, InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 0.1f, 1);
    auto& owner = engine::createObject("Office", hall).addComponent<PassengerOrvellan::OfficeCom>();
    auto& widget = engine::createObject("CircleProgress");
    auto& ring = widget.addComponent<PassengerOrvellan::CircleProgress>();
    // The parts get their names here because the two paths set below find them by name under the
    // widget.
    for (const char* part : {"Track", "Fill"})
        engine::createObject(part, &widget).addComponent<engine::Shape>().kind = engine::ShapeKind::Ring;
    ring.progressBg.setPath("Track");
    ring.progressTarget.setPath("Fill");
    widget.setActive(false);
    auto& canvas = engine::createObject("GameWorldCanvas");
    owner.progressTemplate = &widget;
    owner.GameWorldCanvas = &canvas;
    auto& look = engine::createObject("Desk", hall);
    // The look is an object apart from the counter's own, so the ring can only pass the later
    // position check by following the look.
    look.transform().setPosition({4, 0, 2});
    Counter& counter = counterFor(service, 2.0f, 0);
    counter.baseCom = &owner;
    counter.player = &look;
    build();
    frames(1);
    ASSERT_TRUE(counter.progress);
    auto* copy = counter.progress->getComponent<PassengerOrvellan::CircleProgress>();
    ASSERT_NE(copy, nullptr);
    // The paths are resolved against the copy's own root. Resolved against the template they would
    // give shapes that exist too, which is why the track's parent is checked next.
    engine::Shape* track = copy->progressBg.get(*counter.progress.get());
    engine::Shape* fill = copy->progressTarget.get(*counter.progress.get());
    ASSERT_TRUE(track && fill);
    EXPECT_EQ(track->sceneObject().parent(), counter.progress.get()) << "the copy drives its own track";
    EXPECT_EQ(counter.progress->parent(), &canvas);
    EXPECT_FALSE(track->sceneObject().activeSelf()) << "no track before any service";

    ASSERT_TRUE(runUntil([&] { return counter._agentCount == 1; }, 3.0f));
    frames(int(1.0f / kStep));
    EXPECT_NEAR(fill->fill, 0.5f, 0.05f) << "half way through a two-second service";
    EXPECT_TRUE(track->sceneObject().activeSelf());
    // Moved from x = 4 to x = 6 in the middle of the service; a ring placed only once, at creation
    // or at the start of a service, would still be at 4.
    look.transform().setPosition({6, 0, 2});
    frames(1);
    EXPECT_NEAR(counter.progress->transform().position().x, 6.0f, 1e-4f) << "the ring follows its counter";

    // Two separate switches are at work: being off screen disables the shape components, while
    // being idle deactivates the track's object. The checks after the release therefore look at
    // both, with the view restored first.
    onScreen = false;
    frames(1);
    EXPECT_FALSE(track->enabled() || fill->enabled()) << "off screen the rings are not drawn";
    onScreen = true;
    ASSERT_TRUE(runUntil([&] { return counter.Releases() == 1; }, 3.0f));
    EXPECT_TRUE(fill->enabled());
    EXPECT_EQ(fill->fill, 0.0f);
    EXPECT_FALSE(track->sceneObject().activeSelf()) << "an idle counter shows no ring";
    // The check holds the address of a local flag, so it is removed before that flag goes out of
    // scope.
    engine::Engine::current().setViewCheck(nullptr);
}

// A ring whose widget also carries an indicator shows the same value on it,
// however the indicator came under the widget since the last value.
TEST_F(Presentation, ARingFindsTheIndicatorUnderItsWidgetAfterEveryChange) {
    auto& widget = engine::createObject("Ring");
    auto& ring = widget.addComponent<PassengerOrvellan::CircleProgress>();
    auto& label = engine::createObject("Label");
    auto& held = engine::createObject("Holder", &widget);
    // With no indicator under the widget the call has to pass quietly. It also gives the ring a
    // chance to remember that it found none, which would make the first step below fail.
    ring.OnProgressChanged(0.1f);  // nothing to show it on yet
    // Each change alters the objects under the widget and returns the indicator that the next
    // value must reach.
    struct Step {
        const char* what;
        std::function<ui::ProgressIndicator*()> change;
    };
    const Step steps[] = {
        {"added to a child", [&] { return &held.addComponent<ui::ProgressIndicator>(); }},
        {"the child freed, another object moved under the widget",
         [&] {
             // Destroyed at once and not at the end of the frame, so a pointer kept from the first
             // step would now dangle. The new indicator is added while its object is still outside
             // the widget, so only the move brings it in.
             engine::Engine::current().scene().destroyImmediate(&held);
             auto& bar = label.addComponent<ui::ProgressIndicator>();
             label.setParent(&widget);
             return &bar;
         }},
    };
    // The value differs at each step, 0.2 and then 0.4, so a value left from an earlier call
    // cannot pass for the new one.
    float value = 0.2f;
    for (const auto& step : steps) {
        ui::ProgressIndicator* indicator = step.change();
        ring.OnProgressChanged(value);
        EXPECT_NEAR(indicator->value(), value, 1e-6f) << step.what;
        value += 0.2f;
    }
}

TEST_F(Presentation, ThePaletteReadsColoursAndRefusesDamagedOnes) {
    // Upper and lower case hex digits are both accepted, and a list may be empty as long as it is
    // present.
    const auto good = SkinColours::parse(R"({"passengers": ["#ff0000"], "cars": ["#00ff00", "#0000FF"],
                                             "vehicleStages": []})");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->passengers[0], engine::Colour::rgb(0xff0000));
    EXPECT_EQ(good->cars[1], engine::Colour::rgb(0x0000ff));

    // The error is only a part of the message to look for, so some cases give just the path and
    // the reason.
    struct Case {
        const char* text;
        const char* error;
    };
    // Far beyond the limit of 128 levels, so the text has to be refused by depth and not by
    // running out of stack. The string is a named local because the case keeps only a pointer to
    // its characters.
    const std::string deep = R"({"passengers": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
    for (const Case c :
         {Case{"[1, 2]", "skins.json: expected an object, found an array"}, Case{"{", "skins.json: not valid JSON: "},
          Case{deep.c_str(), "skins.json: nested deeper than 128 levels"},
          Case{R"({"passengers": [], "cars": []})", "skins.json: /vehicleStages: missing"},
          Case{R"({"passengers": [], "cars": {}, "vehicleStages": []})", "/cars: expected an array, found an object"},
          Case{R"({"passengers": ["#12345"], "cars": [], "vehicleStages": []})",
               "/passengers/0: \"#12345\" is not a colour"},
          Case{R"({"passengers": ["#1234zz"], "cars": [], "vehicleStages": []})", "/passengers/0: \"#1234zz\""},
          Case{R"({"passengers": [7], "cars": [], "vehicleStages": []})",
               "/passengers/0: expected a string, found a whole number"},
          Case{R"({"passengers": [], "cars": [], "vehicleStages": [], "trucks": []})", "/trucks: unknown field"}}) {
        // Cut to 60 characters, as the deeply nested case would otherwise print some 400,000
        // brackets.
        SCOPED_TRACE(std::string(c.text).substr(0, 60));
        // A fresh capture for each case, so an error logged by an earlier one cannot satisfy this
        // check.
        engine::Log::Capture log;
        EXPECT_FALSE(SkinColours::parse(c.text));
        EXPECT_TRUE(log.containsError(c.error));
    }
}

TEST_F(Presentation, AShownSkinWearsItsPaletteColour) {
    // The sizes are asserted before the colour is looked up, since the skin's number is used below
    // as an index into this list.
    const SkinColours& palette = SkinPalette::instance().colours();
    ASSERT_EQ(palette.passengers.size(), 12u) << "the shipped palette has every passenger skin";
    ASSERT_EQ(palette.cars.size(), 10u);
    engine::SceneObject& copy = engine::instantiate(passengerTemplate());
    PassengerOrvellan::Passenger passenger(copy, {});
    passenger.Activate();
    // Skins are children named by their number, and the same number picks the colour: skin 4 wears
    // passengers[4].
    engine::SceneObject* skin = copy.findChild(std::to_string(passenger._curId));
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->activeSelf());
    EXPECT_EQ(skin->getComponent<engine::Shape>()->colour, palette.passengers[passenger._curId]);
}

// A skin's body takes the paint: its own shapes and those of its "Body"
// parts (a fuselage turned on its own); a head, windows and wheels keep theirs.
TEST_F(Presentation, ThePaintGoesOnTheBodyAndNotOnTheOtherParts) {
    // The object is named 3 but painted with index 1, so the expected colour follows from the
    // argument and not from the name.
    auto& skin = engine::createObject("3");
    auto& own = skin.addComponent<engine::Shape>();
    auto& hull = engine::createObject("Body", &skin).addComponent<engine::Shape>();
    auto& head = engine::createObject("Head", &skin).addComponent<engine::Shape>();
    auto& wheel = engine::createObject("Wheel0", &skin).addComponent<engine::Shape>();
    const engine::Colour skinTone = engine::Colour::rgb(0xF5D0B0), tyre = engine::Colour::rgb(0x2B2F36);
    head.colour = skinTone;
    wheel.colour = tyre;
    const std::vector<engine::Colour> paints{engine::Colour::rgb(0x111111), engine::Colour::rgb(0xE2574C)};
    SkinPalette::Paint(skin, paints, 1);
    EXPECT_EQ(own.colour, paints[1]);
    EXPECT_EQ(hull.colour, paints[1]);
    EXPECT_EQ(head.colour, skinTone);
    EXPECT_EQ(wheel.colour, tyre);
}

namespace {
class PaletteWithoutFile : public EconTestEnv {};  // the economy fixture's assets have no skins.json
}  // namespace

TEST_F(PaletteWithoutFile, ARunWithoutTheFileSaysSoAndPaintsNothing) {
    // Opened before the palette is first asked for its colours, so that an error logged during
    // that call is caught.
    engine::Log::Capture log;
    const SkinColours& colours = SkinPalette::instance().colours();
    EXPECT_TRUE(colours.passengers.empty());
    EXPECT_TRUE(log.containsError("skins.json: missing"));
    auto& skin = engine::createObject("Skin");
    auto& shape = skin.addComponent<engine::Shape>();
    const engine::Colour authored = shape.colour;
    // Index 3 into an empty list: painting has to leave the shape as it was instead of reading
    // past the end.
    SkinPalette::Paint(skin, colours.passengers, 3);
    EXPECT_EQ(shape.colour, authored);
}
