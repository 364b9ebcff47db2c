// The desktop game's font atlas (FontSet): the text fonts carry every icon
// the interface files write and the upgrade screens' pictures, and no icon the
// game never draws; when the interface files cannot be read, every icon.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "FontSet.h"
#include "ScreenIcons.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

// Font Awesome's code points in UTF-8 text.
std::set<unsigned> iconsIn(const std::string& text) {
    std::set<unsigned> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xF0) != 0xE0 || i + 2 >= text.size()) continue;
        const unsigned point = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                               (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        if (point >= 0xF000 && point <= 0xF2E0) out.insert(point);
        i += 2;
    }
    return out;
}

class FontSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(desktop::FontSet::kIconFont) || !fs::exists(desktop::FontSet::kTextFontRegular))
            GTEST_SKIP() << "the fonts are not installed (scripts/setup.sh)";
        engine::Log::setEcho(false);
        engine::EngineSettings settings;
        settings.storePath = ":memory:";
        engine_ = std::make_unique<engine::Engine>(settings);
        context_ = ImGui::CreateContext();
        root_ = engine::Resources::root();
    }
    void TearDown() override {
        if (context_) ImGui::DestroyContext(context_);
        if (engine_) engine::Resources::setRoot(root_);
        engine_.reset();
    }
    bool drawn(const desktop::FontSet& fonts, unsigned point) const {
        for (ImFont* font : {fonts.body, fonts.title, fonts.number})
            if (!font->FindGlyphNoFallback(static_cast<ImWchar>(point))) return false;
        return true;
    }

    std::unique_ptr<engine::Engine> engine_;
    ImGuiContext* context_ = nullptr;
    std::string root_;
};

TEST_F(FontSetTest, HoldsTheIconsTheGameDrawsAndNoOthers) {
    engine::Resources::setRoot(STATION_TEST_ASSETS);
    std::set<unsigned> used = iconsIn(desktop::screenIconGlyphs());
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(STATION_TEST_ASSETS) / "ui")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::set<unsigned> some = iconsIn({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        used.insert(some.begin(), some.end());
    }
    ASSERT_GT(used.size(), 10u) << "the interface writes icons";
    desktop::FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.build("en", 1.0f, error)) << error;
    for (const unsigned point : used) EXPECT_TRUE(drawn(fonts, point)) << std::hex << "U+" << point;
    int unused = 0;
    for (unsigned point = 0xF000; point <= 0xF2E0; ++point)
        if (!used.count(point) && !drawn(fonts, point)) ++unused;
    EXPECT_GT(unused, 600) << "icons the game never draws are in the atlas";
}

TEST_F(FontSetTest, WithoutTheInterfaceFilesEveryIconIsThere) {
    const fs::path bare = fs::temp_directory_path() / "station-font-set-bare";
    fs::create_directories(bare);
    engine::Resources::setRoot(bare.string());
    desktop::FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.build("en", 1.0f, error)) << error;
    EXPECT_TRUE(drawn(fonts, 0xF2DC)) << "snowflake, drawn nowhere";
    EXPECT_TRUE(drawn(fonts, 0xF000));
    fs::remove_all(bare);
}

}  // namespace
