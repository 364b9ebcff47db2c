// What the desktop game offers a tap (--where), in a new player's first view
// and in the whole station's: every facility and hall the player owns lies
// where a tap reaches it, in a landscape and in a portrait window, and a hall
// that a tap cannot open is not offered at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "support/StationTool.h"

namespace {

namespace fs = std::filesystem;

class TapTargetsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("station-where-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // "facility 1", "building-away 2", ... of one screenshot run's --where file.
    std::set<std::string> targets(const std::string& args) {
        static int run = 0;
        const fs::path where = dir_ / ("where" + std::to_string(++run) + ".txt");
        const ToolRun r = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 '" +
                                         std::string(STATION_DESKTOP) + "' --screenshot '" + (dir_ / "x.png").string() +
                                         "' --frames 150 --where '" + where.string() + "' --data '" +
                                         (dir_ / ("data" + std::to_string(run))).string() + "' " + args,
                                     ToolStderr::Merge);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::ifstream in(where);
        std::set<std::string> found;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind, id;
            fields >> kind >> id;
            if (kind.rfind("facility", 0) == 0 || kind.rfind("building", 0) == 0) found.insert(kind + " " + id);
        }
        return found;
    }

    fs::path dir_;
};

TEST_F(TapTargetsFile, ANewPlayerCanTapAllTheyOwnAndIsNotOfferedTheClosedHall) {
    for (const char* size : {"1280x720", "450x800"}) {
        SCOPED_TRACE(size);
        // Past the tutorial, whose forced steps hold the station's taps back.
        const std::set<std::string> t = targets(std::string("--past-tutorial --size ") + size);
        for (const char* owned : {"facility 0", "facility 1", "building 0", "building 1"})
            EXPECT_TRUE(t.count(owned)) << owned << " cannot be tapped in the first view";
        EXPECT_FALSE(t.count("building 2") || t.count("building-away 2"))
            << "the ticket-check hall is offered, but a tap opens nothing until the train station is bought";
    }
}

TEST_F(TapTargetsFile, TheWholeStationOffersTheTicketCheckHall) {
    const std::set<std::string> t = targets("--unlock-all");
    EXPECT_TRUE(t.count("building 2") || t.count("building-away 2"));
}

}  // namespace
