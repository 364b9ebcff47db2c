// The desktop game's picture files (PngFile): what is written reads back as
// the same pixels, at any width, and a file that cannot be written is
// refused with a message and leaves nothing behind.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "PngFile.h"

namespace {

namespace fs = std::filesystem;

TEST(PngFile, ReadsBackAsTheSamePixels) {
    const fs::path dir = fs::temp_directory_path() / "station-png-file-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1, 1}, Case{7, 3}, Case{64, 40}}) {
        // Runs of one colour (as the station's floor) beside bytes that change at every step.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = i % 4 == 3 ? 255 : (i / 4) % 5 < 2 ? 200 : static_cast<std::uint8_t>(i * 37 % 256);
        const std::string file = (dir / ("p" + std::to_string(c.width) + ".png")).string();
        std::string error;
        ASSERT_TRUE(desktop::writePngFile(file, rgba.data(), c.width, c.height, error)) << error;
        int w = 0, h = 0, channels = 0;
        unsigned char* read = stbi_load(file.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(read, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(std::vector<std::uint8_t>(read, read + rgba.size()), rgba) << c.width << " x " << c.height;
        stbi_image_free(read);
    }
    EXPECT_FALSE(fs::exists(dir / "p7.png.part"));
    fs::remove_all(dir);
}

TEST(PngFile, AFileThatCannotBeWrittenIsRefusedAndLeavesNothing) {
    const fs::path missing = fs::temp_directory_path() / "station-png-no-such-folder" / "shot.png";
    const std::vector<std::uint8_t> rgba(16, 255);
    std::string error;
    EXPECT_FALSE(desktop::writePngFile(missing.string(), rgba.data(), 2, 2, error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    error.clear();
    EXPECT_FALSE(desktop::writePngFile("/tmp/station-png-empty.png", nullptr, 0, 0, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
