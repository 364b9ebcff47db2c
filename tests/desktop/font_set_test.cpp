// The desktop game's font atlas (FontSet): the text fonts carry every icon
// the interface files write and the upgrade screens' pictures, and no icon the
// game never draws; when the interface files cannot be read, every icon. An
// atlas kept in the data folder is read back as it was built, and one
// damaged, cut short or built from other inputs is built again and kept anew.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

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
        // Three-byte sequences start with a byte of the form 1110xxxx. A byte of another kind is
        // stepped over singly, and a sequence cut off by the end of the text is ignored.
        if ((c & 0xF0) != 0xE0 || i + 2 >= text.size()) continue;
        // The low four bits of the first byte and six of each following one make the point: EF 8B
        // 9C gives F000 + 2C0 + 1C = U+F2DC.
        const unsigned point = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                               (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        // Other three-byte characters, such as Chinese ones, are decoded too but fall outside this
        // range.
        if (point >= 0xF000 && point <= 0xF2E0) out.insert(point);
        i += 2;
    }
    return out;
}

// Gives each test an engine and a Dear ImGui context of its own. The resource root outlives both,
// so a test may point it elsewhere and TearDown puts it back.
class FontSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip comes before anything is made, so TearDown has to cope with a null context and
        // engine.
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
        // Without an engine root_ was never filled in, and restoring it would set an empty root.
        if (engine_) engine::Resources::setRoot(root_);
        engine_.reset();
    }
    // True only when all three fonts have the glyph. The lookup without fallback returns null for
    // a missing one, where the ordinary lookup would give the substitute glyph and hide the gap.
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
    // With an empty set the loop over used icons would pass without checking anything.
    ASSERT_GT(used.size(), 10u) << "the interface writes icons";
    desktop::FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.build("en", 1.0f, error)) << error;
    for (const unsigned point : used) EXPECT_TRUE(drawn(fonts, point)) << std::hex << "U+" << point;
    // The range holds 737 points, so more than 600 unused leaves at most 136 that are used or
    // drawn in all three fonts.
    int unused = 0;
    for (unsigned point = 0xF000; point <= 0xF2E0; ++point)
        if (!used.count(point) && !drawn(fonts, point)) ++unused;
    EXPECT_GT(unused, 600) << "icons the game never draws are in the atlas";
}

TEST_F(FontSetTest, WithoutTheInterfaceFilesEveryIconIsThere) {
    // An empty folder as root: there is no ui folder in it to read icons from.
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

// What an atlas holds: its pixels and every font's glyphs.
struct AtlasPicture {
    std::vector<unsigned char> pixels;
    std::vector<std::vector<float>> glyphs;  // per font: code point and the nine figures, glyph after glyph
    // Figures are compared exactly, with no tolerance: reading back must not round them.
    bool operator==(const AtlasPicture&) const = default;
};

// Copies everything out of the atlas, so the picture stays valid when a later build replaces the
// atlas contents.
AtlasPicture pictureOf(ImFontAtlas& atlas) {
    AtlasPicture p;
    unsigned char* alpha = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&alpha, &w, &h);
    p.pixels.assign(alpha, alpha + static_cast<std::size_t>(w) * h);
    for (const ImFont* font : atlas.Fonts) {
        // Four figures of the font itself come first, then ten for each glyph. Code points this
        // small fit a float exactly.
        std::vector<float> g = {font->FontSize, font->Ascent, font->Descent, static_cast<float>(font->FallbackChar)};
        for (const ImFontGlyph& glyph : font->Glyphs)
            g.insert(g.end(), {static_cast<float>(glyph.Codepoint), glyph.AdvanceX, glyph.X0, glyph.Y0, glyph.X1,
                               glyph.Y1, glyph.U0, glyph.V0, glyph.U1, glyph.V1});
        p.glyphs.push_back(std::move(g));
    }
    return p;
}

class KeptFontAtlas : public FontSetTest {
protected:
    void SetUp() override {
        FontSetTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // here.
        if (IsSkipped()) return;
        engine::Resources::setRoot(STATION_TEST_ASSETS);
        // The process id keeps test runs going on side by side out of each other's folder.
        folder_ = fs::temp_directory_path() / ("station-kept-fonts-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        FontSetTest::TearDown();
    }
    // Builds with the data folder given, so the atlas is kept there. It returns a value, which
    // rules out ASSERT_TRUE; a failed build is recorded and the test goes on.
    desktop::FontSet build(float scale = 1.0f) {
        desktop::FontSet fonts;
        std::string error;
        EXPECT_TRUE(fonts.build("en", scale, error, folder_.string())) << error;
        return fonts;
    }
    fs::path kept() const { return folder_ / "font-atlas-en"; }
    fs::path folder_;
};

TEST_F(KeptFontAtlas, IsReadBackAsItWasBuilt) {
    EXPECT_FALSE(build().fromCache) << "nothing kept yet";
    ASSERT_TRUE(fs::exists(kept()));
    // Taken before the second build, after which the context's atlas is the one read back.
    const AtlasPicture built = pictureOf(*ImGui::GetIO().Fonts);
    const desktop::FontSet read = build();
    EXPECT_TRUE(read.fromCache);
    EXPECT_EQ(pictureOf(*ImGui::GetIO().Fonts), built);
    EXPECT_TRUE(drawn(read, 0xF0AE)) << "the tasks icon";
    ASSERT_NE(read.body->FindGlyphNoFallback('A'), nullptr);
    // Dear ImGui lays text out from what was read: the same width as the built fonts give.
    EXPECT_GT(read.number->CalcTextSizeA(read.number->FontSize, 1e9f, 0, "50K").x, 10.0f);
}

TEST_F(KeptFontAtlas, DamagedCutOrStaleIsBuiltAgainAndKeptAnew) {
    build();
    const AtlasPicture built = pictureOf(*ImGui::GetIO().Fonts);
    std::ifstream in(kept(), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* what;
        std::string bytes;
        float scale;
    };
    std::string flipped = good;
    // Flipping one bit always changes the byte and leaves the length alone, so only a check of the
    // contents can notice it.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 3), 1.0f},
        {"a byte changed", flipped, 1.0f},
        {"not a kept atlas", std::string(5000, 'x'), 1.0f},
        {"empty", "", 1.0f},
        {"built at another scale", good, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(kept(), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        const desktop::FontSet fonts = build(c.scale);
        EXPECT_FALSE(fonts.fromCache);
        ASSERT_NE(fonts.body, nullptr);
        EXPECT_NE(fonts.body->FindGlyphNoFallback('A'), nullptr);
        // At scale 1.5 the glyphs have other sizes, so only the cases at 1.0 can be held against
        // the first picture.
        if (c.scale == 1.0f) {
            EXPECT_EQ(pictureOf(*ImGui::GetIO().Fonts), built);
        }
        // A second build with the same inputs shows that the bad file was replaced, not just
        // passed over.
        EXPECT_TRUE(build(c.scale).fromCache) << "kept anew";
    }
}

}  // namespace
