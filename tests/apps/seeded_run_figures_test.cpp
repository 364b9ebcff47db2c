// Seeded headless runs give the same figures from one build to the next: the
// money at the end, what the counters credited, how many each facility and
// building served, the largest crowd. A change to how fast the game runs must
// leave every one of them as it was; a change to the game's rules refreshes
// them (the failure prints the run's figures in the table's form). The runs
// are the same however fast the machine runs them: what the game times by the
// wall clock goes by the game's seconds in a fast-forwarded run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/StationTool.h"

namespace {

namespace fs = std::filesystem;

// One line of a run's report: "money M credited C served a,b,... buildings x,y,z most N".
std::string figuresOf(const nlohmann::json& report) {
    std::string line = "money " + report.at("moneyEnd").get<std::string>() + " credited " +
                       report.at("credited").get<std::string>() + " served ";
    for (const auto& f : report.at("facilities")) line += std::to_string(f.at("served").get<long long>()) + ",";
    line += " buildings ";
    for (const auto& b : report.at("buildings")) line += std::to_string(b.at("served").get<long long>()) + ",";
    line += " most " + std::to_string(report.at("maxPassengers").get<long long>());
    if (report.contains("spent")) line += " spent " + report.at("spent").get<std::string>();
    return line;
}

TEST(SeededRunFigures, TenGameMinutesGiveTheSameMoneyAndServedCounts) {
    struct Case {
        const char* what;
        const char* args;
        const char* figures;
    } cases[] = {
        {"the whole station open", "--unlock-all --seed 1",
         "money 127402590195404671 credited 127402590195354671 served "
         "225,88,109,76,73,91,79,83,50,74,74,60,52,44,67,57,47,52,82,86,54, buildings 789,780,680, most 165"},
        {"a new player's station, the greedy player following the tutorial, then buying, watching every video (doubled "
         "income), taking every VIP visitor's award and bonus and tapping every courier and vending machine",
         "--autoplay greedy --seed 2",
         "money 797696175 credited 203189620770 served 267,287,150,72,206,67,155,32,74,17,3,0,0,0,0,0,0,0,0,0,0, "
         "buildings 793,787,757, most 190 spent 1382995775138"},
    };
    const fs::path dir = fs::temp_directory_path() / ("seeded-run-figures-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string report = (dir / "report.json").string();
        const ToolRun r = runStationTool(std::string("run --minutes 10 ") + c.args + " --report " + report +
                                         " --data " + (dir / "data").string());
        ASSERT_EQ(r.exitCode, 0) << c.what << "\n" << r.out;
        std::ifstream in(report);
        const auto parsed = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << c.what << ": the report is not JSON";
        EXPECT_EQ(figuresOf(parsed), c.figures) << c.what;
    }
    fs::remove_all(dir);
}

}  // namespace
