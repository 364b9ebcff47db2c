// The pacing runs' other players: the one who buys by payback and the one who
// drops by for five minutes every two hours. Each run is the same for the same
// seed, and the dropping-by player takes the offline award the popup offers on
// each return: three times the offer for a video when videos succeed, the
// offer itself when no video loads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/StationTool.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PersonasRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("personas-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // One run in a fresh data folder (with the given settings file, if any); its report.
    json run(const std::string& args, const std::string& settings = "") {
        const fs::path data = dir / ("data" + std::to_string(runs));
        const fs::path report = dir / ("report" + std::to_string(runs++) + ".json");
        fs::create_directories(data);
        if (!settings.empty()) std::ofstream(data / "settings.json") << settings;
        const ToolRun r = runStationTool("run " + args + " --report " + report.string() + " --data " + data.string());
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::ifstream in(report);
        json parsed = json::parse(in, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << args;
        if (!parsed.is_discarded()) parsed.erase("wallSeconds");
        return parsed;
    }
    fs::path dir;
    int runs = 0;
};

TEST_F(PersonasRun, EachPlaysTheSameRunForTheSameSeed) {
    for (const char* args :
         {"--minutes 4 --autoplay payback --seed 5", "--minutes 130 --step 0.1 --autoplay visits --seed 5"}) {
        SCOPED_TRACE(args);
        const json first = run(args);
        const json second = run(args);
        ASSERT_TRUE(first.contains("purchases"));
        EXPECT_FALSE(first["purchases"].empty());
        EXPECT_EQ(first, second);
    }
}

TEST_F(PersonasRun, TheDroppingByPlayerTakesTheOfflineAwardThePopupOffers) {
    const struct {
        const char* what;
        const char* settings;
        int multiple;
    } cases[] = {
        {"videos succeed", "", 3},
        {"no video loads", R"({"ads": {"fill": 0}})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two visits and one absence: 5 minutes, 2 hours away, 5 minutes.
        const json report = run("--minutes 130 --step 0.1 --autoplay visits --seed 2", c.settings);
        EXPECT_EQ(report.at("autoplay"), "visits");
        EXPECT_NEAR(report.at("absentSeconds").get<double>(), 7200, 1e-6);
        EXPECT_NEAR(report.at("playSeconds").get<double>(), 600, 1);
        ASSERT_EQ(report.at("visits").size(), 1u);
        const json& visit = report["visits"][0];
        EXPECT_NEAR(visit.at("leftAt").get<double>(), 300, 1);
        EXPECT_EQ(visit.at("awaySeconds"), 7200);
        const long long offered = std::stoll(visit.at("offered").get<std::string>());
        EXPECT_GT(offered, 0);
        EXPECT_EQ(std::stoll(visit.at("claimed").get<std::string>()), c.multiple * offered);
        // The absence is a stretch of the timeline with the game away.
        int away = 0;
        for (const auto& m : report.at("timeline")) away += m.value("away", false) ? 1 : 0;
        EXPECT_GE(away, 119);
        EXPECT_LE(away, 120);
    }
}

}  // namespace
