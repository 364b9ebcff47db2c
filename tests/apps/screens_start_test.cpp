// The game starts only with its screens whole: a broken interface file stops
// "station run" before the first frame, naming the file and the place in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/StationTool.h"

// Runs the tool twice on one private copy of the assets, first whole and then with a single bad
// file added, so the second result can only come from that file. The process id in the folder name
// keeps test processes running side by side apart.
TEST(StationTool, ABrokenScreenFileStopsTheStartNamingTheFileAndThePlace) {
    const auto assets = std::filesystem::temp_directory_path() / ("station-cli-ui-" + std::to_string(::getpid()));
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets);
    for (const char* part : {"strings", "ui", "scenes", "effects", "config.json", "settings.json"})
        std::filesystem::copy(std::filesystem::path(STATION_TEST_ASSETS) / part, assets / part,
                              std::filesystem::copy_options::recursive);
    const std::string run = "run --seconds 1 --assets " + assets.string() + " --data " + assets.string() + "/data";

    // The untouched copy must start first: if the copying had left something out, the failure
    // below would prove nothing.
    const auto sound = runStationTool(run, ToolStderr::Merge);
    EXPECT_EQ(sound.exitCode, 0) << sound.out;

    // The rect has an anchor but no size, hence the expected place /widgets/0/rect/size. The
    // unnamed stream closes at the end of this statement, so the file is complete before the tool
    // reads it.
    std::ofstream(assets / "ui" / "zz_popup.json")
        << R"({"parent": "MasterCanvas", "widgets": [{"name": "Popup_Praise", "rect": {"anchor": [0.5, 0.5]}}]})";
    const auto broken = runStationTool(run, ToolStderr::Merge);
    EXPECT_EQ(broken.exitCode, 1) << broken.out;
    EXPECT_NE(broken.out.find((assets / "ui" / "zz_popup.json").string() + ": /widgets/0/rect/size: missing"),
              std::string::npos)
        << broken.out;
    EXPECT_EQ(broken.out.find("done:"), std::string::npos) << "the game did not start";
    std::filesystem::remove_all(assets);
}
