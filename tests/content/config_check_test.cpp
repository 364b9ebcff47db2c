// The content checks: a complete small content set passes, and each fault
// that the game would trip over is found and named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <string>

#include "content/ContentCheck.h"
#include "support/ContentFixture.h"

namespace {

using nlohmann::json;
using PassengerOrvellan::ContentCheck;
using PassengerOrvellan::ContentReport;

// Builds content sets in memory, writes them to a scratch directory as the files the game reads,
// and inspects the report that ContentCheck gives for them. Most of the coverage is a table of
// faults: a case starts from a fresh complete set, spoils one detail of the JSON or the string
// tables, and looks for its words among the problem lines. The set has to be written, and the
// content root pointed at it, before the check runs, which is the order run() keeps. The remaining
// tests cover damaged XML, keys named by code, the scan of layout files, and the rule for texts
// that need no translation.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

class ContentCheckTest : public ContentTest {
protected:
    // The set must hold its final state when it is passed in, since it is written to disk here and
    // the check works from the files. A fault made in memory after this call would not be seen.
    // Without codeKeys no key is demanded on behalf of the code.
    ContentReport run(const ContentSet& set, const std::vector<std::string>& codeKeys = {}) {
        const auto root = dataDir() / "assets";
        set.write(root);
        useContent(root.string());
        return ContentCheck().Run(codeKeys);
    }
};

TEST_F(ContentCheckTest, ACompleteContentSetPasses) {
    const ContentReport report = run(ContentSet::complete());
    EXPECT_TRUE(report.ok()) << joined(report.problems);
    // An ASSERT rather than an EXPECT, because the lines below index the vector and would read
    // past its end if tables were absent. The positions 0 and 5 also pin the order in which the
    // report lists the tables.
    ASSERT_EQ(report.tables.size(), 8u);
    EXPECT_EQ(report.tables[0].name, "FacilityConfig");
    EXPECT_EQ(report.tables[0].count, 21u);
    EXPECT_EQ(report.tables[5].name, "GuideConfig");
    EXPECT_EQ(report.tables[5].count, 38u);
    ASSERT_EQ(report.languages.size(), 7u);
    for (const auto& l : report.languages) {
        EXPECT_TRUE(l.loaded) << l.code;
        // The first language is the yardstick: a table with one key more or fewer than it fails
        // here, and the code in the message tells which.
        EXPECT_EQ(l.keys, report.languages[0].keys) << l.code;
    }
}

// One way to spoil a complete set. The spoil function edits the set in place, so it must be handed
// a copy of its own. The words in mentions are matched as plain substrings, so punctuation and
// spacing count.
struct FaultCase {
    const char* name;
    std::function<void(ContentSet&)> spoil;
    std::vector<std::string> mentions;  // in one problem line
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failing case would be shown as a dump of the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ContentCheckFault : public ContentCheckTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ContentCheckFault, IsFoundAndNamed) {
    ContentSet set = ContentSet::complete();
    GetParam().spoil(set);
    // The set is built anew for this case, so the edits of one fault cannot leak into another.
    const ContentReport report = run(set);
    ASSERT_FALSE(report.ok()) << GetParam().name;
    bool found = false;
    for (const auto& line : report.problems) {
        // The flag is reset for each line, so the expected words must stand together in one
        // problem. Words scattered over several problems do not count, and further problems caused
        // by the same fault are tolerated. A case with an empty mentions list would match any
        // line.
        bool all = true;
        for (const auto& m : GetParam().mentions) all = all && line.find(m) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << GetParam().name << ": no problem mentions all of the expected words in\n"
                       << joined(report.problems);
}

// Returns a reference into the set, so assignments through it change the set itself. The index is
// a position in the array, which in the complete set equals the facility's id: the record at 4 is
// reported as facility 4. Erasing an earlier record would shift that.
json& facility(ContentSet& s, int index) { return s.config["FacilityConfig"][index]; }

// Erasures go by position while the expected words give ids, and the two differ by table.
// LegendaryConfig counts from 1, so erasing position 7 loses id 8. GuideConfig matches its
// positions at first, so erasing 12 loses step 12, but position 33 + 2 = 35 holds step 103 of the
// second phase. A new case needs the id that the report will print, not the position it edits.
const FaultCase kFaults[] = {
    {"facility missing", [](ContentSet& s) { s.config["FacilityConfig"].erase(20); }, {"FacilityConfig lacks", "20"}},
    {"park not first",
     [](ContentSet& s) { std::swap(facility(s, 0), facility(s, 1)); },
     {"FacilityConfig begins with facility 1"}},
    {"building missing", [](ContentSet& s) { s.config["BuidingConfig"].erase(1); }, {"BuidingConfig lacks", "1"}},
    {"legendary missing", [](ContentSet& s) { s.config["LegendaryConfig"].erase(7); }, {"LegendaryConfig lacks", "8"}},
    {"time-limited missing",
     [](ContentSet& s) { s.config["TimeLimitedTaskConfig"].erase(0); },
     {"TimeLimitedTaskConfig lacks", "1"}},
    {"forced guide step missing",
     [](ContentSet& s) { s.config["GuideConfig"].erase(12); },
     {"GuideConfig lacks", "12"}},
    {"second-phase step missing",
     [](ContentSet& s) { s.config["GuideConfig"].erase(33 + 2); },
     {"GuideConfig lacks", "103"}},
    {"repeated id", [](ContentSet& s) { s.config["GuideConfig"][3]["id"] = 2; }, {"GuideConfig repeats", "2"}},
    {"repeated child stage id",
     [](ContentSet& s) { facility(s, 4)["children"][1]["id"] = 0; },
     {"child stages of facility 4 repeat", "0"}},
    {"task targets no facility",
     [](ContentSet& s) { s.config["TaskConfig"][0]["targetId"] = 21; },
     {"TaskConfig task 1 targets 21", "no facility"}},
    {"task targets no building",
     [](ContentSet& s) { s.config["TaskConfig"][1]["targetId"] = 3; },
     {"TaskConfig task 2 targets 3", "no building"}},
    {"new task unlocks no facility",
     [](ContentSet& s) { s.config["NewTaskConfig"][0]["targetId"] = 40; },
     {"NewTaskConfig task 1 targets 40"}},
    {"unknown target type",
     [](ContentSet& s) { s.config["TaskConfig"][0]["targetType"] = 9; },
     {"unknown target type 9"}},
    {"legendary marks no facility",
     [](ContentSet& s) { s.config["LegendaryConfig"][1]["mark"] = "42"; },
     {"upgrade 2 marks facility 42"}},
    {"legendary mark no number",
     [](ContentSet& s) { s.config["LegendaryConfig"][1]["mark"] = "four"; },
     {"upgrade 2", "\"four\""}},
    {"stages not contiguous",
     [](ContentSet& s) { facility(s, 3)["children"][1]["minLv"] = 11; },
     {"facility 3 stage 1 begins at level 11", "ends at 10"}},
    {"last stage closed",
     [](ContentSet& s) { facility(s, 5)["children"][1]["maxLv"] = 30; },
     {"facility 5 stage 1", "open-ended"}},
    {"open end before the last",
     [](ContentSet& s) { facility(s, 6)["children"][0]["maxLv"] = -1; },
     {"facility 6 stage 0 is open-ended", "not the last"}},
    {"stage out of order",
     [](ContentSet& s) {
         // Only the ids change places; the level ranges stay in order. That isolates the id rule:
         // stage 0 now carries id 1, while its levels still join up with those of stage 1.
         auto& c = facility(s, 7)["children"];
         std::swap(c[0]["id"], c[1]["id"]);
     },
     {"facility 7 stage 0 has the id 1"}},
    {"first stage not at level 1",
     [](ContentSet& s) { facility(s, 8)["children"][0]["minLv"] = 2; },
     {"facility 8 stage 0 begins at level 2"}},
    {"no stage", [](ContentSet& s) { facility(s, 9)["children"] = json::array(); }, {"facility 9 has no child stage"}},
    {"short value array",
     [](ContentSet& s) {
         // Two plain strings in braces become a JSON array here. The library would build an object
         // only if the elements were themselves pairs that start with a string.
         facility(s, 10)["value2"] = {"1", "2"};
     },
     {"facility 10 value2 holds 2 entries"}},
    {"value no number",
     [](ContentSet& s) { facility(s, 11)["value3"][1] = "fast"; },
     {"facility 11 value3[1]", "not a number"}},
    {"cost no integer",
     [](ContentSet& s) { facility(s, 12)["newCost"] = "1.5e3"; },
     {"facility 12 newCost", "not a decimal integer"}},
    {"award no integer",
     [](ContentSet& s) { s.config["TaskConfig"][0]["awardNum"] = ""; },
     {"TaskConfig task 1 awardNum"}},
    {"config key missing from one table",
     [](ContentSet& s) { s.tables["ko"].erase(facility(s, 2)["name"].get<std::string>()); },
     {"strings_ko lacks", "used by the configuration", "text_"}},
    {"translation copies English",
     [](ContentSet& s) { s.tables["ru"]["text_1000"] = s.tables["en"]["text_1000"]; },
     {"strings_ru copies 1 English text", "text_1000"}},
    {"translation drops a placeholder",
     [](ContentSet& s) {
         // The binding must be a reference for the new text to land in the table. The replacement
         // differs from the English text, so the case trips the placeholder rule and not the rule
         // against copies.
         for (auto& [k, v] : s.tables["es"])
             if (v.find("{0}") != std::string::npos) v = "[es] nada";
     },
     {"strings_es drops", "{0}"}},
    {"translation lacks an English key",
     [](ContentSet& s) { s.tables["pt-rBR"].erase("text_9000"); },
     {"strings_pt-rBR lacks 1 key of the English table", "text_9000"}},
    {"table missing", [](ContentSet& s) { s.tables.erase("zh-rTW"); }, {"strings_zh-rTW is missing"}},
};

// GoogleTest accepts only letters, digits and underscores in a test name, so "second-phase step
// missing" becomes second_phase_step_missing. Names must stay distinct after this: two faults that
// differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Content, ContentCheckFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             std::string n;
                             // The cast matters because std::isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (char c : std::string(info.param.name))
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST_F(ContentCheckTest, ADamagedTableIsAProblemAndTheOtherTablesAreStillChecked) {
    ContentSet set = ContentSet::complete();
    const auto root = dataDir() / "assets";
    set.write(root);
    // Replaces the good file with one that lacks its closing resources tag. The stream is a
    // temporary, so the file is flushed and closed at the end of this statement, before the check
    // reads it.
    std::ofstream(root / "strings" / "strings_cn.xml") << "<resources><string name=\"text_1\">x</string>";
    set.tables.clear();
    useContent(root.string());
    ContentCheck check;
    const ContentReport report = check.Run();
    ASSERT_FALSE(report.ok());
    // The damage is expected at the front of the list, ahead of what the later checks add.
    EXPECT_NE(report.problems.front().find("strings_cn.xml: not well-formed XML"), std::string::npos)
        << joined(report.problems);
    EXPECT_TRUE(check.missingTables().empty()) << "a damaged table is there, only broken";
    EXPECT_EQ(check.tables().size(), 6u);
}

TEST_F(ContentCheckTest, KeysUsedByTheCodeMustBeInEveryTable) {
    const ContentReport report = run(ContentSet::complete(), {"text_1000", "text_77777"});
    // One problem for each of the seven tables, all about text_77777. The exact count also shows
    // that text_1000, which is present, raises nothing.
    ASSERT_EQ(report.problems.size(), 7u) << joined(report.problems);
    for (const auto& p : report.problems) EXPECT_NE(p.find("used by the code: text_77777"), std::string::npos) << p;
}

TEST(ContentCheckScan, FindsEveryKeyInLayouts) {
    // The process id keeps test processes that run side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("station-scan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "src" / "deep");
    // Decoys: keys in C++ sources and in the text file below must not turn up in a scan of
    // layouts.
    std::ofstream(dir / "src" / "a.cpp") << "auto a = get(\"text_12\"); auto b = \"text_\" + id; // \"text_5x\"\n"
                                            "auto c = \"<b>text_99</b>\"; auto d = \"text_12\";\n";
    std::ofstream(dir / "src" / "deep" / "b.h") << "constexpr auto k = \"text_7\";\n";
    std::ofstream(dir / "src" / "notes.txt") << "\"text_8\"\n";
    // One string can hold two keys, and a bare "text_" without digits is not a key.
    std::ofstream(dir / "src" / "screen.json") << R"({"text": "text_3 / text_4", "other": "text_"})";
    EXPECT_EQ(ContentCheck::ScanLayoutKeys({dir / "src"}), (std::vector<std::string>{"text_3", "text_4"}));
    std::filesystem::remove_all(dir);
}

// The dividing line is whether a word is left that needs translating: "VIP {0}" passes, but "VIP
// Car" does not. Markup and placeholders do not count as words.
TEST(ContentCheckUniversal, ShortAndFormatOnlyTextsMayStayAsInEnglish) {
    for (const char* t : {"", "30", "VIP", "OK", "MAX", "Lv.", "{0}", "{0}/min", "x2", "<color=red>{0}</color>", "h",
                          "+{0}%", "VIP {0}"})
        EXPECT_TRUE(ContentCheck::IsUniversalText(t)) << t;
    for (const char* t : {"Build ", "Welcome back!", "VIP Car", "Ticket price", "Done!"})
        EXPECT_FALSE(ContentCheck::IsUniversalText(t)) << t;
}

}  // namespace
