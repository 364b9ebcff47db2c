// station pacing: the table of two autoplayed runs' reports, one column a run;
// a file that is not such a report stops it with exit 1, no file is a usage error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/StationTool.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PacingTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pacing_cli_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const json& j) {
        const auto path = (dir / name).string();
        std::ofstream(path) << j.dump();
        return path;
    }
    // A run of an hour: facility 2 opened at 210 s, 3 at 90 minutes; purchases at 0, 5, 605 and 615 s.
    static json report(long long seed, double burgerAt) {
        json facilities = json::array();
        for (int id = 0; id <= 4; ++id)
            facilities.push_back({{"id", id},
                                  {"unlockedAt", id < 2    ? json(0.0)
                                                 : id == 2 ? json(burgerAt)
                                                 : id == 3 ? json(5400.0)
                                                           : json(nullptr)}});
        json purchases = json::array();
        for (double s : {0.0, 5.0, 605.0, 615.0}) purchases.push_back({{"second", s}, {"what", "x"}, {"cost", "1"}});
        return {{"seed", seed}, {"gameSeconds", 3600.0}, {"facilities", facilities}, {"purchases", purchases}};
    }
    fs::path dir;
};

TEST_F(PacingTool, PrintsOneColumnARunAndTheLongestWait) {
    const auto a = write("a.json", report(1, 210.0));
    const auto b = write("b.json", report(2, 270.0));
    const ToolRun r = runStationTool("pacing " + a + " " + b);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("| Facility | Opened (seed 1) | Opened (seed 2) |"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| 2 Burger Shop | 3.5 min | 4.5 min |"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| 3 Supermarket | 1.5 h | 1.5 h |"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("| 4 "), std::string::npos) << "a facility no run opened has no row";
    // The wait from the last purchase (615 s) to the end of the hour is the longest.
    EXPECT_NE(r.out.find("| Longest wait between purchases | 49.8 min (from 10.2 min) |"), std::string::npos) << r.out;
}

TEST_F(PacingTool, RefusesWhatIsNotTheReportOfAnAutoplayedRun) {
    const auto noPurchases = write("plain.json", json{{"facilities", json::array()}});
    const auto broken = (dir / "broken.json").string();
    std::ofstream(broken) << "{\"purchases\": [";
    for (const std::string& file : {noPurchases, broken, (dir / "missing.json").string()}) {
        const ToolRun r = runStationTool("pacing " + file, ToolStderr::Merge);
        EXPECT_EQ(r.exitCode, 1) << file;
        EXPECT_NE(r.out.find(file), std::string::npos) << "names the file: " << r.out;
    }
    EXPECT_EQ(runStationTool("pacing").exitCode, 2);
}

}  // namespace
