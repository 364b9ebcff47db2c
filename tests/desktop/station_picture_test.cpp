// The desktop game's picture is a station, seen as a player sees it: many
// colours and few flat areas, and between two moments the people and vehicles
// have moved. Taken without a display (SDL's offscreen driver) and, where
// xvfb-run is installed, in a real X window on a virtual screen.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include <unistd.h>

#include "support/StationTool.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned> rgb;  // 0xRRGGBB per pixel

    static Picture load(const std::string& file) {
        Picture p;
        int channels = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file.c_str(), &p.width, &p.height, &channels, 3),
                                                             stbi_image_free);
        if (!data) return p;
        p.rgb.resize(static_cast<std::size_t>(p.width) * p.height);
        for (std::size_t i = 0; i < p.rgb.size(); ++i)
            p.rgb[i] = (data.get()[i * 3] << 16) | (data.get()[i * 3 + 1] << 8) | data.get()[i * 3 + 2];
        return p;
    }
    unsigned at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// Colours told apart at 4 bits a channel, so anti-aliased edges do not count.
std::size_t distinctColours(const Picture& p) {
    std::set<unsigned> seen;
    for (unsigned c : p.rgb) seen.insert(((c >> 20) & 0xF) << 8 | ((c >> 12) & 0xF) << 4 | ((c >> 4) & 0xF));
    return seen.size();
}

// The share of the cells of a 16 x 9 grid that hold one colour alone (97% of their pixels).
double flatShare(const Picture& p) {
    int flat = 0;
    const int cw = p.width / 16, ch = p.height / 9;
    for (int gy = 0; gy < 9; ++gy)
        for (int gx = 0; gx < 16; ++gx) {
            std::vector<unsigned> cell;
            for (int y = gy * ch; y < (gy + 1) * ch; ++y)
                for (int x = gx * cw; x < (gx + 1) * cw; ++x) cell.push_back(p.at(x, y));
            std::sort(cell.begin(), cell.end());
            std::size_t run = 0, best = 0;
            for (std::size_t i = 0; i < cell.size(); ++i) {
                run = i > 0 && cell[i] == cell[i - 1] ? run + 1 : 1;
                best = std::max(best, run);
            }
            if (best >= cell.size() * 97 / 100) ++flat;
        }
    return flat / (16.0 * 9.0);
}

std::size_t changedPixels(const Picture& a, const Picture& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i] ? 1 : 0;
    return n;
}

class StationPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of this run's own: other checkouts on the machine may run the same test at once.
        dir_ = fs::temp_directory_path() /
               ("station-picture-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays the whole station for a number of frames and keeps the last picture.
    Picture shot(const std::string& prefix, int frames, const std::string& name) {
        const std::string png = (dir_ / name).string();
        const ToolRun r = runCommand(
            prefix + " LC_ALL=C.UTF-8 '" + std::string(STATION_DESKTOP) + "' --unlock-all --screenshot '" + png +
                "' --frames " + std::to_string(frames) + " --data '" + (dir_ / ("data-" + name)).string() + "'",
            ToolStderr::Merge);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return Picture::load(png);
    }

    void expectAStationThatMoves(const std::string& prefix) {
        const Picture early = shot(prefix, 240, "early.png");
        const Picture late = shot(prefix, 300, "late.png");
        ASSERT_EQ(early.width, 1280);
        ASSERT_EQ(late.height, 720);
        EXPECT_GE(distinctColours(late), 40u) << "a station has many colours";
        EXPECT_LE(flatShare(late), 0.5) << "half the picture is one flat colour";
        // Two seconds apart, people and vehicles stand elsewhere, but the station stays put.
        const std::size_t changed = changedPixels(early, late);
        EXPECT_GT(changed, 200u) << "nothing moved";
        EXPECT_LT(changed, late.rgb.size() / 2) << "the whole picture changed, not what moves in it";
    }

    fs::path dir_;
};

TEST_F(StationPicture, WithoutADisplay) { expectAStationThatMoves("env -u DISPLAY -u WAYLAND_DISPLAY"); }

TEST_F(StationPicture, InAWindowOnAVirtualScreen) {
    if (runCommand("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
    expectAStationThatMoves("xvfb-run -a -s '-screen 0 1280x720x24' env -u WAYLAND_DISPLAY");
}

}  // namespace
