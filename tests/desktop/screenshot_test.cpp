// The desktop game started as a player or CI starts it: a screenshot without
// any display (SDL's offscreen driver), the same picture from run to run, and
// clear refusals of bad arguments.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "support/StationTool.h"

namespace {

namespace fs = std::filesystem;

class DesktopScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("station-desktop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game with no display at all.
    ToolRun desktop(const std::string& args) {
        return runCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 '" + std::string(STATION_DESKTOP) + "' " + args,
            ToolStderr::Merge);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    static std::string bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(DesktopScreenshot, WritesThePictureWithoutADisplayTheSameEachRun) {
    for (const char* name : {"a.png", "b.png"}) {
        const ToolRun r = desktop("--screenshot '" + path(name) + "' --frames 3 --size 960x540 --data '" +
                                  path(std::string("data-") + name) + "'");
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(path("a.png").c_str(), &w, &h, &channels, 4),
                                                           stbi_image_free);
    ASSERT_TRUE(pixels) << "not a PNG";
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    EXPECT_EQ(bytes(path("a.png")), bytes(path("b.png"))) << "the same frames drew different pictures";

    // The top bar's money pill stands in the upper left corner, on the floor's colour.
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * w + x) * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    EXPECT_EQ(at(w / 2, h - 5), 0xE4DFD3) << "the floor";
    EXPECT_NE(at(30, 30), 0xE4DFD3) << "no top bar";
}

TEST_F(DesktopScreenshot, OpensANamedScreenOverTheStation) {
    const ToolRun r = desktop("--screenshot '" + path("screen.png") + "' --frames 20 --size 960x540 --screen " +
                              "LvUpBuildingView --data '" + path("data") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(path("screen.png").c_str(), &w, &h, &channels, 4),
                                                           stbi_image_free);
    ASSERT_TRUE(pixels) << "not a PNG";
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * w + x) * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    EXPECT_NE(at(w / 2, h - 5), 0xE4DFD3) << "the screen's dim covers the floor";
    EXPECT_GE(at(w / 2 - 120, h - 40) >> 16, 0xF0) << "the white card stands in the middle";
}

TEST_F(DesktopScreenshot, RefusesBadArgumentsSayingWhy) {
    struct Case {
        const char* args;
        const char* says;
    };
    for (const Case& c :
         {Case{"--lang xx", "unknown language code \"xx\""}, Case{"--frames 3", "--frames goes with --screenshot"},
          Case{"--screenshot x.png --frames 0", "bad --frames"}, Case{"--size 10x10", "bad --size"},
          Case{"--seed", "--seed needs a value"}, Case{"--fullscreen", "unexpected argument \"--fullscreen\""},
          Case{"--screen Shop", "unknown screen \"Shop\""}}) {
        const ToolRun r = desktop(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << " said: " << r.out;
    }
}

TEST_F(DesktopScreenshot, AnUnwritablePictureIsAFailure) {
    const ToolRun r =
        desktop("--screenshot '" + path("no-such-folder/x.png") + "' --frames 1 --data '" + path("data") + "'");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("cannot write"), std::string::npos) << r.out;
}

}  // namespace
