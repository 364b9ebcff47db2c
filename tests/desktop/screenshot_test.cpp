// The desktop game started as a player or CI starts it: a screenshot without
// any display (SDL's offscreen driver), the same picture from run to run, and
// clear refusals of bad arguments.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "support/StationTool.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own and starts the game as a separate process, so the checks see
// only its exit code, its printed text and the files it leaves in that folder.
class DesktopScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests running side by side in separate
        // processes do not delete each other's files.
        dir_ = fs::temp_directory_path() /
               ("station-desktop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, so its leftovers go first; removing a
        // folder that does not exist is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game with no display at all.
    ToolRun desktop(const std::string& args) {
        // The arguments join the command line as they are, so callers put their own single quotes
        // around paths. The refusal tests look for error messages in the merged output.
        return runCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 '" + std::string(STATION_DESKTOP) + "' " + args,
            ToolStderr::Merge);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A file that cannot be opened reads as an empty string.
    static std::string bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(DesktopScreenshot, WritesThePictureWithoutADisplayTheSameEachRun) {
    // Each run has its own data folder, data-a.png and data-b.png, so the second cannot start from
    // anything the first saved.
    for (const char* name : {"a.png", "b.png"}) {
        const ToolRun r = desktop("--screenshot '" + path(name) + "' --frames 3 --size 960x540 --data '" +
                                  path(std::string("data-") + name) + "'");
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four bytes a pixel whatever the file holds, which the offsets
    // below rely on; channels receives the file's own count.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(path("a.png").c_str(), &w, &h, &channels, 4),
                                                           stbi_image_free);
    ASSERT_TRUE(pixels) << "not a PNG";
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    // The picture a.png has already been decoded, so this cannot pass by comparing two empty
    // strings.
    EXPECT_EQ(bytes(path("a.png")), bytes(path("b.png"))) << "the same frames drew different pictures";

    // The top bar's money pill stands in the upper left corner, on the floor's colour.
    auto at = [&](int x, int y) {
        // Rows lie one after another from the top: at 960 wide, pixel (480, 535) starts at byte
        // (535 * 960 + 480) * 4 = 2056320. Alpha is left out of the result.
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
    // The shift leaves red alone, so the pixel at (360, 500) needs a red level of at least 240.
    EXPECT_GE(at(w / 2 - 120, h - 40) >> 16, 0xF0) << "the white card stands in the middle";
}

// With SDL's software renderer the interface is filled on our side, into the
// station's picture; SDL's renderer drawing it instead gives nearly the same
// screen. The two differ by SDL's own rounding (it lays some edges and texts
// a pixel apart), never by a missing or misplaced shape: small on average, and
// small over every 64 x 64 piece of the screen.
TEST_F(DesktopScreenshot, OurInterfaceFillLooksLikeSdls) {
    using Picture = std::unique_ptr<unsigned char, void (*)(void*)>;
    for (const char* language : {"en", "cn"}) {
        // An ASSERT cannot be used in a lambda that returns a value, so a failed load comes back
        // as a null picture and is caught by the caller.
        auto shoot = [&](const std::string& name, const std::string& extra) {
            const ToolRun r = desktop("--screenshot '" + path(name) + "' --frames 20 --lang " + language +
                                      " --screen LvUpFacilityView --data '" + path(name + "-data") + "' " + extra);
            EXPECT_EQ(r.exitCode, 0) << r.out;
            int w = 0, h = 0, channels = 0;
            Picture p(stbi_load(path(name).c_str(), &w, &h, &channels, 3), stbi_image_free);
            EXPECT_EQ(w, 1280);
            EXPECT_EQ(h, 720);
            return p;
        };
        const Picture ours = shoot(std::string(language) + "-ours.png", "");
        const Picture sdl = shoot(std::string(language) + "-sdl.png", "--sdl-interface");
        ASSERT_TRUE(ours && sdl) << language;
        constexpr int kW = 1280, kH = 720, kPiece = 64;
        double total = 0, worstPiece = 0;
        for (int py = 0; py < kH; py += kPiece) {
            for (int px = 0; px < kW; px += kPiece) {
                double piece = 0;
                // 720 is not a multiple of 64, so the last row of pieces is 16 pixels high and the
                // limit keeps the loop inside the picture.
                for (int y = py; y < std::min(py + kPiece, kH); ++y)
                    for (int x = px; x < std::min(px + kPiece, kW); ++x)
                        for (int c = 0; c < 3; ++c) {
                            const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 3 + c;
                            // The bytes are promoted to int before subtracting, so a negative
                            // difference does not wrap.
                            piece += std::abs(ours.get()[i] - sdl.get()[i]);
                        }
                total += piece;
                worstPiece = std::max(worstPiece, piece / (kPiece * kPiece * 3));
            }
        }
        const double mean = total / (static_cast<double>(kW) * kH * 3);
        EXPECT_LT(mean, 3.0) << language << ": mean difference per channel";
        // The mean alone would miss a local fault: one piece wrong by 255 throughout adds only 255
        // * 4096 / 921600, about 1.13, to it.
        EXPECT_LT(worstPiece, 16.0) << language << ": the most different 64 x 64 piece, per channel";
        std::cout << language << ": mean " << mean << ", worst piece " << worstPiece << " per channel\n";
    }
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
        // Exit code 2 means refused arguments, apart from the 1 of a picture that could not be
        // written.
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << " said: " << r.out;
    }
}

TEST_F(DesktopScreenshot, AnUnwritablePictureIsAFailure) {
    // SetUp creates only the test's own folder, so the parent of x.png does not exist although the
    // arguments are well formed.
    const ToolRun r =
        desktop("--screenshot '" + path("no-such-folder/x.png") + "' --frames 1 --data '" + path("data") + "'");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("cannot write"), std::string::npos) << r.out;
}

}  // namespace
