// The source scan of the developers' tools: which literals count as the keys the
// code names, and that every key the game's code names is in every shipped table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/ContentCheck.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tools/SourceKeys.h"

namespace {

using PassengerOrvellan::ContentCheck;
using station::tools::SourceKeys;

// Only text_12 and text_7 count. "text_" has no number, text_5x stands in a comment, text_99 has
// markup around it inside its literal, and the .txt and .json files are not scanned.
TEST(SourceKeys, FindsWholeKeyLiteralsInCodeOnly) {
    const auto dir = std::filesystem::temp_directory_path() / ("station-scan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "src" / "deep");
    std::ofstream(dir / "src" / "a.cpp") << "auto a = get(\"text_12\"); auto b = \"text_\" + id; // \"text_5x\"\n"
                                            "auto c = \"<b>text_99</b>\"; auto d = \"text_12\";\n";
    std::ofstream(dir / "src" / "deep" / "b.h") << "constexpr auto k = \"text_7\";\n";
    std::ofstream(dir / "src" / "notes.txt") << "\"text_8\"\n";
    std::ofstream(dir / "src" / "screen.json") << R"({"text": "text_3 / text_4", "other": "text_"})";
    // text_12 occurs twice but is expected once, and the absent folder must add nothing and not
    // stop the scan.
    EXPECT_EQ(SourceKeys::Scan({dir / "src", dir / "absent"}), (std::vector<std::string>{"text_12", "text_7"}));
    std::filesystem::remove_all(dir);
}

TEST(SourceKeys, EveryKeyOfTheCodeIsInEveryShippedTable) {
    engine::Log::setEcho(false);
    engine::EngineSettings s;
    s.assetsRoot = STATION_TEST_ASSETS;
    // Keeps the store in memory, so the test leaves no file behind.
    s.storePath = ":memory:";
    engine::Engine e(s);
    ContentCheck check;
    check.load();
    const std::filesystem::path source{STATION_SOURCE_DIR};
    const auto codeKeys = SourceKeys::Scan({source / "src", source / "apps"});
    // Without this, a scan that found nothing would let the check below pass with no key compared.
    EXPECT_FALSE(codeKeys.empty()) << "the scan found no key in " << source;
    const auto problems = ContentCheck::CheckKeysExist(codeKeys, check.tables(), "the code");
    // Joins the problems so that a failure names all of them at once.
    std::string joined;
    for (const auto& p : problems) joined += "  " + p + "\n";
    EXPECT_TRUE(problems.empty()) << joined;
}

}  // namespace
