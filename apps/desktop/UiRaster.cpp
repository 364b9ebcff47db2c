#include "UiRaster.h"

#include <algorithm>

#include "HelperThread.h"

namespace desktop {

namespace {

SDL_Vertex corner(const ImDrawVert& v) {
    SDL_Vertex out;
    out.position = SDL_FPoint{v.pos.x, v.pos.y};
    out.color = SDL_Color{static_cast<Uint8>(v.col >> IM_COL32_R_SHIFT), static_cast<Uint8>(v.col >> IM_COL32_G_SHIFT),
                          static_cast<Uint8>(v.col >> IM_COL32_B_SHIFT), static_cast<Uint8>(v.col >> IM_COL32_A_SHIFT)};
    out.tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
    return out;
}

}  // namespace

void UiRaster::setAtlas(const unsigned char* alpha, int width, int height, ImTextureID id, ImVec2 whitePixelUv) {
    const bool usable = alpha && width > 0 && height > 0;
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
            if (cmd.ElemCount > 0 && cmd.GetTexID() != atlasId_ && cmd.GetTexID() != nullptr) return false;
        }
    }
    return true;
}

void UiRaster::draw(const ImDrawData& data, std::uint32_t* pixels, int width, int height, int pitch,
                    HelperThread* helper) {
    upper_.attach(pixels, width, height, pitch);
    if (!helper || height < 2) {
        drawRows(data, upper_, 0, height);
        return;
    }
    // The screens stand in the middle of the picture: halves take about as long.
    const int split = height / 2;
    lower_.attach(pixels, width, height, pitch);
    auto lowerRows = [&] { drawRows(data, lower_, split, height); };
    helper->run(lowerRows);
    drawRows(data, upper_, 0, split);
    helper->wait();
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
            const int x = static_cast<int>(left), y = static_cast<int>(top);
            const int rowTop = std::max(y, from), rowBottom = std::min(y + static_cast<int>(bottom - top), to);
            if (rowTop >= rowBottom) continue;
            raster.clip(x, rowTop, x + static_cast<int>(right - left), rowBottom);

            const bool textured = cmd.GetTexID() == atlasId_ && coverage_.alpha;
            const ImDrawIdx* idx = indices + cmd.IdxOffset;
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const unsigned i0 = idx[i] + cmd.VtxOffset, i1 = idx[i + 1] + cmd.VtxOffset,
                               i2 = idx[i + 2] + cmd.VtxOffset;
                if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
                const ImDrawVert &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
                auto onWhite = [this](const ImDrawVert& v) { return v.uv.x == white_.x && v.uv.y == white_.y; };
                // Solid fills sample only the white pixel: drawn untextured, a
                // single colour flat.
                const bool plain = !textured || (onWhite(a) && onWhite(b) && onWhite(c));
                raster.fillShaded(corner(a), corner(b), corner(c), plain ? nullptr : &coverage_);
            }
        }
    }
}

}  // namespace desktop
