// The greedy player watches every rewarded video it is offered when the
// settings let videos succeed, and none pays when they fail, are closed or
// never load; the run's report counts them, and the VIP visitors it took.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/StationTool.h"

namespace {

namespace fs = std::filesystem;

// The sum of two non-negative whole numbers written in decimal.
std::string addDecimal(const std::string& a, const std::string& b) {
    std::string out;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        const int d =
            carry + (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) + (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        out.insert(out.begin(), static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    return out;
}

TEST(AdsRun, TheGreedyPlayerWatchesWhatIsOfferedAndTheReportCountsIt) {
    const struct {
        const char* what;
        const char* ads;  // the data folder's settings "ads" section
        bool rewarded;
    } cases[] = {
        {"videos succeed", R"({"fill": 1, "outcome": "success", "loadSeconds": 2, "videoSeconds": 5})", true},
        {"videos fail to show", R"({"fill": 1, "outcome": "fail", "loadSeconds": 2})", false},
        {"videos are closed early", R"({"fill": 1, "outcome": "close", "loadSeconds": 2})", false},
        {"no fill", R"({"fill": 0})", false},
    };
    const fs::path dir = fs::temp_directory_path() / ("ads-run-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "settings.json") << R"({"ads": )" << c.ads << "}";
        const std::string report = (dir / "report.json").string();
        // A player past the tutorial (whose forced steps hold every other offer
        // back) on the whole station, so that both visitors' facilities are open.
        const ToolRun r =
            runStationTool("run --minutes 7 --autoplay greedy --past-tutorial --unlock-all --seed 3 --report " +
                           report + " --data " + (dir / "data").string());
        ASSERT_EQ(r.exitCode, 0) << r.out;
        std::ifstream in(report);
        const auto parsed = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded());
        const auto& ads = parsed.at("ads");
        const int offered = ads.at("offered"), shown = ads.at("shown"), rewarded = ads.at("rewarded");
        const double seconds = ads.at("doubleEarnSeconds");
        if (c.rewarded) {
            EXPECT_GE(rewarded, 2) << "double earnings again once it ran out";
            EXPECT_GE(shown, rewarded);
            EXPECT_LE(shown - rewarded, 1) << "every video shown paid, but one still playing as the run ends";
            EXPECT_EQ(offered, shown) << "every choice it tapped showed its video";
            EXPECT_GT(seconds, 300.0);
            EXPECT_LE(seconds, 420.0);
        } else {
            EXPECT_EQ(rewarded, 0);
            EXPECT_EQ(seconds, 0.0);
        }
        EXPECT_GE(offered, shown);
        if (std::string(c.what) == "no fill") {
            EXPECT_EQ(offered, 0);
        }
        // The VIP visitors come only with a video ready; each award the popup
        // lists is credited once by its visitor, and only after a watched video.
        const auto& visitors = parsed.at("visitors");
        const int vip = visitors.at("vip"), rich = visitors.at("rich");
        std::string listed = "0";  // the awards of a whole station run past 64 bits
        for (const auto& claim : visitors.at("claims")) {
            listed = addDecimal(listed, claim.at("money").get<std::string>());
            EXPECT_EQ(claim.at("diamonds"), 0) << "the greedy player never pays diamonds";
        }
        EXPECT_EQ(listed, visitors.at("credited").get<std::string>());
        EXPECT_LE(visitors.at("claims").size(), static_cast<std::size_t>(vip + rich));
        if (std::string(c.what) == "no fill") {
            EXPECT_EQ(vip + rich, 0) << "no visitor without a video";
        } else {
            EXPECT_GE(vip, 3) << "one every 60 to 90 s of seven minutes";
            EXPECT_GE(rich, 3);
        }
        if (c.rewarded) {
            EXPECT_GE(visitors.at("claims").size(), static_cast<std::size_t>(vip + rich - 2))
                << "all but those still waiting";
        } else {
            EXPECT_EQ(listed, "0") << "a failed video pays nothing";
        }
    }
    fs::remove_all(dir);
}

}  // namespace
