// station pacing: the table of two autoplayed runs' reports, one column a run,
// and their plot; a file that is not such a report stops it with exit 1, no
// file is a usage error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    // A run of two hours: facility 2 opened at 210 s, 3 at 90 minutes; purchases
    // at 0, 5, 605 and 615 s; the top bar shows 100/s while the counters credit
    // 80/s in the first hour and 125/s in the second; the first coin at 4.5 s.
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
        json timeline = json::array();
        double credited = 0;
        for (int minute = 1; minute <= 120; ++minute) {
            credited += minute <= 60 ? 80 * 60 : 125 * 60;
            timeline.push_back({{"minute", minute},
                                {"money", std::to_string(1000 * minute)},
                                {"incomePerSecond", "100"},
                                {"credited", std::to_string(static_cast<long long>(credited))}});
        }
        return {{"seed", seed},           {"gameSeconds", 7200.0}, {"facilities", facilities},
                {"purchases", purchases}, {"timeline", timeline},  {"firstCreditSeconds", 4.5}};
    }
    fs::path dir;
};

TEST_F(PacingTool, PrintsOneColumnARunWithItsWaitsIncomeRatioAndFirstCredit) {
    const auto a = write("a.json", report(1, 210.0));
    auto other = report(2, 270.0);
    other["autoplay"] = "payback";
    // This player ran double earnings all along: the top bar showed twice the
    // estimate, and the ratio is taken against what it showed (160 over 80, then over 125).
    for (auto& minute : other["timeline"]) minute["shownPerSecond"] = "160";
    // It had bought everything at 30 minutes: from there on it waited for nothing.
    other["soldOutSeconds"] = 1800.0;
    const auto b = write("b.json", other);
    const auto svg = (dir / "plot.svg").string();
    const ToolRun r = runStationTool("pacing " + a + " " + b + " --svg " + svg);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto has = [&](const std::string& line) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    };
    has("| Facility | Opened (greedy, seed 1) | Opened (payback, seed 2) |");
    has("| 2 Burger Shop | 3.5 min | 4.5 min |");
    has("| 3 Supermarket | 1.5 h | 1.5 h |");
    EXPECT_EQ(r.out.find("| 4 "), std::string::npos) << "a facility no run opened has no row";
    // The wait from the last purchase (615 s) to the end of the run is the
    // longest; it began in the first 8 hours, so it is that row's too.
    has("| Everything bought | not in the run | 30.0 min |");
    has("| Longest wait between purchases, first 8 h | 1.8 h (from 10.2 min) | 19.8 min (from 10.2 min) |");
    has("| Longest wait between purchases | 1.8 h (from 10.2 min) | 19.8 min (from 10.2 min) |");
    has("| Longest gap between unlocks | 1.4 h (before facility 3) |");
    // 100 shown against 80 credited, then against 125.
    has("| Income shown ÷ credited, per game hour | 0.80–1.25 (worst 1.25 in hour 1) | 1.28–2.00 (worst 2.00 in hour "
        "1) |");
    has("| First money credited | 4.5 s | 4.5 s |");

    std::ifstream in(svg);
    const std::string plot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(plot.rfind("<svg", 0), 0u) << plot.substr(0, 80);
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (auto at = plot.find(what); at != std::string::npos; at = plot.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<polyline"), 4u) << "money and income for each run";
    EXPECT_EQ(count("<circle"), 4u) << "facilities 2 and 3 for each run";
    EXPECT_NE(plot.find("payback, seed 2"), std::string::npos);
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
