// Dear ImGui's draw data filled on our side, into the same picture as the
// station (SoftwareRaster.h), when SDL's renderer is its software one: SDL
// would fill each blended triangle through a surface made for it, which makes
// a screen full of rounded cards and text cost tens of milliseconds a frame.
//
// Each draw command's triangles are cut to its clip rectangle, as Dear
// ImGui's SDL renderer backend cuts them. A triangle of one colour whose
// corners all sit on the atlas's white pixel (Dear ImGui's solid fills) is
// filled as one flat blended colour, and a fan of them (the inside of every
// filled shape) as the one polygon it makes; a glyph lying 1:1 on whole
// pixels is blended texel by texel; the others (text elsewhere, and the
// anti-aliased fringes whose alpha fades to nothing across a pixel) are
// shaded pixel by pixel, sampling the CPU copy of the font atlas kept here.
// Each way draws the pixels the triangles one by one would.
//
// The font atlas is the one texture the game's interface draws with (its
// icons are Font Awesome glyphs in it); draw data that names any other
// texture, or carries a callback, is left to SDL (canDraw).
//
// Given a helper thread (HelperThread.h), the lower rows are filled on it
// while the caller fills the upper ones; each pixel sees the same triangles
// in the same order either way, so the picture is the same bit for bit.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "SoftwareRaster.h"

namespace desktop {

class HelperThread;

class UiRaster {
public:
    // Keeps the atlas's coverage (Dear ImGui's alpha-only pixels; its glyphs
    // are white) and the texture id its draw commands carry.
    void setAtlas(const unsigned char* alpha, int width, int height, ImTextureID id, ImVec2 whitePixelUv);
    // The id the atlas's draw commands carry from now on (SDL's texture of it, made later).
    void setAtlasId(ImTextureID id) { atlasId_ = id; }
    // Every command draws untextured or with the atlas, and none calls back.
    bool canDraw(const ImDrawData& data) const;
    // Draws data over the pixels (pitch bytes a row), which hold the station.
    void draw(const ImDrawData& data, std::uint32_t* pixels, int width, int height, int pitch,
              HelperThread* helper = nullptr);

private:
    // Rows [from, to) of the picture raster is attached to.
    void drawRows(const ImDrawData& data, SoftwareRaster& raster, int from, int to) const;
    // The two triangles from idx drawn as a glyph laid 1:1; false, drawing nothing, when they are no such glyph.
    bool glyph(const ImDrawVert* vertices, unsigned vertexCount, const ImDrawIdx* idx, unsigned offset,
               SoftwareRaster& raster) const;

    std::vector<std::uint8_t> atlas_;
    SoftwareRaster::Coverage coverage_;
    ImTextureID atlasId_ = nullptr;
    ImVec2 white_{0, 0};
    SoftwareRaster upper_, lower_;
};

}  // namespace desktop
