/*
 * Makes content for tests and checks how damaged content is refused. ContentSet::complete() builds
 * the configuration and its English texts together, each text getting a key that the configuration
 * then refers to, and derives the other languages from the English table. A test can change that
 * set in memory, write() it to a folder and start a run there with useContent().
 * expectContentError() takes the opposite side: it runs a read that must fail and examines the
 * error.
 */
#include "support/ContentFixture.h"

#include <gtest/gtest.h>

#include "content/ContentError.h"
#include "engine/Resources.h"

#include <fstream>

#include "content/TextManager.h"

// Only joins the path and does not look whether the file exists.
std::string contentData(std::string_view name) {
    return std::string(STATION_TEST_DATA) + "/content/" + std::string(name);
}

// Both settings have to be in place before restart(), which begins the run that uses them.
void ContentTest::useContent(const std::string& assetsRoot, engine::SystemLanguage language) {
    settings.assetsRoot = assetsRoot;
    settings.device.systemLanguage = language;
    restart();
}

namespace {
// Works character by character on the source, so the ampersand of a replacement is not escaped
// again. Quotation marks stay as they are because the result is placed between tags, not inside an
// attribute.
std::string escapeXml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}
}  // namespace

// Builds the set from nothing at each call, so a test may damage its copy without affecting
// another.
ContentSet ContentSet::complete() {
    ContentSet set;
    using nlohmann::json;
    // Generated keys count up from text_1000 and stay far below text_9000 and text_9001, which are
    // given by hand further down.
    int next = 1000;
    std::map<std::string, std::string> english;
    // Stores the text and returns its new key in one step, so a key used in the configuration
    // cannot lack an English text. Equal texts get separate keys: the price title of each facility
    // has its own.
    auto key = [&](const std::string& text) {
        std::string k = "text_" + std::to_string(next++);
        english[k] = text;
        return k;
    };
    json facilities = json::array();
    for (int id = 0; id <= 20; ++id) {
        const std::string n = "Facility number " + std::to_string(id);
        json children = json::array();
        // The two stages meet at level 10, where the first ends and the last begins. The last has
        // -1 in place of an upper level.
        children.push_back({{"id", 0},
                            {"name", key(n + " first stage")},
                            {"des", key(n + " starts")},
                            {"minLv", 1},
                            {"maxLv", 10},
                            {"add", 0.5}});
        children.push_back({{"id", 1},
                            {"name", key(n + " last stage")},
                            {"des", key(n + " finishes")},
                            {"minLv", 10},
                            {"maxLv", -1},
                            {"add", 1.0}});
        // Costs and values are written as strings, fractions such as 5.5 included. The cost grows
        // with the id, so facility 0 costs 0 and facility 3 costs 3000.
        facilities.push_back({{"id", id},
                              {"name", key(n)},
                              {"des", key(n + " serves travellers")},
                              {"newCost", std::to_string(1000 * id)},
                              {"value1", {"100", "10", "2"}},
                              {"value2", {"200", "4", "1"}},
                              {"value3", {"300", "5.5", "0.25"}},
                              {"lvUpName", {key("Ticket price"), key("More seats"), key("Faster service")}},
                              {"lvUpDes", {key("Raise the price"), key("Add seats"), key("Serve faster")}},
                              {"children", children}});
    }
    json buildings = json::array();
    for (int id = 0; id <= 2; ++id)
        buildings.push_back({{"id", id},
                             {"name", key("Building number " + std::to_string(id))},
                             {"childName", key("Machine")},
                             {"des", key("Sells snacks")},
                             {"childDes", key("Serves one queue")},
                             {"newChildDes", key("Build one more machine")}});
    json legendary = json::array();
    // The mark differs on purpose by id: 4 for the second, -1 for the third and an empty string
    // for the rest. The description keeps a {0} for a number to be filled in.
    for (int id = 1; id <= 8; ++id)
        legendary.push_back({{"id", id},
                             {"title", key("Legend number " + std::to_string(id))},
                             {"des", key("Raises income by {0}%")},
                             {"valueBase", 5},
                             {"costBase", 10},
                             {"costAdd", 5},
                             {"maxLv", 10},
                             {"mark", id == 2 ? "4" : (id == 3 ? "-1" : "")}});
    json timeLimited = json::array();
    for (int id = 1; id <= 5; ++id)
        timeLimited.push_back({{"id", id},
                               {"des", key("Timed challenge number " + std::to_string(id))},
                               {"awardType", 1},
                               {"awardBase", 20},
                               {"targetBase", 3},
                               {"time", 300}});
    json guide = json::array();
    // Appends to guide and draws new keys through the captured references, so the order of the
    // calls is the order of the steps.
    auto step = [&](int id) {
        guide.push_back({{"id", id},
                         {"name", key("Guide")},
                         {"des", key("Tutorial step number " + std::to_string(id))},
                         {"headId", 0},
                         {"delayTime", 0.5}});
    };
    for (int id = 0; id <= 32; ++id) step(id);
    // The ids jump from 32 to 101, so position and id part ways here: step 101 stands at position
    // 33. Code that took one for the other would fail on this set.
    for (int id = 101; id <= 105; ++id) step(id);
    json tasks = json::array();
    tasks.push_back({{"id", 1},
                     {"name", key("Grow the hall")},
                     {"des", key("Serve ten travellers")},
                     {"awardType", 0},
                     {"awardNum", "5000"},
                     {"targetType", 0},
                     {"targetId", 1},
                     {"taskType", 1},
                     {"taskValue", 10}});
    // Differs from the first task in award, target and task type, so the list does not consist of
    // one kind.
    tasks.push_back({{"id", 2},
                     {"name", key("Grow the shop")},
                     {"des", key("Build a machine")},
                     {"awardType", 1},
                     {"awardNum", "5"},
                     {"targetType", 1},
                     {"targetId", 2},
                     {"taskType", 4},
                     {"taskValue", 2}});
    json newTasks = json::array();
    // The name here is plain text and not a key, so it appears in none of the string tables. The
    // description does go through a key.
    newTasks.push_back({{"id", 1},
                        {"name", "First steps"},
                        {"des", key("Reach level {0}")},
                        {"awardType", 0},
                        {"awardNum", "100"},
                        {"targetType", 6},
                        {"targetId", 3},
                        {"taskType", 0},
                        {"taskValue", 1}});
    json campaigns = json::array();
    campaigns.push_back(
        {{"id", 1}, {"name", key("Radio advert")}, {"add", 0.5}, {"duration", 600}, {"newCost", "300"}});

    set.config = {{"FacilityConfig", facilities}, {"PropagandaConfig", campaigns},       {"TaskConfig", tasks},
                  {"NewTaskConfig", newTasks},    {"BuidingConfig", buildings},          {"GuideConfig", guide},
                  {"LegendaryConfig", legendary}, {"TimeLimitedTaskConfig", timeLimited}};
    // No entry of the configuration above refers to these two keys. They must be added before the
    // loop below, which copies the English table into the other languages.
    english["text_9000"] = "VIP";
    english["text_9001"] = "{0}/min";
    set.tables["en"] = english;
    for (std::string_view code : PassengerOrvellan::TextManager::kTableCodes) {
        if (code == "en") continue;
        auto& table = set.tables[std::string(code)];
        // The code in front makes each translation differ from the English, so a test can tell
        // which table a text came from: Machine becomes [zh-rTW] Machine. Placeholders survive,
        // and the two fixed texts are the same in each language.
        for (const auto& [k, text] : english)
            table[k] = k == "text_9000" || k == "text_9001" ? text : "[" + std::string(code) + "] " + text;
    }
    return set;
}

void ContentSet::write(const std::filesystem::path& folder) const {
    // Creates the folder itself as well when it is missing, so config.json can be written straight
    // after.
    std::filesystem::create_directories(folder / "strings");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the tables are written.
    std::ofstream(folder / "config.json") << config.dump(1);
    for (const auto& [code, table] : tables) {
        std::ofstream out(folder / "strings" / ("strings_" + code + ".xml"));
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
        for (const auto& [k, text] : table)
            out << "    <string name=\"" << k << "\">" << escapeXml(text) << "</string>\n";
        out << "</resources>\n";
    }
}

// Lets the test framework name a failing case by its resource instead of printing raw bytes.
void PrintTo(const DamagedContent& c, std::ostream* os) { *os << c.resource; }

void expectContentError(const std::function<void()>& read, const DamagedContent& c) {
    const std::string path = engine::Resources::resolve(c.resource);
    // A missing fixture would also make the read fail, so its presence is checked first. The
    // assertion leaves this function only, and the calling test goes on.
    ASSERT_FALSE(path.empty()) << "fixture " << c.resource;
    try {
        // Returning normally is the failure here. An exception of another type is not caught and
        // reaches the test framework.
        read();
        FAIL() << c.resource << " was accepted";
    } catch (const PassengerOrvellan::ContentError& e) {
        EXPECT_EQ(e.file(), path);
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        // Each mention is checked on its own, so one run reports all that are absent from the
        // message.
        for (const std::string& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << message;
    }
}
