// station econ: the figures of a new player, of a save file, and of a data
// folder whose store holds the super gate; bad arguments and unreadable files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "progress/save/SaveLoadManager.h"
#include "progress/save/SavedGameData.h"
#include "support/EconTestEnv.h"
#include "support/StationTool.h"

using namespace PassengerOrvellan;
using nlohmann::json;

namespace {

ToolRun econ(const std::string& args) { return runStationTool("econ --assets " STATION_TEST_DATA "/econ " + args); }

json econJson(const std::string& args) {
    auto r = econ("--json " + args);
    EXPECT_EQ(r.exitCode, 0) << args;
    return r.exitCode == 0 ? json::parse(r.out) : json::object();
}

class EconTool : public EconTestEnv {};

TEST_F(EconTool, NewPlayerFigures) {
    json j = econJson("");
    EXPECT_EQ(j["money"], "50000");
    EXPECT_EQ(j["park"]["spacesUpCost"], "26000");
    EXPECT_EQ(j["facilities"][1]["earnPerS"], "8");
    EXPECT_EQ(j["facilities"][1]["levelUpCost"], "1000");
    EXPECT_EQ(j["buildings"][0]["machines"][0]["levelUpCost"], "1800");
    EXPECT_EQ(j["totals"]["totalEarnPerS"], "263");
    EXPECT_EQ(j["totals"]["offlineMoney"], std::to_string(263 * 3600));
    auto text = econ("");
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("946800 (946K)"), std::string::npos) << text.out;
}

TEST_F(EconTool, ReadsASaveFileAsTheGameLoadsIt) {
    setLevels(2, 11, 1, 1);
    setLegendary(9, 2);
    setLegendary(1, 1);
    setMachines(0, {1, 1, 1, 1, 1, 1});
    domain().currency.money = BigInteger::Parse("123456789012345678901234567890");
    auto saved = Core::Utilities::SavedGameData::from(domain());
    saved.currency->diamond = 0;
    saved.legendaries->pop_back();  // a shorter table merges by position
    auto path = (dataDir() / "copy.binary").string();
    ASSERT_TRUE(Core::Utilities::SaveLoadManager::SaveToPath(saved, path));
    json j = econJson("--save " + path);
    EXPECT_EQ(j["money"], "123456789012345678901234567890");
    EXPECT_EQ(j["facilities"][2]["locked"], false);
    EXPECT_EQ(j["facilities"][2]["price"], "67");
    EXPECT_EQ(j["buildings"][0]["price"], std::to_string(40375 + 4037));  // legendary 1: +10 %
}

// A save that decodes but holds levels the rules never give once stopped every
// start ("BigInteger from a non-finite double"); it loads within the rules now.
TEST_F(EconTool, ASaveWithLevelsOutsideTheRulesLoadsWithinThem) {
    setLevels(0, 1, 1, -5);  // the park's passenger rate below 1 made a NaN cost
    setLevels(1, 3, 1 << 30, 1);
    setMachines(0, {-4, 1});
    setLegendary(1, -2000000000);
    auto path = (dataDir() / "odd.binary").string();
    ASSERT_TRUE(Core::Utilities::SaveLoadManager::SaveToPath(Core::Utilities::SavedGameData::from(domain()), path));
    json j = econJson("--save " + path);
    EXPECT_EQ(j["facilities"][1]["level_2"], 10);
    EXPECT_EQ(j["park"]["level_3"], 1);
    EXPECT_EQ(j["buildings"][0]["machines"][0]["level"], 1);
    EXPECT_EQ(j["park"]["passengersUpCost"], econJson("")["park"]["passengersUpCost"]);
}

TEST_F(EconTool, ReadsTheDataFolderWithItsPurchases) {
    setSuperGate(true);
    gdm().AddDiamond(12);
    gdm().SaveData();
    json j = econJson("--data " + dataDir().string());
    EXPECT_EQ(j["diamonds"], 12);
    EXPECT_EQ(j["superGate"], true);
    EXPECT_EQ(j["totals"]["totalEarnPerS"], "526");
}

TEST_F(EconTool, LeavesTheDataFolderAsItFoundIt) {
    // A folder with a damaged save, a good backup and no store: the game would move the save aside
    // and create the store; the tool reads the backup and changes nothing.
    const auto folder = dataDir() / "player";
    const auto saves = folder / "MyData" / "InGameDataManager";
    std::filesystem::create_directories(saves);
    setLevels(2, 11, 1, 1);
    ASSERT_TRUE(Core::Utilities::SaveLoadManager::SaveToPath(Core::Utilities::SavedGameData::from(domain()),
                                                             (saves / "InGameData.settings.binary.bak").string()));
    std::ofstream(saves / "InGameData.settings.binary") << "damaged";
    auto listing = [&] {
        std::vector<std::pair<std::string, std::uintmax_t>> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            files.emplace_back(e.path().string(), e.is_regular_file() ? e.file_size() : 0);
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();
    json j = econJson("--data " + folder.string());
    EXPECT_EQ(j["facilities"][2]["locked"], false) << "the backup is read";
    EXPECT_EQ(listing(), before);
}

TEST_F(EconTool, BadArgumentsAndUnreadableFiles) {
    auto garbage = (dataDir() / "garbage.binary").string();
    std::ofstream(garbage) << "not a save";
    struct Case {
        std::string args;
        int exitCode;
    };
    const Case cases[] = {{"--save", 2},
                          {"extra", 2},
                          {"--save " + (dataDir() / "missing.binary").string(), 1},
                          {"--save " + garbage, 1}};
    for (const auto& c : cases) EXPECT_EQ(econ(c.args).exitCode, c.exitCode) << c.args;
    std::ifstream still(garbage);
    EXPECT_TRUE(still.good());  // only read, never moved aside
}

}  // namespace
