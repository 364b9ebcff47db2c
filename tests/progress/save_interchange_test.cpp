// The save file against the system library's own binary formatter (Mono's,
// from the setup script): it reads every file the game writes, and the game
// reads what it writes, to the same record and the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "support/StationTool.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Commands run through a shell, so the quotes keep spaces and other special characters in a path
// literal. The path itself must hold no single quote.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The two C# sources are compiled once for the whole suite, and the tests then share the folder,
// the build result and the build log through static members. Each test gets one record as JSON
// from both sides, the formatter's tool and the game's, and compares the two.
class SaveInterchange : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on at the same time apart. Anything left there by
        // an earlier process with the same id is removed first.
        dir_ = fs::temp_directory_path() / ("station-dotnet-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path sources = fs::path(STATION_TEST_DATA) / "dotnet";
        const std::string in = "cd " + quoted(dir_) + " && ";
        const auto lib =
            runCommand(in + "mcs -nologo -target:library -out:Assembly-CSharp.dll " + quoted(sources / "GameRecord.cs"),
                       ToolStderr::Merge);
        // SaveTool.exe links against the library built just before, so the order of the two
        // compilations matters.
        const auto tool =
            runCommand(in + "mcs -nologo -r:Assembly-CSharp.dll -out:SaveTool.exe " + quoted(sources / "SaveTool.cs"),
                       ToolStderr::Merge);
        // The result is only recorded here. SetUp asserts it, so each test fails with the
        // compiler's messages instead of a puzzling error from mono.
        built_ = lib.exitCode == 0 && tool.exitCode == 0;
        buildLog_ = lib.out + tool.out;
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    void SetUp() override {
        ASSERT_TRUE(built_) << "the formatter tool did not build (Mono's mcs and mono come from scripts/setup.sh):\n"
                            << buildLog_;
    }

    // A failed run gives a null json and a test failure that shows the tool's output. Parsing that
    // output instead would throw and hide the reason.
    static json formatterDump(const fs::path& file) {
        const auto r =
            runCommand("cd " + quoted(dir_) + " && mono SaveTool.exe dump " + quoted(file), ToolStderr::Merge);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return r.exitCode == 0 ? json::parse(r.out) : json();
    }
    static json gameDump(const fs::path& file) {
        const auto r = runStationTool("save dump " + quoted(file));
        EXPECT_EQ(r.exitCode, 0) << file;
        return r.exitCode == 0 ? json::parse(r.out) : json();
    }
    static std::string bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // The stream buffer iterator takes every byte as it is, where formatted reading would skip
        // whitespace.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static inline fs::path dir_;
    static inline bool built_ = false;
    static inline std::string buildLog_;
};

TEST_F(SaveInterchange, TheFormatterReadsWhatTheGameWrites) {
    const fs::path fresh = dir_ / "new-player.binary";
    ASSERT_EQ(runStationTool("save new " + quoted(fresh) + " --assets " + quoted(STATION_TEST_ASSETS)).exitCode, 0);
    const fs::path saves = fs::path(STATION_TEST_DATA) / "saves";
    for (const fs::path& file : {fresh, saves / "played.binary", saves / "quirks.binary"}) {
        const json ours = gameDump(file);
        // Stops before a failed dump's null is compared with the formatter's record.
        ASSERT_FALSE(ours.is_null()) << file;
        EXPECT_EQ(formatterDump(file), ours) << file;
    }
}

TEST_F(SaveInterchange, TheGameReadsWhatTheFormatterWritesAndWritesTheSameBytes) {
    const fs::path written = dir_ / "by-formatter.binary";
    ASSERT_EQ(runCommand("cd " + quoted(dir_) + " && mono SaveTool.exe write " + quoted(written)).exitCode, 0);
    const json theirs = formatterDump(written);
    const json ours = gameDump(written);
    // Objects compare by key and value here, so a difference in field order would not show.
    EXPECT_EQ(ours, theirs);
    // Nulls inside arrays, a null list, an empty list, extremes of every width.
    EXPECT_TRUE(ours["buildDomains"][2].is_null());
    EXPECT_TRUE(ours["buildDomains"][3]["childrenlevels"].is_null());
    EXPECT_EQ(ours["offLineSecond"].get<std::int64_t>(), INT64_MIN);
    // The amount has 33 digits, far beyond 64 bits, so it travels as a string and keeps every
    // digit.
    EXPECT_EQ(ours["currency"]["money"], "123456789012345678901234567890123");

    // The game's writer lays the same record out byte for byte as the formatter.
    const fs::path asJson = dir_ / "by-formatter.json";
    // The temporary stream closes at the end of this statement, so the JSON is complete on disk
    // before the tool opens it.
    std::ofstream(asJson) << ours.dump();
    const fs::path rewritten = dir_ / "rewritten.binary";
    ASSERT_EQ(runStationTool("save from-json " + quoted(asJson) + " " + quoted(rewritten)).exitCode, 0);
    EXPECT_EQ(bytes(rewritten), bytes(written));
}

}  // namespace
