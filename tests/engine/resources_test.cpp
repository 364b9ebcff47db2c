// Resources by name: the extension and first-level folder search, pictures
// decoded to RGBA, and missing or refused names giving empty results with an
// error line.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// Each test runs against an asset folder built on disk under the temporary directory. SetUp
// remembers the current resource root, writes text, binary and picture files, and points the root
// at the folder as its last step. The tests then ask for assets by name and compare contents,
// resolved paths and log lines. TearDown puts the earlier root back and deletes the folder, so
// tests that follow in the same process see the root they had before.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        previousRoot = engine::Resources::root();
        // The process id keeps two test programs running at the same time from writing into one
        // folder. An id can come round again, so whatever lies there is removed first.
        root = fs::temp_directory_path() / ("engine-assets-" + std::to_string(::getpid()));
        fs::remove_all(root);
        write("config.json", "{\"root\":1}");
        write("config.txt", "shadowed by the .json");
        write("notes.txt", "plain");
        write("strings/strings_en.xml", "\xEF\xBB\xBF<resources/>");
        write("ui/main.json", "{\"screen\":\"main\"}");
        write("ui/deeper/hidden.json", "{}");
        // The length has to be given: a string built from the literal alone would end at the
        // leading zero byte and be empty.
        write("blob.bytes", std::string("\x00\x01\x02", 3));
        write("pictures/broken.png", "not a png");
        // A 2x1 picture: one red pixel, one half-transparent blue one.
        const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
        fs::create_directories(root / "pictures");
        // The last argument is the length of a row in bytes: 2 pixels of 4 channels make 8. The
        // call returns 0 on failure, which ends SetUp here; previousRoot is already saved by then,
        // so TearDown can still restore it.
        ASSERT_NE(stbi_write_png((root / "pictures" / "icon.png").c_str(), 2, 1, 4, pixels, 8), 0);
        engine::Resources::setRoot(root.string());
    }
    void TearDown() override {
        engine::Resources::setRoot(previousRoot);
        fs::remove_all(root);
    }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((root / name).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(root / name, std::ios::binary) << text;
    }
    fs::path root;
    std::string previousRoot;
};

TEST_F(ResourcesTest, TextAssetsAreFoundByName) {
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"config", "{\"root\":1}"},                // .json comes before .txt
        {"notes", "plain"},                        //
        {"strings_en", "<resources/>"},            // first-level folder; the byte-order mark dropped
        {"ui/main", "{\"screen\":\"main\"}"},      // a name with its folder
        {"main", "{\"screen\":\"main\"}"},         // found in ui/
        {"blob", std::string("\x00\x01\x02", 3)},  // .bytes kept byte for byte
        {"config.txt", "shadowed by the .json"},   // a name with its extension
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = engine::Resources::loadText(c.name);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.expected);
    }
}

TEST_F(ResourcesTest, MissingOrRefusedNamesGiveNothingAndAnErrorNamingThem) {
    // "hidden" does exist, but in ui/deeper, one level below the folders that are searched.
    for (const char* name : {"absent", "hidden", "../outside", "/etc/hostname", ""}) {
        SCOPED_TRACE(name);
        engine::Log::Capture log;
        EXPECT_FALSE(engine::Resources::loadText(name).has_value());
        // This has to be an ASSERT, as the next lines index the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(std::string("\"") + name + "\""), std::string::npos);
    }
}

TEST_F(ResourcesTest, PicturesDecodeToRgba) {
    engine::Picture p = engine::Resources::loadPicture("icon");
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 1);
    EXPECT_EQ(p.rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_EQ(engine::Resources::resolve("icon", true), (root / "pictures" / "icon.png").string());
    // The same name resolves to nothing when no picture is asked for, because icon.png is its only
    // file.
    EXPECT_EQ(engine::Resources::resolve("icon", false), "");
}

TEST_F(ResourcesTest, MissingOrBrokenPicturesAreEmptyWithAnError) {
    for (const char* name : {"nothing", "broken"}) {
        SCOPED_TRACE(name);
        engine::Log::Capture log;
        // "nothing" has no file at all, while "broken" is found as broken.png and fails in
        // decoding; both must end the same way.
        EXPECT_TRUE(engine::Resources::loadPicture(name).empty());
        EXPECT_TRUE(log.containsError(name));
    }
}

}  // namespace
}  // namespace enginetest
