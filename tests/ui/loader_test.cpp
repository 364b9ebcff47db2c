// Screens from their files: the example of docs/ui.md and the shipped files
// load and work; broken files are refused whole, with a message naming the
// file and the place in it; templates copied keep their parts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "ui/Button.h"
#include "ui/PopupQueue.h"
#include "ui/Text.h"
#include "ui/Translator.h"
#include "ui/UiFixture.h"
#include "ui/UiLoader.h"
#include "ui/View.h"
#include "ui/WidgetComponents.h"
#include "ui/WidgetFields.h"

namespace {

// A path that cannot be opened gives an empty string here, not an error, so the caller has to
// check for emptiness, as the test of the documented example does.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first ```json block of the document.
std::string firstJsonBlock(const std::string& markdown) {
    // The marker with its line break is 8 characters long, which is where the 8 in the sums below
    // comes from: start + 8 is the first character of the JSON itself.
    const auto start = markdown.find("```json\n");
    if (start == std::string::npos) return {};
    // The search begins behind the opening marker, or its own three backticks would be found as
    // the end. The count given to substr leaves out the closing backticks.
    const auto end = markdown.find("```", start + 8);
    return markdown.substr(start + 8, end - start - 8);
}

// Knows one key, text_703, and hands other text back unchanged. A test that sees "Open end" for
// that key therefore knows the text went through translate.
struct TableTranslator : ui::Translator {
    std::string translate(std::string_view text) const override {
        return text == "text_703" ? "Open end" : std::string(text);
    }
};

// gtest makes a new fixture for each test, so a kind that one test adds to the registry is unknown
// to the next.
class LoaderTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Popup queues are reached by canvas name through static calls and so are not part of the
        // fixture. They are reset before and after each test because several tests use the name
        // "MasterCanvas".
        ui::PopupQueue::resetAll();
        ui = &ui::UserInterface::get();
        // The tap positions below are worked out for this size. A 600 x 400 popup in the middle,
        // for example, starts at (720 - 600) / 2 = 60 across and (1280 - 400) / 2 = 440 down.
        ui->setScreenSize({720, 1280});
        // The loader is handed this registry, so the widget kinds must be in it before the first
        // load; a kind it does not know makes the file be refused.
        ui::registerWidgetComponents(kinds);
    }
    void TearDown() override {
        ui::PopupQueue::resetAll();
        EngineTest::TearDown();
    }
    // Loads a single file from memory. The name need not exist on disk: it is what the error
    // messages begin with, so the expected messages must use the same one.
    ui::UiLoadResult load(const std::string& name, const std::string& text) {
        ui::UiLoader loader(kinds);
        return loader.load({{name, text}});
    }
    void tap(ui::Vec2 at) {
        // Presses are matched against laid-out rectangles, so these are brought up to date first.
        // That lets a test change the screen and tap at once, without running a frame between.
        ui->layout();
        ui->pointerDown(-1, at);
        ui->pointerUp(-1, at);
    }
    engine::ComponentRegistry kinds;
    ui::UserInterface* ui = nullptr;
};

TEST_F(LoaderTest, TheDocumentedExampleLoadsAndWorks) {
    TableTranslator translator;
    ui->setTranslator(&translator);
    // The macro is a string literal that the compiler joins to the path. Since the document itself
    // is read, a change to its first JSON block must be matched by the counts, names and positions
    // expected below.
    const std::string example = firstJsonBlock(readFile(STATION_SOURCE_DIR "/docs/ui.md"));
    ASSERT_FALSE(example.empty());
    const auto result = load("docs/ui.md", example);
    // The message behind an ASSERT is put together only when it fails, so errors.front() is not
    // touched after a good load, when there is no first error to read.
    ASSERT_TRUE(result.ok()) << result.errors.front();
    EXPECT_EQ(result.canvases, 1);
    EXPECT_EQ(result.widgets, 5);
    EXPECT_EQ(result.graphs, 1);

    ui::View* popup = ui->views().find("Popup", "Popup_Info");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isHidden());
    // Reads the text after translation: the translator turns the key text_703 into the words
    // expected here.
    EXPECT_EQ(popup->sceneObject().findChild("Title")->getComponent<ui::Text>()->text(), "Open end");

    // The popup was loaded hidden. The event moves the graph to its node "Info", and that node is
    // what brings the popup up.
    ui->events().send("GoTo Info");
    EXPECT_EQ(ui->graph("TransportGraphController").current(), "Info");
    engine().frame(0.3f);  // the show animation: 0.25 s
    engine().frame(0.02f);
    EXPECT_EQ(popup->state(), ui::View::State::Visible);

    // The popup is 600 x 400 in the middle: 60..660 across, 440..840 down. "Go" sits at its bottom.
    std::vector<std::string> heard;
    // An event without a source is noted by its name alone, so the " from Go" expected below also
    // proves that the button passed itself along as the sender.
    auto sub = ui->events().listenAll([&](const ui::GameEvent& e) {
        heard.push_back(std::string(e.name) + (e.source ? " from " + e.source->name() : ""));
    });
    // The middle of the popup across, and 60 above its lower edge at 840.
    tap({360, 780});
    EXPECT_EQ(heard, (std::vector<std::string>{"GoTo Facility from Go"}));

    ui::PopupQueue::canvas("MasterCanvas").Show("Popup_Info");
    EXPECT_TRUE(ui::PopupQueue::canvas("MasterCanvas").isAnyPopupVisible());
    // 40 in from the popup's right edge at 660, and 40 down from its top at 440.
    tap({620, 480});  // the close button, top-right
    // No frame has run since the tap. The queue stops counting the popup as visible at once, while
    // the view is still in its Hiding state, so the two must not be taken for the same thing.
    EXPECT_FALSE(ui::PopupQueue::canvas("MasterCanvas").isAnyPopupVisible());
    EXPECT_EQ(popup->state(), ui::View::State::Hiding);
    // The interface was given the address of a local object, so it has to let go of it before the
    // test returns.
    ui->setTranslator(nullptr);
}

TEST_F(LoaderTest, BrokenFilesAreRefusedWholeNamingTheFileAndThePlace) {
    // A sound widget to put broken parts beside: it must not survive its file's refusal.
    const std::string sound = R"({"name": "Keep", "rect": {"anchor": [0, 0], "size": [10, 10]},
                                  "components": [{"kind": "View", "category": "Transport"}]})";
    // The sound widget comes first and the broken one second, which is why the paths expected for
    // these cases begin with /widgets/1 and not /widgets/0.
    auto file = [&](const std::string& widget) {
        return R"({"canvas": {"name": "Screens"}, "widgets": [)" + sound + "," + widget + "]}";
    };
    struct Case {
        const char* why;
        std::string text;
        const char* message;
    };
    // Each message is looked for as a part of an error, so it may stop early: behind "not valid
    // JSON: " come the parser's own words, which are not pinned down. New cases should keep the
    // names "Screens", "Keep" and "G", because those are what the checks after the load look up.
    const Case cases[] = {
        {"not JSON", "{\"canvas\": ", "broken.json: not valid JSON: "},
        {"nested too deep to build",
         file(R"({"name": "A", "rect": {"anchor": [0, 0], "size": [1, 1]}, "components": [{"kind": "Text", "text": )" +
              std::string(200000, '[') + std::string(200000, ']') + "}]}"),
         "broken.json: nested deeper than 128 levels"},
        {"unknown widget kind",
         file(R"({"name": "A", "rect": {"anchor": [0, 0], "size": [1, 1]}, "components": [{"kind": "Slider"}]})"),
         "broken.json: /widgets/1/components/0/kind: unknown component kind \"Slider\""},
        {"a widget without its rectangle", file(R"({"name": "A"})"), "broken.json: /widgets/1/rect: missing"},
        {"a rectangle without its size", file(R"({"name": "A", "rect": {"anchor": [0, 0]}})"),
         "broken.json: /widgets/1/rect/size: missing"},
        {"a view without its category",
         file(R"({"name": "A", "rect": {"stretch": [0, 0, 0, 0]}, "components": [{"kind": "View"}]})"),
         "broken.json: /widgets/1/components/0/category: missing"},
        {"a misspelt field",
         file(
             R"({"name": "A", "rect": {"anchor": [0, 0], "size": [1, 1]}, "components": [{"kind": "Text", "text": "x", "fontsize": 3}]})"),
         "broken.json: /widgets/1/components/0/fontsize: unknown field"},
        {"a value of the wrong type",
         file(
             R"({"name": "A", "rect": {"anchor": [0, 0], "size": [1, 1]}, "components": [{"kind": "Text", "text": 42}]})"),
         "broken.json: /widgets/1/components/0/text: expected a string, found a whole number"},
        {"a colour that is no colour",
         file(
             R"({"name": "A", "rect": {"anchor": [0, 0], "size": [1, 1]}, "components": [{"kind": "Image", "color": "red"}]})"),
         "broken.json: /widgets/1/components/0/color: expected a colour"},
        {"a button label that leads nowhere",
         file(
             R"({"name": "A", "rect": {"anchor": [0, 0], "size": [1, 1]}, "components": [{"kind": "Button", "label": "Caption"}]})"),
         "broken.json: /widgets/1/components/0/label: no object at \"Caption\""},
        {"a toggle group on an object without one",
         file(
             R"({"name": "A", "rect": {"anchor": [0, 0], "size": [1, 1]}, "components": [{"kind": "Toggle", "group": "/Keep"}]})"),
         "broken.json: /widgets/1/components/0/group: \"/Keep\" has no ToggleGroup"},
        {"widgets for a canvas that does not exist",
         R"({"parent": "Nowhere", "widgets": [{"name": "A", "rect": {"anchor": [0, 0], "size": [1, 1]}}]})",
         "broken.json: /parent: no canvas \"Nowhere\""},
        {"a graph going to a node it does not have",
         R"({"graphs": [{"name": "G", "nodes": [{"name": "A"}], "transitions": [{"event": "e", "to": "B"}]}]})",
         "broken.json: /graphs/0/transitions/0/to: no node \"B\""},
        {"a graph showing a view no file makes",
         R"({"graphs": [{"name": "G", "nodes": [{"name": "A", "show": ["Transport/Nowhere"]}]}]})",
         "broken.json: /graphs/0/nodes/0/show/0: no view \"Nowhere\" in category \"Transport\""},
        {"an unknown field at the top", R"({"graphz": []})", "broken.json: /graphz: unknown field"},
        {"a portrait place without its size",
         file(R"({"name": "A", "rect": {"anchor": [0, 0], "size": [1, 1], "portrait": {"anchor": [0, 0]}}})"),
         "broken.json: /widgets/1/rect/portrait/size: missing"},
        {"a negative text floor", R"({"canvas": {"name": "Screens", "minTextPixels": -1}})",
         "broken.json: /canvas/minTextPixels: a size in pixels, 0 or more"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a line logged for an earlier one cannot satisfy the
        // check below.
        engine::Log::Capture log;
        const auto result = load("broken.json", c.text);
        // Has to be an ASSERT: the message further down reads errors.front(), which needs at least
        // one error.
        ASSERT_FALSE(result.ok()) << c.why;
        bool found = false;
        // A broken file may give several errors, so the expected one can be anywhere among them.
        for (const auto& e : result.errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.why << ": got " << result.errors.front();
        EXPECT_TRUE(log.containsError("nothing of them was built")) << c.why;
        // The lookups come after a frame, so they see what is left once the engine has done a
        // frame's work, not merely the moment after the load.
        engine().frame(0.02f);
        EXPECT_EQ(ui->findCanvas("Screens"), nullptr) << c.why;
        EXPECT_EQ(ui->views().find("Transport", "Keep"), nullptr) << c.why << ": the sound part went too";
        EXPECT_EQ(ui->findGraph("G"), nullptr) << c.why;
    }
}

TEST_F(LoaderTest, EveryBrokenComponentOfAFileIsReportedAndARefusedOneTakesItsReferencesWithIt) {
    // The button has two things wrong, a delay of the wrong type and a label that leads nowhere,
    // yet it adds a single error. References are followed only for components whose own fields
    // were read well.
    const auto result = load("two.json", R"({"canvas": {"name": "Screens"}, "widgets": [
        {"name": "A", "rect": {"anchor": [0, 0], "size": [10, 10]},
         "components": [{"kind": "Button", "label": "Nowhere", "longPressDelay": "slow"},
                        {"kind": "Text", "text": "x", "fontSize": "big"},
                        {"kind": "Image", "colour": "#FFFFFF"}]}]})");
    // The whole list is compared, so an extra error or another order fails too. The errors follow
    // the order of the components in the file.
    EXPECT_EQ(result.errors, (std::vector<std::string>{
                                 "two.json: /widgets/0/components/0/longPressDelay: expected a number, found a string",
                                 "two.json: /widgets/0/components/1/fontSize: expected a number, found a string",
                                 "two.json: /widgets/0/components/2/colour: unknown field",
                             }))
        << "the button's label is not looked for: the button was refused before";
    engine().frame(0.02f);
    EXPECT_EQ(ui->findCanvas("Screens"), nullptr);
}

TEST_F(LoaderTest, OneBrokenFileRefusesTheOthersToo) {
    ui::UiLoader loader(kinds);
    // The good file stands first and has nothing wrong with it, yet its canvas must not appear:
    // building waits until all the files have been read without error.
    const auto result = loader.load({
        {"good.json", R"({"canvas": {"name": "Screens"}, "widgets": [{"name": "A", "rect": {"stretch": [0, 0, 0, 0]},
                          "components": [{"kind": "View", "category": "Transport"}]}]})"},
        {"bad.json", R"({"parent": "Screens", "widgets": [{"name": "B", "rect": {"anchor": [0, 0], "size": "big"}}]})"},
    });
    // Exactly one error: bad.json names the parent "Screens", which is declared in the other file,
    // and that must not be reported as a missing canvas.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0],
              "bad.json: /widgets/0/rect/size: expected an array of 2 numbers [x, y], found a string");
    engine().frame(0.02f);
    EXPECT_EQ(ui->findCanvas("Screens"), nullptr);
}

// The files are parsed several at once; what is wrong with them is said in
// the files' order all the same, each naming its file.
TEST_F(LoaderTest, ManyFilesSayTheirFaultsInTheFilesOrder) {
    std::vector<ui::UiLoader::Source> sources;
    std::vector<std::string> said;
    for (int k = 0; k < 12; ++k) {
        const std::string name = "file" + std::to_string(k) + ".json";
        // Files 0, 3, 6 and 9 are sound, the rest alternate between two kinds of error. Twelve
        // files thus give eight errors, in the order file1, file2, file4, file5 and so on.
        if (k % 3 == 1) {
            sources.push_back({name, "{\"canvas\": "});
            said.push_back(name + ": not valid JSON: ");
        } else if (k % 3 == 2) {
            sources.push_back({name, R"({"graphz": []})"});
            said.push_back(name + ": /graphz: unknown field");
        } else {
            // The number in the name keeps the sound files from declaring the same canvas twice.
            sources.push_back({name, R"({"canvas": {"name": "Canvas)" + std::to_string(k) + R"("}})"});
        }
    }
    const auto result = ui::UiLoader(kinds).load(sources);
    // The loop below reads both lists by the same index, so their lengths have to agree before it
    // starts.
    ASSERT_EQ(result.errors.size(), said.size());
    // Compares beginnings, because the parser's own words follow "not valid JSON: ".
    for (std::size_t i = 0; i < said.size(); ++i)
        EXPECT_TRUE(result.errors[i].starts_with(said[i])) << result.errors[i] << " / " << said[i];
}

// A canvas that fits both ways with a text floor, and a widget with a portrait place, read from a file.
TEST_F(LoaderTest, ACanvasFitsBothWaysAndAWidgetTakesItsPortraitPlace) {
    ui::UiLoader loader(kinds);
    const auto result = loader.load({{"fit.json", R"({"canvas": {"name": "Fit", "referenceSize": [720, 720],
        "fitBothWays": true, "minTextPixels": 12}, "widgets": [{"name": "Card",
        "rect": {"anchor": [0.5, 0.5], "size": [640, 660], "portrait": {"stretch": [20, 40, 20, 40]}}}]})"}});
    ASSERT_TRUE(result.ok()) << result.errors.front();
    engine().frame(0.02f);
    ui::Canvas* canvas = ui->findCanvas("Fit");
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->fitBothWays);
    EXPECT_EQ(canvas->minTextPixels, 12);
    const auto* card = canvas->sceneObject().findChild("Card")->getComponent<ui::RectTransform>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->hasPortrait);
    // Stretching by insets is stored as a size relative to the parent: 20 + 20 off the width gives
    // -40, and 40 + 40 off the height gives -80.
    EXPECT_EQ(card->portraitPlace.sizeDelta, ui::Vec2(-40, -80));
    // The portrait place is kept beside the ordinary one and does not overwrite it, even though
    // the fixture's screen is taller than it is wide.
    EXPECT_EQ(card->sizeDelta, ui::Vec2(640, 660));
}

TEST_F(LoaderTest, WidgetsAddedToACanvasOfAnotherFileJoinIt) {
    ui::UiLoader loader(kinds);
    // The widget's file is given before the file that declares its canvas, so the parent has to be
    // looked up among all the files and not just those already read.
    const auto result = loader.load({
        {"b_popups.json", R"({"parent": "MasterCanvas", "widgets": [{"name": "Popup_Praise",
                             "rect": {"anchor": [0.5, 0.5], "size": [100, 100]},
                             "components": [{"kind": "View", "category": "Popup", "hidden": true}]}]})"},
        {"a_master.json", R"({"canvas": {"name": "MasterCanvas"}})"},
    });
    ASSERT_TRUE(result.ok()) << result.errors.front();
    engine().frame(0.02f);
    ui::Canvas* canvas = ui->findCanvas("MasterCanvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->sceneObject().findChild("Popup_Praise"), nullptr);
    // The view was loaded hidden, so it is the queue that makes it visible, and it does so without
    // waiting for a frame.
    ui::PopupQueue::canvas("MasterCanvas").Show("Popup_Praise");
    EXPECT_TRUE(ui->views().find("Popup", "Popup_Praise")->isVisible());
}

TEST_F(LoaderTest, CopiesOfATemplateRowDriveTheirOwnParts) {
    // The button's label is a path that starts at the button's own object: "Price/Text" is the
    // child Text of the child Price.
    const auto result = load("rows.json", R"({"canvas": {"name": "Screens"}, "widgets": [
        {"name": "Row", "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [200, 80]},
         "components": [{"kind": "Button", "label": "Price/Text"}],
         "children": [{"name": "Price", "rect": {"stretch": [0, 0, 0, 0]},
                       "children": [{"name": "Text", "rect": {"stretch": [0, 0, 0, 0]},
                                     "components": [{"kind": "Text", "text": "0"}]}]}]}]})");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    engine().frame(0.02f);
    engine::SceneObject& canvas = ui->findCanvas("Screens")->sceneObject();
    // Looked up before the copy is made, while there is a single "Row" under the canvas. The copy
    // is reached through the reference that instantiate returns.
    engine::SceneObject& original = *canvas.findChild("Row");
    engine::SceneObject& copy = engine::instantiate(original, &canvas);
    // Two different texts show which Text each button drives. If the copy still pointed at the
    // original's label, its own Text would stay at "0" and the first check below would fail.
    copy.getComponent<ui::Button>()->setLabel("1.5K");
    original.getComponent<ui::Button>()->setLabel("10");
    EXPECT_EQ(copy.findChild("Price/Text")->getComponent<ui::Text>()->text(), "1.5K");
    EXPECT_EQ(original.findChild("Price/Text")->getComponent<ui::Text>()->text(), "10");
}

// A screen component of the game's kind: its fields name the widgets it drives.
struct UpgradeItem : engine::Cloneable<UpgradeItem> {
    ui::Text* titleText = nullptr;
    ui::Button* button = nullptr;
    engine::SceneObject* maxLvText = nullptr;
    int idx = 0;
};

TEST_F(LoaderTest, TheGamesOwnScreenComponentsReadTheWidgetsTheyDrive) {
    // The callback ties names in the file to members, and the two may differ: "MaxLvText" fills
    // maxLvText. A field it does not read counts as unknown, so a new member that files should set
    // needs a line here.
    kinds.add<UpgradeItem>("FacilityLvUpItem", [](UpgradeItem& item, engine::FieldReader& in) {
        in.read("idx", item.idx);
        ui::requireReference(in, "titleText", &UpgradeItem::titleText);
        ui::requireReference(in, "button", &UpgradeItem::button);
        in.reference("MaxLvText", &UpgradeItem::maxLvText);
    });
    // Wraps the given fields in a component on "Item", whose children the references name. "Title"
    // has a Text, "Up" has a Button and "Max" has no component at all.
    auto screen = [](const std::string& itemFields) {
        return R"({"canvas": {"name": "Screens"}, "widgets": [{"name": "Item", "rect": {"anchor": [0, 0], "size": [600, 120]},
            "components": [{"kind": "FacilityLvUpItem", )" +
               itemFields + R"(}],
            "children": [
              {"name": "Title", "rect": {"anchor": [0, 0], "size": [300, 40]}, "components": [{"kind": "Text", "text": "Price"}]},
              {"name": "Up", "rect": {"anchor": [1, 0], "size": [160, 72]}, "components": [{"kind": "Button"}]},
              {"name": "Max", "active": false, "rect": {"anchor": [1, 0], "size": [160, 72]}}]}]})";
    };
    const auto sound =
        load("item.json", screen(R"("idx": 2, "titleText": "Title", "button": "Up", "MaxLvText": "Max")"));
    ASSERT_TRUE(sound.ok()) << sound.errors.front();
    engine().frame(0.02f);
    auto* item = ui->findCanvas("Screens")->sceneObject().findChild("Item")->getComponent<UpgradeItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->idx, 2);
    EXPECT_EQ(item->titleText->text(), "Price");
    EXPECT_EQ(item->button->sceneObject().name(), "Up");
    // Refers to the object itself, so it needs no component, and it is found although the file
    // makes it inactive.
    EXPECT_EQ(item->maxLvText->name(), "Max");
    // The cases below declare the canvas "Screens" again, so the one just built is cleared away
    // first. The item pointer must not be used after this.
    engine::destroy(&ui->findCanvas("Screens")->sceneObject());
    engine().frame(0.02f);

    struct Case {
        std::string fields;
        const char* message;
    };
    // Each case goes wrong in one way: a required field left out, an object without the component
    // asked for, a path to nothing, and a number that is not whole.
    const Case cases[] = {
        {R"("button": "Up")", "item.json: /widgets/0/components/0/titleText: missing"},
        {R"("titleText": "Up", "button": "Up")", "item.json: /widgets/0/components/0/titleText: \"Up\" has no Text"},
        {R"("titleText": "Title", "button": "Down")",
         "item.json: /widgets/0/components/0/button: no object at \"Down\""},
        {R"("titleText": "Title", "button": "Up", "idx": 1.5)",
         "item.json: /widgets/0/components/0/idx: expected a whole number, found 1.5"},
    };
    for (const auto& c : cases) {
        const auto result = load("item.json", screen(c.fields));
        ASSERT_FALSE(result.ok()) << c.fields;
        // Unlike the broken files above, the first error must match to the letter, not just
        // contain the message.
        EXPECT_EQ(result.errors.front(), c.message) << c.fields;
        engine().frame(0.02f);
    }
}

}  // namespace
