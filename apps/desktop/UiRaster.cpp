/*
 * Paints Dear ImGui's draw data into a pixel buffer on the CPU. draw cuts the picture into an
 * upper and a lower half, and drawRows walks the same commands for each half with a raster of its
 * own, one of them on the helper thread if there is one. Within a command, drawRows tries a direct
 * copy of glyph texels first, then a polygon fill for one-coloured fans, and shades single
 * triangles otherwise. The atlas must be set beforehand, and neither it nor the draw data may
 * change until draw returns.
 */
#include "UiRaster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "HelperThread.h"

namespace desktop {

namespace {

SDL_Vertex corner(const ImDrawVert& v) {
    SDL_Vertex out;
    out.position = SDL_FPoint{v.pos.x, v.pos.y};
    // Each shift brings one channel down to the lowest byte, and the cast drops the channels above
    // it.
    out.color = SDL_Color{static_cast<Uint8>(v.col >> IM_COL32_R_SHIFT), static_cast<Uint8>(v.col >> IM_COL32_G_SHIFT),
                          static_cast<Uint8>(v.col >> IM_COL32_B_SHIFT), static_cast<Uint8>(v.col >> IM_COL32_A_SHIFT)};
    out.tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
    return out;
}

}  // namespace

void UiRaster::setAtlas(const unsigned char* alpha, int width, int height, ImTextureID id, ImVec2 whitePixelUv) {
    const bool usable = alpha && width > 0 && height > 0;
    // The alpha bytes are copied, so the caller's buffer need not outlive this call. coverage_
    // points into atlas_ and must be rebuilt after every assign, which may move the storage.
    if (usable)
        atlas_.assign(alpha, alpha + static_cast<std::size_t>(width) * height);
    else
        atlas_.clear();
    coverage_ = {atlas_.data(), usable ? width : 0, usable ? height : 0};
    atlasId_ = id;
    white_ = whitePixelUv;
}

bool UiRaster::canDraw(const ImDrawData& data) const {
    for (int n = 0; n < data.CmdListsCount; ++n) {
        for (const ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer) {
            if (cmd.UserCallback) return false;
            // A null texture passes because drawRows can paint it untextured, and a command
            // without elements passes whatever its texture. Callbacks are refused above because
            // drawRows would skip them.
            if (cmd.ElemCount > 0 && cmd.GetTexID() != atlasId_ && cmd.GetTexID() != nullptr) return false;
        }
    }
    return true;
}

void UiRaster::draw(const ImDrawData& data, std::uint32_t* pixels, int width, int height, int pitch,
                    HelperThread* helper) {
    upper_.attach(pixels, width, height, pitch);
    // A picture of one row has no second half to hand over.
    if (!helper || height < 2) {
        drawRows(data, upper_, 0, height);
        return;
    }
    // The screens stand in the middle of the picture: halves take about as long.
    const int split = height / 2;
    // Both rasters point at the same pixels but keep separate clips, and their row ranges do not
    // overlap: 1081 rows split into 0..539 and 540..1080.
    lower_.attach(pixels, width, height, pitch);
    auto lowerRows = [&] { drawRows(data, lower_, split, height); };
    helper->run(lowerRows);
    drawRows(data, upper_, 0, split);
    // lowerRows lives on this stack frame and refers to its locals, so the helper must be done
    // before the method returns.
    helper->wait();
}

// A glyph as Dear ImGui lays one: a rectangle of two triangles (top left,
// top right, bottom right; top left, bottom right, bottom left) in one
// colour, its texture an upright piece of the atlas. Where it lies 1:1 on
// whole pixels, each pixel's centre on a texel's, the texels are blended
// straight over the picture: the same pixels as the two triangles give.
bool UiRaster::glyph(const ImDrawVert* vertices, unsigned vertexCount, const ImDrawIdx* idx, unsigned offset,
                     SoftwareRaster& raster) const {
    // Reads six indices, so the caller must have checked that many are left in the command.
    // Testing q + 3 against the count covers all four corners.
    const unsigned q = idx[0] + offset;
    if (idx[1] + offset != q + 1 || idx[2] + offset != q + 2 || idx[3] + offset != q || idx[4] + offset != q + 2 ||
        idx[5] + offset != q + 3 || q + 3 >= vertexCount)
        return false;
    const ImDrawVert &tl = vertices[q], &tr = vertices[q + 1], &br = vertices[q + 2], &bl = vertices[q + 3];
    if (tl.col != tr.col || tl.col != br.col || tl.col != bl.col) return false;
    // Exact comparison is intended: the slightest slant or skew leaves the quad to the triangle
    // path.
    if (tl.pos.y != tr.pos.y || tr.pos.x != br.pos.x || br.pos.y != bl.pos.y || bl.pos.x != tl.pos.x) return false;
    if (tl.uv.y != tr.uv.y || tr.uv.x != br.uv.x || br.uv.y != bl.uv.y || bl.uv.x != tl.uv.x) return false;
    const float u0 = tl.uv.x * static_cast<float>(coverage_.width), v0 = tl.uv.y * static_cast<float>(coverage_.height);
    const float u1 = br.uv.x * static_cast<float>(coverage_.width), v1 = br.uv.y * static_cast<float>(coverage_.height);
    // The size limit also rejects infinity, which equals its own floor, and NaN fails the first
    // comparison, so the casts to int below stay in range.
    auto whole = [](float f) { return f == std::floor(f) && std::fabs(f) < 65536.0f; };
    // A glyph 9 px wide must span exactly 9 texels. Demanding a positive width and height rules
    // out empty and mirrored quads.
    if (!whole(tl.pos.x) || !whole(tl.pos.y) || !whole(br.pos.x) || !whole(br.pos.y) || !whole(u0) || !whole(v0) ||
        u1 - u0 != br.pos.x - tl.pos.x || v1 - v0 != br.pos.y - tl.pos.y || !(br.pos.x > tl.pos.x) ||
        !(br.pos.y > tl.pos.y))
        return false;
    const ImU32 c = tl.col;
    // When the raster answers false, drawRows goes on to paint the quad by its other paths.
    return raster.blendTexels(
        static_cast<int>(tl.pos.x), static_cast<int>(tl.pos.y), static_cast<int>(br.pos.x - tl.pos.x),
        static_cast<int>(br.pos.y - tl.pos.y), coverage_, static_cast<int>(u0), static_cast<int>(v0),
        SDL_Color{static_cast<Uint8>(c >> IM_COL32_R_SHIFT), static_cast<Uint8>(c >> IM_COL32_G_SHIFT),
                  static_cast<Uint8>(c >> IM_COL32_B_SHIFT), static_cast<Uint8>(c >> IM_COL32_A_SHIFT)});
}

void UiRaster::drawRows(const ImDrawData& data, SoftwareRaster& raster, int from, int to) const {
    const float fbWidth = data.DisplaySize.x * data.FramebufferScale.x;
    const float fbHeight = data.DisplaySize.y * data.FramebufferScale.y;
    const ImVec2 offset = data.DisplayPos, scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const ImDrawVert* vertices = list.VtxBuffer.Data;
        const ImDrawIdx* indices = list.IdxBuffer.Data;
        const auto vertexCount = static_cast<unsigned>(list.VtxBuffer.Size);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // The clip rectangle in pixels, truncated as the SDL backend truncates it.
            const float left = std::max((cmd.ClipRect.x - offset.x) * scale.x, 0.0f);
            const float top = std::max((cmd.ClipRect.y - offset.y) * scale.y, 0.0f);
            const float right = std::min((cmd.ClipRect.z - offset.x) * scale.x, fbWidth);
            const float bottom = std::min((cmd.ClipRect.w - offset.y) * scale.y, fbHeight);
            if (right <= left || bottom <= top) continue;
            // The size is truncated on its own, not the far edge: left 10.6 and right 20.5 give x
            // 10 and width 9, so the clip ends at 19 and not at 20.
            const int x = static_cast<int>(left), y = static_cast<int>(top);
            // Cutting to [from, to) keeps each thread in its own half; a command that crosses the
            // split is painted in part by each.
            const int rowTop = std::max(y, from), rowBottom = std::min(y + static_cast<int>(bottom - top), to);
            if (rowTop >= rowBottom) continue;
            raster.clip(x, rowTop, x + static_cast<int>(right - left), rowBottom);

            const bool textured = cmd.GetTexID() == atlasId_ && coverage_.alpha;
            const ImDrawIdx* idx = indices + cmd.IdxOffset;
            auto onWhite = [this](const ImDrawVert& v) { return v.uv.x == white_.x && v.uv.y == white_.y; };
            // Solid fills sample only the white pixel: drawn untextured.
            auto plain = [&](const ImDrawVert& v) { return !textured || onWhite(v); };
            std::array<SDL_FPoint, SoftwareRaster::kMaxConvexCorners> fan;
            unsigned i = 0;
            // A leftover of one or two indices at the end is ignored.
            while (i + 2 < cmd.ElemCount) {
                const unsigned i0 = idx[i] + cmd.VtxOffset, i1 = idx[i + 1] + cmd.VtxOffset,
                               i2 = idx[i + 2] + cmd.VtxOffset;
                // An index beyond the vertex buffer drops only its own triangle.
                if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
                    i += 3;
                    continue;
                }
                const ImDrawVert &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
                // Solid rectangles can have the same index pattern, but with all corners on the
                // white pixel their texel width is 0, so glyph refuses them and they reach the fan
                // path.
                if (textured && i + 5 < cmd.ElemCount && glyph(vertices, vertexCount, idx + i, cmd.VtxOffset, raster)) {
                    i += 6;
                    continue;
                }
                const bool flat = plain(a) && plain(b) && plain(c) && a.col == b.col && a.col == c.col;
                if (!flat) {
                    // Without coverage the triangle is a pure colour gradient; a single corner off
                    // the white pixel is enough to need the atlas.
                    raster.fillShaded(corner(a), corner(b), corner(c),
                                      plain(a) && plain(b) && plain(c) ? nullptr : &coverage_);
                    i += 3;
                    continue;
                }
                // One colour, untextured: a fan of such triangles from one
                // corner, (a, b, c), (a, c, d)... (the inside of every filled
                // shape), is filled as the polygon it makes, a span a row.
                int corners = 3;
                fan[0] = SDL_FPoint{a.pos.x, a.pos.y};
                fan[1] = SDL_FPoint{b.pos.x, b.pos.y};
                fan[2] = SDL_FPoint{c.pos.x, c.pos.y};
                unsigned end = i + 3, last = i2;
                while (end + 2 < cmd.ElemCount && corners < SoftwareRaster::kMaxConvexCorners) {
                    const unsigned j0 = idx[end] + cmd.VtxOffset, j1 = idx[end + 1] + cmd.VtxOffset,
                                   j2 = idx[end + 2] + cmd.VtxOffset;
                    // The triangle must share the first corner and start at the last one added;
                    // indices 0,1,2, 0,2,3 thus make one four-cornered polygon. j0 and j1 need no
                    // range check, as they equal indices already checked.
                    if (j0 != i0 || j1 != last || j2 >= vertexCount) break;
                    const ImDrawVert& d = vertices[j2];
                    if (!plain(d) || d.col != a.col) break;
                    fan[corners++] = SDL_FPoint{d.pos.x, d.pos.y};
                    last = j2;
                    end += 3;
                }
                raster.fillFan(fan.data(), corners, corner(a).color, RasterBlend::Blend);
                // A fan with more corners than the array holds carries on here: its next triangle
                // starts with the same first corner and the last one added, so the pieces join
                // without a gap.
                i = end;
            }
        }
    }
}

}  // namespace desktop
