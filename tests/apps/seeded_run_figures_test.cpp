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
         "money 7047265183546556414891 credited 7047265183546556364891 served "
         "225,96,107,73,83,103,110,79,54,71,69,27,58,26,65,85,46,56,70,80,53, buildings 795,786,679, most 172"},
        {"a new player's station, the greedy player following the tutorial, then buying, watching every video (doubled "
         "income), taking every VIP visitor's award and bonus and tapping every courier and vending machine",
         "--autoplay greedy --seed 2",
         "money 4318275 credited 140536656 served 131,240,138,45,71,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, "
         "buildings 411,409,353, most 135 spent 605777295"},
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
