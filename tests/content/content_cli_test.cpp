// station text and station config check, run as a player or a content author would.
#include <gtest/gtest.h>

#include <string>

#include "support/ContentFixture.h"
#include "support/StationTool.h"

namespace {

using Result = ToolRun;  // standard output and standard error together

// Merges the error stream into the output, so one string holds both the answers and the
// complaints, and the tests can compare either without knowing which stream it came from.
Result station(const std::string& args) { return runStationTool(args, ToolStderr::Merge); }

bool has(const Result& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

TEST(StationText, PrintsTheTextOfAKeyFromTheChosenTable) {
    // Begins with a space because it is added straight after a case's own arguments.
    const std::string lookup = " --assets " + contentData("lookup");
    struct Case {
        std::string args;
        int exitCode;
        std::string out;
    };
    const Case cases[] = {
        {"text text_1" + lookup, 0, "Park\n"},  // the device's language: English by default
        {"text text_1 --lang zh-rTW" + lookup, 0, "停車場\n"},
        {"text text_1 --lang pt-rBR" + lookup, 0, "Estacionamento\n"},
        {"text text_30 --lang en" + lookup, 0, "<b>bold</b>\n"},
        {"text text_999" + lookup, 1, "station text: no key \"text_999\" in strings_en\n"},
        {"text text_7 --lang ko" + lookup, 1, "station text: no key \"text_7\" in strings_ko\n"},
    };
    // Compares the whole output, final line break included, so an extra warning would fail a case
    // too. A missing key ends with exit code 1 and names the table that was searched.
    for (const Case& c : cases) {
        const Result r = station(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

// Runs the tool under a given locale with no --lang, so the table follows from the locale. The
// fourth case gives both, and the option must win over the Russian locale.
TEST(StationText, TheDeviceLanguageComesFromTheLocaleAsInTheGame) {
    const std::string lookup = " --assets " + contentData("lookup");
    struct Case {
        std::string locale, args, out;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "text text_1", "Парк\n"},
        {"es_ES.UTF-8", "text text_1", "Parque\n"},
        {"zh_TW.UTF-8", "text text_1", "停車場\n"},
        {"ru_RU.UTF-8", "text text_1 --lang pt-rBR", "Estacionamento\n"},  // a chosen table wins
        {"fr_FR.UTF-8", "text text_1", "Park\n"},                          // no French table: English
    };
    for (const Case& c : cases) {
        const Result r = runStationToolIn(c.locale, c.args + lookup, ToolStderr::Merge);
        EXPECT_EQ(r.exitCode, 0) << c.locale << " " << c.args << "\n" << r.out;
        EXPECT_EQ(r.out, c.out) << c.locale << " " << c.args;
    }
}

TEST(StationText, RefusesBadArgumentsAndReportsADamagedTable) {
    const std::string lookup = " --assets " + contentData("lookup");
    // Too few keys, too many, an option without its value and two unknown codes. Plain "zh" is
    // refused although "zh-rTW" is a table, so a code has to match in full. These are mistakes in
    // the call and exit with 2.
    for (const char* args :
         {"text", "text text_1 text_2", "text text_1 --lang", "text text_1 --lang fr", "text text_1 --lang zh"}) {
        const Result r = station(std::string(args) + lookup);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.out;
        EXPECT_TRUE(has(r, "usage: station text")) << args << "\n" << r.out;
    }
    EXPECT_TRUE(has(station("text text_1 --lang fr" + lookup), "unknown table code \"fr\""));

    const Result damaged = station("text text_1 --assets " + contentData("damaged_root"));
    // Exit code 1, not 2: the call is right and the data is at fault, so the message gives the
    // path of the table and the repeated key.
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(has(damaged, contentData("damaged_root") + "/strings/strings_en.xml: the key \"text_1\" occurs twice"))
        << damaged.out;
}

// Takes from ContentTest the data directory in which the tests below write their own asset
// folders.
class StationConfigCheck : public ContentTest {};

TEST_F(StationConfigCheck, SumsUpSoundContentAndExitsZero) {
    const auto root = dataDir() / "assets";
    ContentSet::complete().write(root);
    const Result r = station("config check --assets " + root.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The line break after a count is part of the match, so 21 could not pass for 210 or 2100.
    for (const char* line : {"  FacilityConfig          21\n", "  GuideConfig             38\n", "string tables:\n",
                             "no problems found\n"})
        EXPECT_TRUE(has(r, line)) << line << "\n" << r.out;
    EXPECT_TRUE(has(r, "  zh-rTW    ")) << r.out;
}

// Content that lets a player grow a save the game could not write again (every
// save after it would fail) is refused before it ships.
TEST_F(StationConfigCheck, RefusesContentWhoseLargestSaveCannotBeWritten) {
    const auto root = dataDir() / "assets";
    ContentSet set = ContentSet::complete();
    auto& buildings = set.config["BuidingConfig"];
    // A copy, not a reference: push_back may move the whole array, which would leave a reference
    // to its last element dangling.
    const auto last = buildings.back();
    // Adds 199997 buildings with ids of their own, from 3 to 199999. With the set's first three
    // that makes the 200000 named in the message, and no id repeats, so the size is the fault
    // under test.
    for (int id = 3; id < 200000; ++id) {
        auto b = last;
        b["id"] = id;
        buildings.push_back(std::move(b));
    }
    set.write(root);
    const Result r = station("config check --assets " + root.string());
    // Prints just the start of the output on failure, as content of this size could fill the log.
    EXPECT_EQ(r.exitCode, 1) << r.out.substr(0, 2000);
    EXPECT_TRUE(has(r, "a player's save cannot hold this content (21 facilities, 200000 buildings")) << r.out;
    EXPECT_TRUE(has(r, "more than the 16777216 a save may hold")) << r.out;
}

TEST_F(StationConfigCheck, ListsEveryProblemAndExitsOne) {
    const Result lookup = station("config check --assets " + contentData("lookup"));
    EXPECT_EQ(lookup.exitCode, 1) << lookup.out;
    // These come from a single run, so the check has to carry on after its first finding and cover
    // missing ids, missing keys and the table summary.
    for (const char* text : {"problems found:", "FacilityConfig lacks the ids 1, 2, 3", "GuideConfig lacks",
                             "strings_ko lacks", "used by the configuration", "  en          30 keys"})
        EXPECT_TRUE(has(lookup, text)) << text << "\n" << lookup.out;

    const Result damaged = station("config check --assets " + contentData("damaged_root"));
    EXPECT_EQ(damaged.exitCode, 1) << damaged.out;
    // An unreadable configuration must not end the check either: the missing Spanish table and the
    // damaged English one are still listed after it.
    EXPECT_TRUE(has(damaged, contentData("damaged_root") + "/config.json: not valid JSON")) << damaged.out;
    EXPECT_TRUE(has(damaged, "the string table strings_es is missing")) << damaged.out;
    EXPECT_TRUE(has(damaged, "  en      damaged: ")) << damaged.out;
}

TEST_F(StationConfigCheck, RefusesBadArguments) {
    // No assets are needed, since the call is refused first. A --source folder that does not exist
    // counts as a wrong argument and exits with 2, not as a content problem with 1.
    for (const char* args : {"config", "config verify", "config check extra", "config check --source",
                             "config check --source /nonexistent/station"}) {
        const Result r = station(args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.out;
        EXPECT_TRUE(has(r, "usage: station config")) << args << "\n" << r.out;
    }
}

}  // namespace
