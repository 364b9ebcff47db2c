// The configuration document: reading it as plain records, localizing it in
// the game's order, the lookups and their empty records, damaged documents.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentError.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "support/ContentFixture.h"

namespace {

using engine::SystemLanguage;
using PassengerOrvellan::ContentError;
using PassengerOrvellan::GameConfigManager;
using PassengerOrvellan::TextManager;

// Starts each test on the small "lookup" documents, which hold a few records per table with gaps,
// nulls and unknown keys put in on purpose.
class ConfigLookup : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        useContent(contentData("lookup"));
    }
};

TEST_F(ConfigLookup, ReadsFieldsByNameAndLeavesMissingOnesEmpty) {
    const auto& config = GameConfigManager::instance().Config();
    // Stops the test on a wrong count, since the records below are taken by position without a
    // range check.
    ASSERT_EQ(config.FacilityConfig.size(), 3u);
    const auto& park = config.FacilityConfig[0];
    EXPECT_EQ(park.id, 0);
    EXPECT_EQ(park.newCost, "0");
    EXPECT_EQ(park.value1, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(park.value2.empty()) << "a missing key leaves the field empty";
    ASSERT_EQ(park.children.size(), 1u);
    EXPECT_EQ(park.children[0].maxLv, -1);
    EXPECT_FLOAT_EQ(park.children[0].add, 0.5f);

    const auto& seven = config.FacilityConfig[1];
    EXPECT_EQ(seven.newCost, "123456789012345678901234567890") << "money stays decimal text of any length";
    // A null inside a list keeps its place as an empty string, so the entries after it would not
    // move up. A null in place of the whole list, as in the next check, gives an empty list.
    EXPECT_EQ(seven.value2, (std::vector<std::string>{"10", "2", ""})) << "a null entry stays empty";
    EXPECT_TRUE(seven.value3.empty()) << "a null key leaves the field empty";
    EXPECT_TRUE(seven.des.empty());
    ASSERT_EQ(seven.children.size(), 2u);
    EXPECT_EQ(seven.children[1].minLv, 10);

    ASSERT_EQ(config.TaskConfig.size(), 1u);
    EXPECT_EQ(config.TaskConfig[0].taskValue, 10) << "a whole number written with a point reads as an integer";
    EXPECT_EQ(config.TaskConfig[0].targetId, 7);
    EXPECT_EQ(config.TaskConfig[0].awardNum, "50");
    ASSERT_EQ(config.GuideConfig.size(), 2u);
    EXPECT_FLOAT_EQ(config.GuideConfig[0].delayTime, 0.5f);
    EXPECT_FLOAT_EQ(config.GuideConfig[1].delayTime, 0.0f);
    EXPECT_EQ(config.GuideConfig[0].headId, 2);
    // Uses at(), which throws on an empty table and so fails the test cleanly, as the sizes of
    // these two tables are not checked first.
    EXPECT_EQ(config.PropagandaConfig.at(0).duration, 600);
    EXPECT_EQ(config.TimeLimitedTaskConfig.at(0).time, 300);
}

TEST_F(ConfigLookup, LocalizesTheNamedFieldsOfEachTableOnly) {
    // Has to start before the first call of Config(), because the texts are looked up during that
    // load and the missing key is logged there.
    engine::Log::Capture log;
    const auto& c = GameConfigManager::instance().Config();
    const auto& park = c.FacilityConfig[0];
    EXPECT_EQ(park.name, "Park");
    EXPECT_EQ(park.des, "Where cars stop");
    // Lists are localized entry by entry. A key gives its text, while an entry that is plain words
    // or empty passes through unchanged.
    EXPECT_EQ(park.lvUpName, (std::vector<std::string>{"Spaces", "Plain words", ""})) << "literal text stays";
    EXPECT_EQ(park.lvUpDes, (std::vector<std::string>{"More spaces"}));
    EXPECT_EQ(park.children[0].name, "Car park");
    EXPECT_EQ(park.children[0].des, "Open air");
    // A key that the string table lacks does not stop the load: the field gets a fixed
    // placeholder, and the key itself goes to the log.
    EXPECT_EQ(c.FacilityConfig[1].name, "文字丢失 - Miss Word");
    EXPECT_TRUE(log.contains("文字丢失:text_999"));

    EXPECT_EQ(c.PropagandaConfig[0].name, "Radio spot");
    EXPECT_EQ(c.TaskConfig[0].name, "Grow");
    EXPECT_EQ(c.TaskConfig[0].des, "Serve 10 cars");
    EXPECT_EQ(c.NewTaskConfig[0].name, "text_8") << "a new task's name is not localized at load";
    // The {0} is still in place after loading, so the number has to be filled in by whoever shows
    // the text.
    EXPECT_EQ(c.NewTaskConfig[0].des, "Reach level {0}");
    const auto& b = c.BuidingConfig[0];
    // Joins the five fields so that one comparison covers them; the bars show which field is wrong
    // when it fails.
    EXPECT_EQ(b.name + "|" + b.childName + "|" + b.des + "|" + b.childDes + "|" + b.newChildDes,
              "Shop row|Till|Sells things|Serves shoppers|Build another till");
    EXPECT_EQ(c.GuideConfig[0].name, "Guide");
    EXPECT_EQ(c.GuideConfig[1].des, "Second phase");
    EXPECT_EQ(c.TimeLimitedTaskConfig[0].des, "Watch an ad");
    EXPECT_EQ(c.LegendaryConfig[0].title, "text_19") << "legendary upgrades are left as loaded";
    EXPECT_EQ(c.LegendaryConfig[0].des, "text_20");
}

// Built on ContentTest instead of ConfigLookup, so the content is set up once, with the language
// already chosen. The configuration is read before the language is asked for, because that load is
// what sets it. Traditional Chinese is reported as "cn".
TEST_F(ContentTest, TheFirstConfigurationLoadFixesTheLanguage) {
    useContent(contentData("lookup"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(GameConfigManager::instance().Config().FacilityConfig[0].name, "停車場");
    EXPECT_EQ(TextManager::instance().language(), "cn");
}

// A miss is not an error: each lookup hands back a record with default fields, so callers have to
// test a field to notice it.
TEST_F(ConfigLookup, LookupsReturnTheFirstMatchOrAnEmptyRecord) {
    const auto& m = GameConfigManager::instance();
    EXPECT_EQ(m.GetFacilityById(7).newCost, "123456789012345678901234567890") << "the first record with the id";
    const auto none = m.GetFacilityById(8);
    // The id does not show a miss, because the park has id 0 too. The empty name, lists and cost
    // do.
    EXPECT_EQ(none.id, 0);
    EXPECT_TRUE(none.name.empty() && none.children.empty() && none.value1.empty() && none.newCost.empty());
    EXPECT_EQ(m.GetFacilityIndexById(7), 1);
    EXPECT_EQ(m.GetFacilityIndexById(0), 0);
    // Position 0 is also the right answer for id 0, as the line above shows, so the index alone
    // does not tell whether the facility exists.
    EXPECT_EQ(m.GetFacilityIndexById(8), 0) << "an absent facility counts as the first position";

    EXPECT_EQ(m.GetPropagandaById(1).duration, 600);
    EXPECT_EQ(m.GetPropagandaById(2).duration, 0);
    EXPECT_EQ(m.GetTaskById(1).targetId, 7);
    EXPECT_TRUE(m.GetTaskById(2).name.empty());
    EXPECT_EQ(m.GetNewTaskById(1).taskValue, 3);
    EXPECT_EQ(m.GetNewTaskById(7).taskValue, 0);
    EXPECT_EQ(m.GetBuildData(0).childName, "Till");
    EXPECT_TRUE(m.GetBuildData(1).name.empty());
    EXPECT_EQ(m.GetLegendaryDataById(1).maxLv, 20);
    EXPECT_EQ(m.GetLegendaryDataById(9).maxLv, 0);
    EXPECT_EQ(m.GetTimeLimitedTaskById(1).awardBase, 20);
    EXPECT_EQ(m.GetTimeLimitedTaskById(5).id, 0);
}

// The two values tell the guide's ranges apart: 99 gives -1 and 100 gives -2, and a negative id
// counts as below 100. Steps that exist, such as 0 and 101, come back with their own id in both
// ranges.
TEST_F(ConfigLookup, AMissingGuideStepIsMinusOneBelow100AndMinusTwoFromThereOn) {
    const auto& m = GameConfigManager::instance();
    EXPECT_EQ(m.GetGuideDataById(0).id, 0);
    EXPECT_EQ(m.GetGuideDataById(101).des, "Second phase");
    for (int id : {5, 99, -3}) {
        const auto g = m.GetGuideDataById(id);
        EXPECT_EQ(g.id, -1) << id;
        EXPECT_TRUE(g.name.empty() && g.des.empty() && g.headId == 0 && g.delayTime == 0.0f) << id;
    }
    for (int id : {100, 150, 1000}) EXPECT_EQ(m.GetGuideDataById(id).id, -2) << id;
}

// Marks are compared as text. Read as numbers, "03" and " 3" would equal "3" and bring in further
// records. An unknown or empty mark gives an empty list.
TEST_F(ConfigLookup, LegendaryByMarkMatchesTheMarkExactlyInTableOrder) {
    const auto& m = GameConfigManager::instance();
    std::vector<int> ids;
    for (const auto& l : m.GetLegendaryDataByMark("3")) ids.push_back(l.id);
    EXPECT_EQ(ids, (std::vector<int>{1, 4})) << "not \"13\", \"03\" or \" 3\"";
    EXPECT_EQ(m.GetLegendaryDataByMark("-1").size(), 1u);
    EXPECT_TRUE(m.GetLegendaryDataByMark("7").empty());
    EXPECT_TRUE(m.GetLegendaryDataByMark("").empty());
}

// Joins the content fixture with a parameter, so each damaged document runs as a test of its own
// with a fresh setup.
class ConfigDamaged : public ContentTest, public ::testing::WithParamInterface<DamagedContent> {};

TEST_P(ConfigDamaged, ThrowsAContentErrorNamingTheFileAndThePlace) {
    useContent(contentData("damaged"));
    const DamagedContent& c = GetParam();
    // Calls the reader directly and not through the instance, so the error comes from reading the
    // document, before any localizing or lookup.
    expectContentError([&] { GameConfigManager::ReadConfig(c.resource); }, c);
}

// Each entry names a document and the pieces its error must contain. A place is written as table,
// position from 0 and field, so /FacilityConfig/1/id is the id of the second facility. The two
// number limits differ: 1e400 is beyond a double (about 1.8e308) and already fails as JSON, while
// 1e300 fits a double but not a float (about 3.4e38), so it fails at its field. Likewise
// 3000000000 is beyond the 2147483647 of a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Faults, ConfigDamaged,
    ::testing::Values(
        DamagedContent{"config_bad_json", {"not valid JSON", "line 3"}},
        DamagedContent{"config_too_deep", {"nested deeper than 128 levels"}},
        DamagedContent{"config_wrong_type", {"/FacilityConfig/1/id: expected a whole number, found a string"}},
        DamagedContent{"config_number_for_text",
                       {"/FacilityConfig/0/newCost: expected a string, found a whole number"}},
        DamagedContent{"config_not_object", {"config_not_object.json: expected an object, found an array"}},
        DamagedContent{"config_beyond_int", {"/TaskConfig/0/id: the number 3000000000 is out of range"}},
        DamagedContent{"config_fraction", {"/GuideConfig/1/id: expected a whole number, found 1.5"}},
        DamagedContent{"config_table_not_array", {"/TaskConfig: expected an array, found an object"}},
        DamagedContent{"config_child_wrong_type", {"/FacilityConfig/0/children/0/add: expected a number"}},
        DamagedContent{"config_number_beyond_double", {"not valid JSON", "1e400"}},
        DamagedContent{"config_number_beyond_float", {"/PropagandaConfig/0/add: the number 1e+300 is out of range"}}));

}  // namespace
