// Dear ImGui's draw data filled on our side (UiRaster, SoftwareRaster's shaded
// triangles): glyph quads sample the font atlas, corner colours interpolate,
// clip rectangles cut, blending follows source alpha over one minus it, a
// solid fill drawn through the white pixel equals the flat fill, a fan of
// one colour filled whole equals its triangles one by one, a fade of one
// colour blends by its alpha at each pixel, two threads draw what one does,
// and draw data with a texture it does not know is left to SDL.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "HelperThread.h"
#include "SoftwareRaster.h"
#include "UiRaster.h"

namespace {

using desktop::RasterBlend;
using desktop::SoftwareRaster;
using desktop::UiRaster;

constexpr int kW = 64, kH = 48;
constexpr std::uint32_t kGround = 0xFF204060u;  // r 0x20, g 0x40, b 0x60

int channelOf(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

// The exact blend of a colour (r, g, b) with alpha a over a pixel, channel by channel.
double blended(int over, int colour, double alpha) { return over + (colour - over) * alpha; }

// An ImGui context with the default font's atlas, a frame of kW by kH pixels
// to put shapes in the background list, and our fill over a picture of kGround.
class UiRasterDraw : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.Fonts->AddFontDefault();
        unsigned char* rgba = nullptr;
        io.Fonts->GetTexDataAsRGBA32(&rgba, &atlasW_, &atlasH_);
        io.Fonts->SetTexID(kAtlas);
        alpha_.resize(static_cast<std::size_t>(atlasW_) * atlasH_);
        for (std::size_t i = 0; i < alpha_.size(); ++i) alpha_[i] = rgba[i * 4 + 3];
        raster_.setAtlas(alpha_.data(), atlasW_, atlasH_, kAtlas, io.Fonts->TexUvWhitePixel);
        io.DisplaySize = ImVec2(kW, kH);
        io.DeltaTime = 1.0f / 60;
        pixels_.assign(static_cast<std::size_t>(kW) * kH, kGround);
    }
    void TearDown() override { ImGui::DestroyContext(context_); }

    // Puts shapes in a frame's list and fills its draw data over the picture.
    void drawFrame(const std::function<void(ImDrawList&)>& shapes, desktop::HelperThread* helper = nullptr) {
        ImGui::NewFrame();
        shapes(*ImGui::GetBackgroundDrawList());
        ImGui::Render();
        ASSERT_TRUE(raster_.canDraw(*ImGui::GetDrawData()));
        raster_.draw(*ImGui::GetDrawData(), pixels_.data(), kW, kH, kW * 4, helper);
    }
    std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kW + x]; }

    static inline const ImTextureID kAtlas = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(7));
    ImGuiContext* context_ = nullptr;
    UiRaster raster_;
    std::vector<std::uint8_t> alpha_;
    int atlasW_ = 0, atlasH_ = 0;
    std::vector<std::uint32_t> pixels_;
};

TEST_F(UiRasterDraw, AGlyphQuadSamplesTheAtlasTexelForTexel) {
    // A 32 x 32 piece of the atlas from texel (0, 0) laid 1:1 at (10, 8), in
    // white: each pixel is the ground blended with white by the texel's alpha.
    const ImVec2 uv1(32.0f / atlasW_, 32.0f / atlasH_);
    drawFrame([&](ImDrawList& list) { list.AddImage(kAtlas, ImVec2(10, 8), ImVec2(42, 40), ImVec2(0, 0), uv1); });
    int inked = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 10 && x < 42 && y >= 8 && y < 40;
            const double a = inside ? alpha_[static_cast<std::size_t>(y - 8) * atlasW_ + (x - 10)] / 255.0 : 0.0;
            inked += a > 0 ? 1 : 0;
            for (int shift : {16, 8, 0})
                ASSERT_NEAR(channelOf(at(x, y), shift), blended(channelOf(kGround, shift), 255, a), 1.0)
                    << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(inked, 20) << "the atlas's corner holds glyph ink to sample";
}

TEST_F(UiRasterDraw, AGlyphQuadBetweenTexelsReadsThemBilinear) {
    // The same piece of the atlas laid half a pixel right and down: each
    // pixel's centre falls between four texels and reads their mean.
    const ImVec2 uv1(32.0f / atlasW_, 32.0f / atlasH_);
    drawFrame([&](ImDrawList& list) {
        list.AddImage(kAtlas, ImVec2(10.5f, 8.5f), ImVec2(42.5f, 40.5f), ImVec2(0, 0), uv1, IM_COL32(255, 240, 0, 255));
    });
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, atlasW_ - 1);
        y = std::clamp(y, 0, atlasH_ - 1);
        return static_cast<double>(alpha_[static_cast<std::size_t>(y) * atlasW_ + x]);
    };
    for (int y = 9; y < 40; ++y) {
        for (int x = 11; x < 42; ++x) {
            const int u = x - 11, v = y - 9;
            const double a = (texel(u, v) + texel(u + 1, v) + texel(u, v + 1) + texel(u + 1, v + 1)) / 4 / 255.0;
            ASSERT_NEAR(channelOf(at(x, y), 16), blended(0x20, 255, a), 1.0) << "at " << x << ", " << y;
            ASSERT_NEAR(channelOf(at(x, y), 8), blended(0x40, 240, a), 1.0) << "at " << x << ", " << y;
            ASSERT_NEAR(channelOf(at(x, y), 0), blended(0x60, 0, a), 1.0) << "at " << x << ", " << y;
        }
    }
}

TEST_F(UiRasterDraw, AFadeOfOneColourBlendsByItsAlphaAtEachPixel) {
    // Orange from opaque at the top left to nothing at the bottom right, a
    // plane (the anti-aliased fringes of every shape are such fades, a pixel wide).
    const ImU32 opaque = IM_COL32(250, 130, 10, 254), half = IM_COL32(250, 130, 10, 127),
                gone = IM_COL32(250, 130, 10, 0);
    drawFrame([&](ImDrawList& list) {
        list.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(kW, kH), opaque, half, gone, half);
    });
    // The level is rounded, then the blend truncated: within two levels.
    for (int y : {0, kH / 3, kH - 1}) {
        for (int x = 0; x < kW; ++x) {
            const double a = (254 - 127 * (x + 0.5) / kW - 127 * (y + 0.5) / kH) / 255;
            EXPECT_NEAR(channelOf(at(x, y), 16), blended(0x20, 250, a), 2.0) << x << ", " << y;
            EXPECT_NEAR(channelOf(at(x, y), 8), blended(0x40, 130, a), 2.0) << x << ", " << y;
            EXPECT_NEAR(channelOf(at(x, y), 0), blended(0x60, 10, a), 2.0) << x << ", " << y;
        }
    }
}

TEST_F(UiRasterDraw, FansOfOneColourDrawAsTheirTrianglesOneByOne) {
    // Filled shapes come as a fan of one colour inside anti-aliased fringes;
    // the fan is filled as one polygon. Beside them the same draw data's
    // triangles each filled on their own, in order.
    auto shapes = [](ImDrawList& list) {
        list.AddRectFilled(ImVec2(3.5f, 4.2f), ImVec2(40.7f, 30.9f), IM_COL32(40, 120, 220, 200), 9.0f);
        list.AddCircleFilled(ImVec2(30, 24), 13.3f, IM_COL32(250, 250, 250, 160), 20);
        list.AddCircleFilled(ImVec2(50.2f, 10.7f), 6.0f, IM_COL32(255, 200, 40, 255), 20);  // a flying coin
        list.AddRectFilled(ImVec2(44, 30), ImVec2(62, 46), IM_COL32(20, 200, 90, 255));     // square corners
        const ImVec2 kite[] = {{8, 34}, {20, 38}, {14, 47}, {4, 44}};
        list.AddConvexPolyFilled(kite, 4, IM_COL32(200, 60, 150, 230));
        list.AddText(ImGui::GetFont(), 13.0f, ImVec2(2.0f, 2.0f), IM_COL32(20, 20, 30, 255), "Gate 7");
    };
    drawFrame(shapes);
    const std::vector<std::uint32_t> whole = pixels_;

    SoftwareRaster one;
    std::vector<std::uint32_t> pixels(pixels_.size(), kGround);
    one.attach(pixels.data(), kW, kH, kW * 4);
    const ImDrawData& data = *ImGui::GetDrawData();
    const SoftwareRaster::Coverage atlas{alpha_.data(), atlasW_, atlasH_};
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    auto vertex = [](const ImDrawVert& v) {
        return SDL_Vertex{
            {v.pos.x, v.pos.y},
            {static_cast<Uint8>(v.col >> IM_COL32_R_SHIFT), static_cast<Uint8>(v.col >> IM_COL32_G_SHIFT),
             static_cast<Uint8>(v.col >> IM_COL32_B_SHIFT), static_cast<Uint8>(v.col >> IM_COL32_A_SHIFT)},
            {v.uv.x, v.uv.y}};
    };
    int triangles = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3, ++triangles) {
                const ImDrawVert* v[3];
                for (int k = 0; k < 3; ++k)
                    v[k] = &list.VtxBuffer[list.IdxBuffer[cmd.IdxOffset + i + k] + cmd.VtxOffset];
                const bool plain = std::all_of(
                    v, v + 3, [&](const ImDrawVert* c) { return c->uv.x == white.x && c->uv.y == white.y; });
                one.fillShaded(vertex(*v[0]), vertex(*v[1]), vertex(*v[2]), plain ? nullptr : &atlas);
            }
        }
    }
    ASSERT_GT(triangles, 100);
    EXPECT_EQ(whole, pixels);
}

TEST_F(UiRasterDraw, CornerColoursInterpolateAcrossAShape) {
    // Red on the left edge to blue on the right, opaque.
    drawFrame([](ImDrawList& list) {
        list.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(kW, kH), IM_COL32(255, 0, 0, 255), IM_COL32(0, 0, 255, 255),
                                     IM_COL32(0, 0, 255, 255), IM_COL32(255, 0, 0, 255));
    });
    for (int y : {0, kH / 2, kH - 1}) {
        for (int x = 0; x < kW; ++x) {
            const double t = (x + 0.5) / kW;  // at the pixel's centre
            EXPECT_NEAR(channelOf(at(x, y), 16), 255 * (1 - t), 1.0) << x;
            EXPECT_NEAR(channelOf(at(x, y), 0), 255 * t, 1.0) << x;
            EXPECT_EQ(channelOf(at(x, y), 8), 0);
        }
    }
}

TEST_F(UiRasterDraw, ClipRectanglesCutWhatIsDrawn) {
    struct Case {
        const char* name;
        ImVec4 clip;  // left, top, right, bottom; fractions truncated as the SDL backend does
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"inside", {8, 6, 30, 20}, 8, 6, 30, 20},
        {"fractional", {8.7f, 6.2f, 30.9f, 20.5f}, 8, 6, 30, 20},
        {"past the picture", {-10, -10, 200, 200}, 0, 0, kW, kH},
        {"empty", {20, 20, 20, 30}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        pixels_.assign(pixels_.size(), kGround);
        drawFrame([&](ImDrawList& list) {
            list.PushClipRect(ImVec2(c.clip.x, c.clip.y), ImVec2(c.clip.z, c.clip.w));
            list.AddRectFilled(ImVec2(0, 0), ImVec2(kW, kH), IM_COL32(255, 255, 255, 255));
            list.PopClipRect();
        });
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool in = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                ASSERT_EQ(at(x, y), in ? 0xFFFFFFFFu : kGround) << c.name << " at " << x << ", " << y;
            }
    }
}

TEST_F(UiRasterDraw, BlendsSourceAlphaOverWhatIsThere) {
    for (int a : {1, 64, 128, 200, 254}) {
        pixels_.assign(pixels_.size(), kGround);
        drawFrame([&](ImDrawList& list) {
            // A plain fill and a shaded one (corner alphas the same, so the
            // same colour everywhere, but drawn pixel by pixel).
            list.AddRectFilled(ImVec2(0, 0), ImVec2(kW / 2, kH), IM_COL32(250, 130, 10, a));
            const ImU32 c = IM_COL32(250, 130, 10, a), d = IM_COL32(250, 130, 10, a);
            list.AddRectFilledMultiColor(ImVec2(kW / 2, 0), ImVec2(kW, kH), c, d, c, d);
        });
        for (int x : {3, kW / 2 + 3}) {
            const std::uint32_t p = at(x, kH / 2);
            EXPECT_NEAR(channelOf(p, 16), blended(0x20, 250, a / 255.0), 1.0) << a;
            EXPECT_NEAR(channelOf(p, 8), blended(0x40, 130, a / 255.0), 1.0) << a;
            EXPECT_NEAR(channelOf(p, 0), blended(0x60, 10, a / 255.0), 1.0) << a;
            EXPECT_EQ(p >> 24, 0xFFu) << "the picture stays opaque";
        }
    }
}

TEST_F(UiRasterDraw, TwoThreadsOnTheirOwnRowsDrawWhatOneDraws) {
    // Text, rounded and anti-aliased shapes across the rows where the halves meet.
    auto shapes = [](ImDrawList& list) {
        list.AddRectFilled(ImVec2(3.5f, 10.2f), ImVec2(60.7f, 40.9f), IM_COL32(40, 120, 220, 200), 9.0f);
        list.AddCircleFilled(ImVec2(30, 24), 13.3f, IM_COL32(250, 250, 250, 160));
        list.AddText(ImGui::GetFont(), 17.0f, ImVec2(4.3f, 17.0f), IM_COL32(20, 20, 30, 255), "Bus Hall 42");
        list.AddLine(ImVec2(0, 47), ImVec2(63, 0), IM_COL32(255, 80, 0, 255), 2.5f);
    };
    drawFrame(shapes);
    const std::vector<std::uint32_t> alone = pixels_;
    pixels_.assign(pixels_.size(), kGround);
    desktop::HelperThread helper;
    drawFrame(shapes, &helper);
    EXPECT_EQ(pixels_, alone);
    EXPECT_NE(alone, std::vector<std::uint32_t>(alone.size(), kGround));
}

TEST_F(UiRasterDraw, DrawDataWithAnotherTextureIsLeftToSdl) {
    ImGui::NewFrame();
    ImGui::GetBackgroundDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(99)),
                                             ImVec2(0, 0), ImVec2(8, 8));
    ImGui::Render();
    EXPECT_FALSE(raster_.canDraw(*ImGui::GetDrawData()));
}

TEST(ShadedTriangle, ASolidFillThroughTheWhitePixelEqualsTheFlatFill) {
    // The same triangles, blended flat and shaded through a texture of full
    // coverage: the same pixels, bit for bit, edges included.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    const SoftwareRaster::Coverage full{white, 2, 2};
    const SDL_Color colour{30, 200, 90, 150};
    const SDL_FPoint corners[][3] = {
        {{2.3f, 1.1f}, {40.7f, 9.5f}, {12.2f, 30.8f}},
        {{0.5f, 0.5f}, {20.5f, 0.5f}, {0.5f, 20.5f}},  // centres on the edges: the top-left rule
        {{-10, -5}, {80, 12}, {30, 60}},               // past the picture
    };
    for (const auto& t : corners) {
        SoftwareRaster flat, shaded;
        for (SoftwareRaster* r : {&flat, &shaded}) {
            r->resize(kW, kH);
            r->clear(SDL_Color{0x20, 0x40, 0x60, 255});
        }
        flat.fillTriangle(t[0], t[1], t[2], colour, RasterBlend::Blend);
        auto v = [&](const SDL_FPoint& p) { return SDL_Vertex{p, colour, SDL_FPoint{0.5f, 0.5f}}; };
        shaded.fillShaded(v(t[0]), v(t[1]), v(t[2]), &full);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) ASSERT_EQ(flat.at(x, y), shaded.at(x, y)) << x << ", " << y;
    }
}

TEST(ShadedTriangle, TexelsLaidOneToOneBlendAsTheirTwoTrianglesDo) {
    // A glyph at its own size is blended texel by texel, four pixels a step;
    // its two triangles through the shaded fill give the same pixels, bit for
    // bit, at every coverage, for opaque and see-through colours, and cut
    // where the raster draws only some rows.
    constexpr int kTw = 32, kTh = 16;
    std::vector<std::uint8_t> texels(kTw * kTh);
    for (int y = 0; y < kTh; ++y)
        for (int x = 0; x < kTw; ++x) texels[y * kTw + x] = static_cast<std::uint8_t>((x * 37 + y * 91) % 256);
    const SoftwareRaster::Coverage texture{texels.data(), kTw, kTh};
    struct Case {
        const char* what;
        SDL_Color colour;
        int rowFrom, rowTo;
    };
    const Case cases[] = {
        {"opaque white", {255, 255, 255, 255}, 0, kH},
        {"see-through yellow", {255, 210, 0, 200}, 0, kH},
        {"a breath of green", {0, 255, 60, 3}, 0, kH},
        {"the lower rows only", {20, 20, 30, 255}, 9, kH},
    };
    const int x = 5, y = 3, w = 23, h = 11, u = 2, v = 1;
    for (const Case& c : cases) {
        SoftwareRaster blit, shaded;
        for (SoftwareRaster* r : {&blit, &shaded}) {
            r->resize(kW, kH);
            r->clear(SDL_Color{0x20, 0x40, 0x60, 255});
            r->limitRows(c.rowFrom, c.rowTo);
        }
        ASSERT_TRUE(blit.blendTexels(x, y, w, h, texture, u, v, c.colour)) << c.what;
        auto corner = [&](int px, int py) {
            return SDL_Vertex{{static_cast<float>(px), static_cast<float>(py)},
                              c.colour,
                              {static_cast<float>(u + px - x) / kTw, static_cast<float>(v + py - y) / kTh}};
        };
        const SDL_Vertex tl = corner(x, y), tr = corner(x + w, y), br = corner(x + w, y + h), bl = corner(x, y + h);
        shaded.fillShaded(tl, tr, br, &texture);
        shaded.fillShaded(tl, br, bl, &texture);
        for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px)
                ASSERT_EQ(blit.at(px, py), shaded.at(px, py)) << c.what << " at " << px << ", " << py;
    }
    SoftwareRaster r;
    r.resize(kW, kH);
    EXPECT_FALSE(r.blendTexels(0, 0, 8, 8, texture, kTw - 4, 0, SDL_Color{255, 255, 255, 255}))
        << "a piece past the texture's edge";
}

}  // namespace
