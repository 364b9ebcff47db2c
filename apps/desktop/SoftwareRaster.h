// The station's own triangle fill, for when SDL's renderer is its software
// one (the offscreen driver, an X server without GL): the painter's
// flat-coloured triangles filled row by row into a 32-bit picture that is
// kept from frame to frame, then shown as one texture.
//
// Rules: a pixel is covered when its centre lies inside the triangle; a
// centre exactly on an edge belongs to the triangle on the edge's right or
// below it (the top-left rule), so neighbouring triangles that share an edge
// cover each pixel along it exactly once, with no cracks and nothing twice.
// Everything is clipped to the picture; triangles with no area or corners
// that are not numbers draw nothing. A triangle takes the colour of its first
// corner; shadows blend that colour over the picture by its alpha. While the
// picture holds nothing but the colour it was cleared with, triangles of that
// colour are skipped (the station's ground is the floor colour and covers
// most of the screen).
//
// Shaded triangles (the interface's: Dear ImGui's text, fringes and shapes)
// take the same pixels by the same rule; their corners' colours and texture
// coordinates are interpolated across them at each pixel's centre, the
// texture (a coverage map: white with an alpha, as a font atlas is) sampled
// at the nearest texel, and the colour times that alpha blended over the
// picture.
//
// Pixels are 0xAARRGGBB words (SDL_PIXELFORMAT_ARGB8888), opaque, in the
// raster's own picture (kept while its size holds: a warm frame allocates
// nothing) or in memory lent to it, such as a locked streaming texture, so
// the game's window fills the texture with no copy between.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace desktop {

class DirtyTiles;

enum class RasterBlend : std::uint8_t {
    Opaque,  // the colour replaces the pixel
    Blend,   // the colour over the pixel by its alpha (SDL_BLENDMODE_BLEND)
};

class SoftwareRaster {
public:
    // Its own picture of width by height pixels (unspecified until cleared).
    void resize(int width, int height);
    // Lent pixels instead, pitch bytes a row (a multiple of 4), until the next
    // resize or attach; the lender keeps them alive that long.
    void attach(std::uint32_t* pixels, int width, int height, int pitch);
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws, clears included, only rows [from, to) of the picture until the
    // next resize or attach: two rasters on one picture, each with its own
    // rows, can fill it at once on two threads.
    void limitRows(int from, int to);
    // Draws only within columns [left, right) and rows [top, bottom) (and the
    // picture) until the next clip, limitRows, resize or attach.
    void clip(int left, int top, int right, int bottom);
    // The rows and columns drawn, all of that colour.
    void clear(SDL_Color colour);
    // Fills flat-coloured polygons and triangles (fill, fillFan, fillConvex,
    // fillTriangle) only in the marked tiles of that grid of the picture,
    // until it is called again with none or the raster is resized or
    // attached; the grid must be the picture's size and outlive that.
    void onlyWithin(const DirtyTiles* tiles) { tiles_ = tiles; }

    // Fills the triangles of indices (three a triangle; a trailing one or two
    // are ignored, as are triangles with indices outside the vertices). Fans
    // of convex polygons are filled as polygons.
    void fill(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, RasterBlend blend);
    // The fan (c0, c1, c2), (c0, c2, c3)... of count corners in one colour,
    // as fill() takes it: whole as a convex polygon when it is one, else a
    // triangle at a time from the first. Nothing for fewer than three corners.
    void fillFan(const SDL_FPoint* corners, int count, SDL_Color colour, RasterBlend blend);
    void fillTriangle(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, SDL_Color colour,
                      RasterBlend blend);
    // A convex polygon in either winding, the same pixels as its triangles
    // would cover, a row at a time. False, drawing nothing, for corners that
    // do not make one (too many, not numbers, turning both ways, a star).
    static constexpr int kMaxConvexCorners = 64;
    bool fillConvex(const SDL_FPoint* corners, int count, SDL_Color colour, RasterBlend blend);

    // An alpha-only texture: each texel white with this coverage.
    struct Coverage {
        const std::uint8_t* alpha = nullptr;  // width by height, rows packed
        int width = 0, height = 0;
    };
    // A triangle whose corners' colours (and, with a texture, texture
    // coordinates in [0, 1]) are interpolated, blended over the picture.
    void fillShaded(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Coverage* texture);
    // The texture's texels from (u, v) laid 1:1 on the pixels from (x, y),
    // width by height, in one colour blended by its alpha times each
    // texel's coverage: what the two triangles of that rectangle draw
    // through fillShaded (a glyph at its own size), four pixels a step.
    // False, drawing nothing, for a piece outside the texture.
    bool blendTexels(int x, int y, int width, int height, const Coverage& texture, int u, int v, SDL_Color colour);

    const std::uint32_t* pixels() const { return pixels_; }
    std::uint32_t at(int x, int y) const { return row(y)[x]; }
    int pitch() const { return stride_ * 4; }  // bytes a row

    static constexpr std::uint32_t pack(SDL_Color c) {
        return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
    }

private:
    std::uint32_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }
    // The rows and columns a triangle covers, its corners from the top down
    // and cross twice its area (positive with the middle corner right of the
    // long side): span(y, centre, x0, x1) for each row's run of pixels.
    // Row y's pixels [x0, x1) in one colour (within onlyWithin's tiles).
    void span(int y, int x0, int x1, std::uint32_t packed, SDL_Color colour, RasterBlend blend);
    template <class Span>
    void walkSpans(const SDL_FPoint& p0, const SDL_FPoint& p1, const SDL_FPoint& p2, float cross, Span&& span);

    std::vector<std::uint32_t> own_;
    std::uint32_t* pixels_ = nullptr;     // own_'s or lent
    int stride_ = 0;                      // pixels a row
    std::optional<std::uint32_t> blank_;  // the picture is all this colour
    int width_ = 0, height_ = 0;
    int rowFrom_ = 0, rowTo_ = 0;        // the rows drawn
    int colFrom_ = 0, colTo_ = 0;        // the columns drawn
    const DirtyTiles* tiles_ = nullptr;  // onlyWithin's
};

}  // namespace desktop
