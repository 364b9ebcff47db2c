// The screens are data: a screen file whose component names a widget that is
// not there, or leaves out a field the screen needs, is refused with the file
// and the place, and nothing of the folder is built.
#include <filesystem>
#include <fstream>

#include "ScreensFixture.h"

using namespace screenstest;

namespace {

// Each load copies the shipped interface folder under dataDir(), swaps one piece of text in
// master.json there and runs the loader over the copy, so the shipped assets stay untouched. One
// test reads the errors and canvas count from the result; the other looks up views in the shared
// UserInterface.
class ScreenFiles : public GameTestEnv {
protected:
    ScreenFiles() { settings.assetsRoot = STATION_TEST_ASSETS; }

    // The shipped interface folder with one replacement in master.json.
    ui::UiLoadResult loadWith(const std::string& from, const std::string& to) {
        const auto dir = dataDir() / "ui";
        std::filesystem::create_directories(dir);
        // The cases of one test reuse this folder: overwriting brings back the shipped
        // master.json, so one case's edit doesn't carry into the next.
        for (const auto& f : std::filesystem::directory_iterator(STATION_TEST_ASSETS "/ui"))
            std::filesystem::copy_file(f.path(), dir / f.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(dir / "master.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Only the first occurrence changes. The guard keeps replace() from throwing on npos once
        // the expectation above has failed.
        if (at != std::string::npos) text.replace(at, from.size(), to);
        // The temporary stream closes at the end of this statement, which flushes the text before
        // the loader reads the file.
        std::ofstream(dir / "master.json") << text;
        ui::UserInterface::get();
        engine::ComponentRegistry kinds;
        ui::registerWidgetComponents(kinds);
        AddContentWidgetKinds(kinds);
        AddScreenWidgetKinds(kinds);
        return ui::UiLoader(kinds).loadDirectory(dir);
    }
};

TEST_F(ScreenFiles, BrokenScreensAreRefusedNamingTheFileAndThePlace) {
    const struct {
        std::string from, to, where, what;
    } cases[] = {
        {"\"childViewTemplate\": \"panel/PageTemplate\"", "\"childViewTemplate\": \"panel/NoSuchPage\"",
         "childViewTemplate", "panel/NoSuchPage"},
        {"\"titleText\": \"Header/Title\",", "", "titleText", "missing"},
        {"\"kind\": \"LvUpBuildItem\"", "\"kind\": \"LvUpBuildItems\"", "/components/", "LvUpBuildItems"},
        {"\"Items/Item0\",", "\"Items/Header\",", "lvUpItems/0", "Items/Header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const auto result = loadWith(c.from, c.to);
        // A fatal check, since front() below needs at least one error.
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.canvases, 0) << "nothing is built";
        const std::string& e = result.errors.front();
        EXPECT_NE(e.find("master.json"), std::string::npos) << e;
        EXPECT_NE(e.find(c.where), std::string::npos) << e;
        EXPECT_NE(e.find(c.what), std::string::npos) << e;
    }
}

TEST_F(ScreenFiles, TheShippedScreensLoadWithEveryScreenComponent) {
    // Swapping the text for itself leaves the content as shipped but takes the same path as the
    // broken cases.
    const auto result = loadWith("\"MainMenu\"", "\"MainMenu\"");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    for (const char* name : {"LvUp Facility", "LvUp Building", "Park", "Management"})
        EXPECT_NE(ui::UserInterface::get().views().find("Transport", name), nullptr) << name;
}

}  // namespace
